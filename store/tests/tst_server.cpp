// The database over a Firebird server started by the test on 127.0.0.1: the fixture itself,
// and the program's store layer attached through the network beside the embedded engine.
#include "store/Firebird.h"
#include "store/Schema.h"
#include "tests/support/FirebirdServer.h"
#include "tests/support/TestSupport.h"

#include <QFileInfo>
#include <QTest>

using namespace vc;
using vc::test::FirebirdServer;

namespace {

QString value(store::Database &db, const QString &sql) {
    store::Statement s(db, sql);
    s.open();
    return s.fetch() ? s.value(0).toString().trimmed() : QString();
}

} // namespace

class TestServer : public QObject {
    Q_OBJECT
private slots:
    void serverKeepsCommittedDataOverRestart();
};

// The fixture's server takes attachments over TCP with its own login, refuses a wrong
// password, keeps what was committed when it is stopped and started again, and a plain path
// beside it still opens through the embedded engine.
void TestServer::serverKeepsCommittedDataOverRestart() {
    FirebirdServer server;
    QVERIFY2(server.ok(), qPrintable(server.error()));
    {
        store::Database db;
        db.create(server.address(), server.user(), server.password());
        db.startTransaction();
        QCOMPARE(value(db, QStringLiteral("SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS "
                                          "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION")),
                 QStringLiteral("TCPv4"));
        db.exec(QStringLiteral("CREATE TABLE T (I INTEGER)"));
        db.commitRetaining();
        db.exec(QStringLiteral("INSERT INTO T VALUES (42)"));
        db.commit();
    }
    QVERIFY(QFileInfo::exists(server.filePath()));
    {
        store::Database db;
        QVERIFY_THROWS_EXCEPTION(vc::Error,
                                 db.attach(server.address(), server.user(), QStringLiteral("x")));
    }
    server.stop();
    QVERIFY(!server.running());
    QVERIFY2(server.start(), qPrintable(server.error()));
    {
        store::Database db;
        db.attach(server.address(), server.user(), server.password());
        db.startTransaction();
        QCOMPARE(value(db, QStringLiteral("SELECT I FROM T")), QStringLiteral("42"));
    }
    vc::test::TempDb local;
    QVERIFY2(local.ok(), qPrintable(local.error()));
    store::Database db;
    db.attach(local.path(), store::LocalDb::user(), store::LocalDb::password());
    db.startTransaction();
    QCOMPARE(value(db, QStringLiteral("SELECT COALESCE(MON$REMOTE_PROTOCOL, 'yerel') FROM "
                                      "MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = "
                                      "CURRENT_CONNECTION")),
             QStringLiteral("yerel"));
}

QTEST_GUILESS_MAIN(TestServer)
#include "tst_server.moc"
