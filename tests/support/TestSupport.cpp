/*
 * TempDb switches into a fresh folder and can create the database there. committed reads one value
 * through a separate attachment, and runProcess runs a program under a time limit.
 */
#include "tests/support/TestSupport.h"

#include "store/Address.h"
#include "store/Firebird.h"
#include "store/Schema.h"

#include <QProcess>

namespace vc::test {

TempDb::TempDb(bool demo, bool createFile) {
    // The old working folder is saved before anything can fail, so the destructor restores it in
    // every case.
    m_oldCwd = QDir::currentPath();
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    QDir::setCurrent(m_dir.path());
    // Without createFile the folder stays empty and ok() is still true.
    if (!createFile) {
        m_ok = true;
        return;
    }
    try {
        store::createDatabase(path(), demo);
        m_ok = true;
    } catch (const vc::Error &e) {
        m_error = e.message();
    }
}

TempDb::~TempDb() {
    QDir::setCurrent(m_oldCwd);
}

QString committed(const QString &path, const QString &sql) {
    store::Database db;
    const store::Login login = store::loginFor(path);
    db.attach(path, login.user, login.password);
    db.startTransaction();
    QString result;
    {
        // The statement sits in its own scope so that it is closed before the commit.
        store::Statement s(db, sql);
        s.open();
        if (s.fetch())
            result = s.value(0).toString();
    }
    db.commit();
    return result;
}

ProcessRun runProcess(const QString &program, const QStringList &args) {
    QProcess p;
    p.start(program, args);
    ProcessRun r;
    // A program still running after two minutes is killed and reported with code -1 and this
    // message in err.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("did not finish: ") + program;
        return r;
    }
    // A crash yields -1 rather than an exit code.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace vc::test
