// Shared test fixtures: a temporary working folder with a fresh DATA.GDB, and answers for
// message boxes.
#pragma once

#include "core/Messages.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>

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

// Records every message box and answers questions from a queue (Yes when the queue is empty
// unless defaultAnswer says otherwise).
class MessageAnswers {
public:
    MessageAnswers();
    ~MessageAnswers();
    void queue(bool yes) { m_answers.push_back(yes); }
    bool defaultAnswer = true;
    QStringList texts;
    std::vector<MessageKind> kinds;
    int count() const { return int(texts.size()); }
    QString last() const { return texts.isEmpty() ? QString() : texts.last(); }

private:
    std::deque<bool> m_answers;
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
