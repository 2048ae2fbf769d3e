// Two program processes (two PCs) on one database of a real Firebird server: a change of a
// facade the other PC changed meanwhile is refused with the message and keeps both users'
// other rows; a facade another PC is writing right now is refused too; stopping the server
// mid-edit loses nothing that was committed, and the next action reconnects once it is back.
#include "store/DMod.h"
#include "store/Schema.h"
#include "tests/support/FirebirdServer.h"
#include "tests/support/TestSupport.h"

#include <QProcess>
#include <QtTest>
#include <memory>

using namespace vc;
using vc::test::committed;
using vc::test::FirebirdServer;

namespace {

// One PC: the facade client process on the server's database.
class Pc {
public:
    Pc(const FirebirdServer &server, const QString &address) {
        m_proc.setProcessEnvironment(server.clientEnvironment());
        m_proc.setProcessChannelMode(QProcess::SeparateChannels);
        m_proc.start(QStringLiteral(FACADE_CLIENT), {address});
        m_ready = m_proc.waitForStarted(10000) ? line() : QStringLiteral("(not started)");
    }
    ~Pc() {
        if (m_proc.state() != QProcess::NotRunning) {
            m_proc.write("quit\n");
            if (!m_proc.waitForFinished(10000))
                m_proc.kill();
            m_proc.waitForFinished(5000);
        }
    }
    QString ready() const { return m_ready; }

    // Sends one command and returns its one-line answer.
    QString ask(const QString &command) {
        m_proc.write(command.toUtf8() + '\n');
        return line();
    }

private:
    QString line() {
        QElapsedTimer t;
        t.start();
        while (!m_proc.canReadLine() && t.elapsed() < 60000 &&
               m_proc.state() != QProcess::NotRunning)
            m_proc.waitForReadyRead(500);
        if (!m_proc.canReadLine())
            return QStringLiteral("(no answer; stderr: %1)")
                .arg(QString::fromUtf8(m_proc.readAllStandardError()));
        return QString::fromUtf8(m_proc.readLine()).trimmed();
    }

    QProcess m_proc;
    QString m_ready;
};

// The office database on the server: one customer, one balcony, facades 1..3 with lengths
// 1000, 2000 and 3000 (the start-up upgrade run once, as the first program start does).
void makeOfficeDb(const QString &address) {
    store::createDatabase(address, false);
    store::TDM dm(address);
    if (!dm.IsOpen())
        throw Error(dm.OpenError());
    dm.ExecQuery(QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'Ofis')"));
    dm.ExecQuery(QStringLiteral("INSERT INTO BALKON (ID, CARIID, BALKONID) VALUES (1, 1, 1)"));
    for (int i = 1; i <= 3; ++i)
        dm.ExecQuery(QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, "
                                    "YUKSEKLIK, SOLKANATSAYISI, SAGKANATSAYISI, ACISI, "
                                    "BALKONSISTEMI) VALUES (%1, 1, %1, 1, %2, 2000, 2, 0, 0, 1)")
                         .arg(i)
                         .arg(i * 1000));
    dm.IBTr.Commit();
}

QString lengths(const QString &address) {
    return committed(address, QStringLiteral("SELECT LIST(ID || '=' || UZUNLUK, ' ') FROM "
                                             "(SELECT ID, UZUNLUK FROM CEPHE ORDER BY ID)"));
}

} // namespace

class TestFacadeServer : public QObject {
    Q_OBJECT
private slots:
    void concurrentEditKeepsBothUsersRows();
    void serverStoppedMidEdit_data();
    void serverStoppedMidEdit();
};

void TestFacadeServer::concurrentEditKeepsBothUsersRows() {
    FirebirdServer server;
    QVERIFY2(server.ok(), qPrintable(server.error()));
    server.exportLogin();
    const QString address = server.address();
    makeOfficeDb(address);
    Pc a(server, address), b(server, address);
    QCOMPARE(a.ready(), QStringLiteral("READY 3"));
    QCOMPARE(b.ready(), QStringLiteral("READY 3"));

    // Each changes a facade of their own, then A changes facade 1 after B read it.
    QCOMPARE(a.ask(QStringLiteral("change 3 3100")), QStringLiteral("OK"));
    QCOMPARE(b.ask(QStringLiteral("change 2 2200")), QStringLiteral("OK"));
    QCOMPARE(a.ask(QStringLiteral("change 1 1111")), QStringLiteral("OK"));
    const QString refused = b.ask(QStringLiteral("change 1 1999"));
    QVERIFY2(refused.startsWith(QStringLiteral("ERR conflict Bu kayıt başka bir bilgisayarda "
                                               "değiştirildi.")),
             qPrintable(refused));
    QCOMPARE(lengths(address), QStringLiteral("1=1111 2=2200 3=3100"));
    // B read the facade again with the refusal: entered again, the change is stored.
    QCOMPARE(b.ask(QStringLiteral("change 1 1999")), QStringLiteral("OK"));
    QCOMPARE(lengths(address), QStringLiteral("1=1999 2=2200 3=3100"));

    // A facade A is writing right now (not committed) is refused to B at once.
    QCOMPARE(a.ask(QStringLiteral("hold 2 2500")), QStringLiteral("OK"));
    const QString busy = b.ask(QStringLiteral("change 2 2600"));
    QVERIFY2(busy.startsWith(QStringLiteral("ERR busy Bu kayıt şu anda başka bir bilgisayarda")),
             qPrintable(busy));
    QCOMPARE(a.ask(QStringLiteral("commit")), QStringLiteral("OK"));
    QCOMPARE(lengths(address), QStringLiteral("1=1999 2=2500 3=3100"));

    // New facades from both get keys of their own.
    const QString addA = a.ask(QStringLiteral("add 4000"));
    const QString addB = b.ask(QStringLiteral("add 4100"));
    QVERIFY2(addA.startsWith(QStringLiteral("OK ")) && addB.startsWith(QStringLiteral("OK ")),
             qPrintable(addA + u'|' + addB));
    QVERIFY(addA != addB);
    QCOMPARE(committed(address, QStringLiteral("SELECT COUNT(DISTINCT ID) FROM CEPHE")),
             QStringLiteral("5"));
}

void TestFacadeServer::serverStoppedMidEdit_data() {
    QTest::addColumn<bool>("crash");
    QTest::newRow("server shut down") << false;
    QTest::newRow("server killed") << true;
}

void TestFacadeServer::serverStoppedMidEdit() {
    QFETCH(bool, crash);
    FirebirdServer server;
    QVERIFY2(server.ok(), qPrintable(server.error()));
    server.exportLogin();
    const QString address = server.address();
    makeOfficeDb(address);
    Pc a(server, address), b(server, address);
    QCOMPARE(a.ready(), QStringLiteral("READY 3"));
    QCOMPARE(b.ready(), QStringLiteral("READY 3"));

    QCOMPARE(a.ask(QStringLiteral("change 1 1234")), QStringLiteral("OK")); // committed
    QCOMPARE(b.ask(QStringLiteral("change 3 3456")), QStringLiteral("OK")); // committed
    QCOMPARE(a.ask(QStringLiteral("hold 2 2345")), QStringLiteral("OK"));   // under way
    if (crash)
        server.kill();
    else
        server.stop();

    // The next action finds the connection gone and cannot connect again: it says so, and
    // so does every action while the server is away.
    for (int i = 0; i < 2; ++i) {
        const QString lost = a.ask(QStringLiteral("change 3 3500"));
        QVERIFY2(lost.startsWith(QStringLiteral("ERR lost Veritabanı sunucusuna bağlanılamadı")),
                 qPrintable(lost));
    }

    QVERIFY2(server.start(), qPrintable(server.error()));
    // Back: the next action of each reconnects and goes through (B never saw the outage).
    QCOMPARE(a.ask(QStringLiteral("change 3 3500")), QStringLiteral("OK"));
    QCOMPARE(b.ask(QStringLiteral("change 2 2999")), QStringLiteral("OK"));
    // Committed before the stop: kept; under way at the stop: gone; after it: stored.
    QCOMPARE(lengths(address), QStringLiteral("1=1234 2=2999 3=3500"));
}

QTEST_GUILESS_MAIN(TestFacadeServer)
#include "tst_facade_server.moc"
