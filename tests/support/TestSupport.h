// Shared test fixtures without widgets: a temporary working folder with a fresh DATA.GDB, a
// reader of committed values and a process runner. Answers for message boxes are in
// tests/support/MessageAnswers.h.
#pragma once

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

namespace vc::test {

// A fresh temporary folder holding a new DATA.GDB with the base tables (and the demo catalogue
// when asked). The folder becomes the working directory while the object lives.
class TempDb {
public:
    explicit TempDb(bool demo = false, bool createFile = true);
    ~TempDb();
    QString dir() const { return m_dir.path(); }
    QString path() const { return m_dir.filePath(QStringLiteral("DATA.GDB")); }
    bool ok() const { return m_ok; }
    QString error() const { return m_error; }

private:
    QTemporaryDir m_dir;
    QString m_oldCwd;
    bool m_ok = false;
    QString m_error;
};

// First column of the first row of `sql`, read through a connection of its own: what has been
// committed to the database file at `path` ("" when there is no row).
QString committed(const QString &path, const QString &sql);

// Runs a program to its end (two minutes at most) and keeps what it printed.
struct ProcessRun {
    int code = -1; // -1 when it crashed or did not finish
    QString out, err;
};
ProcessRun runProcess(const QString &program, const QStringList &args);

} // namespace vc::test
