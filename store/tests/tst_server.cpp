// The database over a Firebird server started by the test on 127.0.0.1: the fixture itself,
// and the program's store layer attached through the network beside the embedded engine.
#include "store/Address.h"
#include "store/DMod.h"
#include "store/Firebird.h"
#include "store/Schema.h"
#include "tests/support/FirebirdServer.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace vc;
using vc::test::FirebirdServer;

namespace {

// Returns the first column of the first row as trimmed text, or an empty QString when the query
// yields no row. Trimming lets fixed-width CHAR results compare equal to plain literals.
QString value(store::Database &db, const QString &sql) {
    store::Statement s(db, sql);
    s.open();
    return s.fetch() ? s.value(0).toString().trimmed() : QString();
}

// Sets an environment variable for the life of the object.
class EnvSet {
public:
    // Records whether the variable existed, and its old value, before overwriting it. The
    // destructor can then put back exactly the earlier state.
    EnvSet(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        qputenv(name, value);
    }
    // A variable that did not exist before is removed again rather than left set to the test's
    // value.
    ~EnvSet() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; every caller here passes a
    // string literal.
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// Runs the command-line program with the server's client environment, so the child gets the login
// without this process exporting it. A child that has not ended after two minutes is killed, and r
// is returned with no output read. A crash gives code -1 instead of whatever exitCode() would
// hold.
test::ProcessRun runCli(const FirebirdServer &server, const QStringList &args) {
    QProcess p;
    p.setProcessEnvironment(server.clientEnvironment());
    p.start(QStringLiteral(VERDALCAM_CLI), args);
    test::ProcessRun r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        // Waits for the killed child to end before the QProcess is destroyed.
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace

class TestServer : public QObject {
    Q_OBJECT
private slots:
    void serverKeepsCommittedDataOverRestart();
    void oldFileUpgradedOverServer();
    void cliCreateAndOpenOverServer();
    void openFailures_data();
    void openFailures();
    void concurrentFacadeAddsGetDistinctKeys();
    void longListReadInScreenfuls_data();
    void longListReadInScreenfuls();
};

// The fixture's server takes attachments over TCP with its own login, refuses a wrong
// password, keeps what was committed when it is stopped and started again, and a plain path
// beside it still opens through the embedded engine.
void TestServer::serverKeepsCommittedDataOverRestart() {
    // Each test starts a server of its own; ok() is false when it could not start, and error()
    // says why.
    FirebirdServer server;
    QVERIFY2(server.ok(), qPrintable(server.error()));
    {
        store::Database db;
        // Creates the file through the server address with the fixture's login, not with the
        // embedded engine's.
        db.create(server.address(), server.user(), server.password());
        db.startTransaction();
        // The monitoring row of this very connection shows whether the attachment went over TCP
        // rather than through a local path.
        QCOMPARE(value(db, QStringLiteral("SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS "
                                          "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION")),
                 QStringLiteral("TCPv4"));
        db.exec(QStringLiteral("CREATE TABLE T (I INTEGER)"));
        // The table's creation is committed before the insert uses it; commitRetaining keeps the
        // transaction going for the insert.
        db.commitRetaining();
        db.exec(QStringLiteral("INSERT INTO T VALUES (42)"));
        db.commit();
    }
    // The committed file lies where filePath() says, under the server's own directory.
    QVERIFY(QFileInfo::exists(server.filePath()));
    {
        store::Database db;
        // A wrong password is refused with an exception at attach time, not with an attachment
        // that fails later.
        QVERIFY_THROWS_EXCEPTION(vc::Error,
                                 db.attach(server.address(), server.user(), QStringLiteral("x")));
    }
    // A full stop and start of the server process: the row must come back from the file itself.
    server.stop();
    QVERIFY(!server.running());
    QVERIFY2(server.start(), qPrintable(server.error()));
    {
        store::Database db;
        db.attach(server.address(), server.user(), server.password());
        db.startTransaction();
        QCOMPARE(value(db, QStringLiteral("SELECT I FROM T")), QStringLiteral("42"));
    }
    // A local file attached by plain path goes through the embedded engine, whose attachment has
    // no remote protocol. MON$REMOTE_PROTOCOL is then NULL, and COALESCE turns it into the marker
    // compared below.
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

// A file of an old program version on the server: the start-up upgrade runs over the
// connection, and new keys continue after the highest stored ones.
void TestServer::oldFileUpgradedOverServer() {
    FirebirdServer server;
    QVERIFY2(server.ok(), qPrintable(server.error()));
    // Puts the server's login into this process's environment. createDatabase and TDM are given
    // only an address here, and test::committed is given only an address too.
    server.exportLogin();
    const QString address = server.address();
    store::createDatabase(address, false);
    {
        store::Database db;
        db.attach(address, server.user(), server.password());
        db.startTransaction();
        // Rows with explicit keys written straight into the file, with no generator advanced past
        // them.
        db.exec(QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (4, 'Eski')"));
        db.exec(QStringLiteral("INSERT INTO BALKON (ID, CARIID) VALUES (8, 4)"));
        db.exec(QStringLiteral("INSERT INTO CEPHE (ID, BALKONID) VALUES (17, 8)"));
        db.commit();
    }
    {
        // Opening the data module runs the start-up upgrade over the connection; the facade stored
        // before it gets SISTEMNO 1.
        store::TDM dm(address);
        QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
        QCOMPARE(dm.ExecSQL(QStringLiteral("SELECT SISTEMNO FROM CEPHE WHERE ID = 17")),
                 QStringLiteral("1"));
        // The module opens on the only customer, key 4.
        QCOMPARE(dm.T_Cari->asInt(QStringLiteral("ID")), 4);
        dm.T_Cephe->append();
        // The new facade takes key 18, one past the stored 17, and takes the current balcony 8 as
        // its parent.
        QCOMPARE(dm.T_Cephe->asInt(QStringLiteral("ID")), 18);
        QCOMPARE(dm.T_Cephe->asInt(QStringLiteral("BALKONID")), 8);
        dm.T_Cephe->post();
        // Committed so that the separate connection used by test::committed sees the new row.
        dm.IBTr.CommitRetaining();
    }
    // LIST over an ordered subquery makes the key order part of the comparison.
    QCOMPARE(test::committed(address, QStringLiteral("SELECT LIST(ID, ',') FROM (SELECT ID FROM "
                                                     "CEPHE ORDER BY ID)")),
             QStringLiteral("17,18"));
    // A second file on the server cannot be made over the first.
    QVERIFY_THROWS_EXCEPTION(vc::Error, store::createDatabase(address, false));
    // Still two facades: the refused create left the existing file untouched.
    QCOMPARE(test::committed(address, QStringLiteral("SELECT COUNT(*) FROM CEPHE")),
             QStringLiteral("2"));
}

// verdalcam-cli create and open take a server address with the login from the environment.
void TestServer::cliCreateAndOpenOverServer() {
    FirebirdServer server;
    QVERIFY2(server.ok(), qPrintable(server.error()));
    // address() with a file name addresses a second file in the server's directory.
    const QString address = server.address(QStringLiteral("OFIS.GDB"));
    // create prints the address of the file it made, which is checked just below.
    test::ProcessRun r = runCli(server, {QStringLiteral("create"), QStringLiteral("--db"), address,
                                         QStringLiteral("--demo")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(r.out.trimmed(), address);
    // The file appears under the server's directory on disk.
    QVERIFY(QFileInfo::exists(server.filePath(QStringLiteral("OFIS.GDB"))));
    r = runCli(server, {QStringLiteral("open"), QStringLiteral("--db"), address});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // The login is exported only now: the CLI runs got it through their own environment, while
    // test::committed runs in this process.
    server.exportLogin();
    QVERIFY(test::committed(address, QStringLiteral("SELECT COUNT(*) FROM SERI")).toInt() > 0);
    // There must be one GEN_ generator for each keyed table.
    QCOMPARE(test::committed(address, QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS "
                                                     "WHERE RDB$GENERATOR_NAME STARTING WITH "
                                                     "'GEN_'")),
             QString::number(store::keyedTables().size()));
    // A file the server does not have: the server's answer, not a local "not found".
    r = runCli(server, {QStringLiteral("open"), QStringLiteral("--db"),
                        server.address(QStringLiteral("YOK.GDB"))});
    // The CLI fails with exit code 1 and the server's own message, and the failed open must not
    // create the file.
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("Sunucuda veritabanı dosyası bulunamadı")),
             qPrintable(r.err));
    QVERIFY(!QFileInfo::exists(server.filePath(QStringLiteral("YOK.GDB"))));
}

// Each row names one way the open can fail and the part of the Turkish message expected for it.
// The wrong and the empty password share one text, as do a stopped server and an unknown host.
void TestServer::openFailures_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong password") << "password"
                                    << "kullanıcı adını ya da şifreyi kabul etmedi";
    QTest::newRow("no password") << "nopassword"
                                 << "kullanıcı adını ya da şifreyi kabul etmedi";
    QTest::newRow("server stopped") << "stopped"
                                    << "sunucusuna bağlanılamadı";
    QTest::newRow("no such host") << "host"
                                  << "sunucusuna bağlanılamadı";
    QTest::newRow("missing file") << "file"
                                  << "Sunucuda veritabanı dosyası bulunamadı";
}

// The data module on a server it cannot use: no exception, no data, and a Turkish message
// that names the address and what to check.
void TestServer::openFailures() {
    QFETCH(QString, what);
    QFETCH(QString, message);
    FirebirdServer server;
    QVERIFY2(server.ok(), qPrintable(server.error()));
    server.exportLogin();
    // The file at the default address exists, so only the fault chosen below can stop the open.
    store::createDatabase(server.address(), false);
    QString address = server.address();
    // Held in a unique_ptr so the override outlives the if chain and is undone when the test
    // function returns.
    std::unique_ptr<EnvSet> env;
    // The empty temporary directory becomes the working directory while the module opens, so the
    // directory object must outlive that.
    QTemporaryDir cwdDir;
    const QString oldCwd = QDir::currentPath();
    QDir::setCurrent(cwdDir.path()); // no VERITABANI.INI with a login here
    if (what == QLatin1String("password"))
        env = std::make_unique<EnvSet>("ISC_PASSWORD", "yanlis");
    else if (what == QLatin1String("nopassword"))
        env = std::make_unique<EnvSet>("ISC_PASSWORD", "");
    else if (what == QLatin1String("stopped"))
        server.stop();
    else if (what == QLatin1String("host"))
        address = QStringLiteral("yok.invalid:/veri/DATA.GDB");
    else if (what == QLatin1String("file"))
        address = server.address(QStringLiteral("YOK.GDB"));
    {
        store::TDM dm(address);
        // The working directory goes back as soon as the module is constructed, before any check
        // can leave the function early.
        QDir::setCurrent(oldCwd);
        QVERIFY(!dm.IsOpen());
        QVERIFY2(dm.OpenError().contains(message), qPrintable(dm.OpenError()));
        // Whatever the fault, the message must name the address that was tried.
        QVERIFY2(dm.OpenError().contains(address), qPrintable(dm.OpenError()));
        // Tables of a module that did not open throw on use instead of showing no rows.
        QVERIFY_THROWS_EXCEPTION(vc::Error, dm.T_Cari->first());
    }
    if (what == QLatin1String("stopped")) {
        // Once the server runs again the same address opens.
        QVERIFY2(server.start(), qPrintable(server.error()));
        store::TDM dm(address);
        QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
    }
}

// Two program instances add facades through one server at the same time: every facade gets
// a key of its own, and every one is stored.
void TestServer::concurrentFacadeAddsGetDistinctKeys() {
    FirebirdServer server;
    QVERIFY2(server.ok(), qPrintable(server.error()));
    server.exportLogin();
    const QString address = server.address();
    store::createDatabase(address, true);
    {
        // One customer and one balcony, committed before the children start, so the facades they
        // add have a parent row.
        store::TDM dm(address);
        QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
        dm.T_Cari->append();
        dm.T_Cari->setValue(QStringLiteral("UNVAN"), QStringLiteral("Ofis"));
        dm.T_Cari->post();
        dm.T_Balkon->append();
        dm.T_Balkon->post();
        dm.IBTr.CommitRetaining();
    }
    QTemporaryDir dir;
    // Serves as the start signal. Its path goes to both children, and the file is created only
    // after both have started, so their additions can run at the same time rather than one after
    // the other.
    const QString go = dir.filePath(QStringLiteral("basla"));
    constexpr int kEach = 150;
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(server.clientEnvironment());
        p->start(QStringLiteral(VC_KEYTAKER), {address, go, QString::number(kEach)});
        QVERIFY2(p->waitForStarted(), qPrintable(p->errorString()));
        runs.push_back(std::move(p));
    }
    QFile f(go);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QList<int> keys;
    for (auto &p : runs) {
        // Each child must end normally with code 0 and print exactly kEach lines, one key per
        // line.
        QVERIFY(p->waitForFinished(120000));
        QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0,
                 qPrintable(QString::fromUtf8(p->readAllStandardError())));
        const QStringList lines =
            QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), kEach);
        for (const QString &l : lines)
            keys << l.toInt();
    }
    // With 150 keys from each child, the set must hold 300 members; any key handed out twice makes
    // it smaller.
    const QSet<int> distinct(keys.begin(), keys.end());
    QCOMPARE(distinct.size(), 2 * kEach);
    // The table holds the same 300 rows with 300 different keys, so no addition was lost or
    // overwrote another.
    QCOMPARE(test::committed(address, QStringLiteral("SELECT COUNT(*) FROM CEPHE")),
             QString::number(2 * kEach));
    QCOMPARE(test::committed(address, QStringLiteral("SELECT COUNT(DISTINCT ID) FROM CEPHE")),
             QString::number(2 * kEach));
}

// A long customer list over the server is read a screenful at first; the rest, fetched when
// needed, follows it once, whatever was posted or deleted here or committed by another PC
// between: no card twice, none lost, none back from the dead.
void TestServer::longListReadInScreenfuls_data() {
    QTest::addColumn<QString>("between");  // what happens after the first screenful was read
    QTest::addColumn<QString>("expected"); // the keys listed afterwards, in order
    // The bounds are inclusive: range(1, 4) gives "1", "2", "3" and "4".
    auto range = [](int from, int to) {
        QStringList k;
        for (int i = from; i <= to; ++i)
            k << QString::number(i);
        return k;
    };
    QTest::newRow("nothing") << QString() << range(1, 150).join(u',');
    // A card inserted here takes key 151, one past the stored 150. It goes in at the cursor, which
    // is on the first row, so it leads the list.
    QTest::newRow("card added here")
        << QStringLiteral("insert")
        << (QStringList{QStringLiteral("151")} + range(1, 150)).join(u',');
    // Record number 5 holds key 5, so only that key drops out.
    QTest::newRow("listed card deleted here")
        << QStringLiteral("remove") << (range(1, 4) + range(6, 150)).join(u',');
    // A row committed elsewhere after the first screenful is read with the rest, at the end.
    QTest::newRow("card added by another PC")
        << QStringLiteral("other insert") << (range(1, 150) + QStringList{"900"}).join(u',');
    // Key 100 lies past the 64 rows already read, so the later fetch no longer finds it.
    QTest::newRow("card past the screenful deleted by another PC")
        << QStringLiteral("other delete 100") << (range(1, 99) + range(101, 150)).join(u',');
    // Key 3 was already read into the first screenful and stays listed.
    QTest::newRow("listed card deleted by another PC")
        << QStringLiteral("other delete 3") << range(1, 150).join(u',');
}

void TestServer::longListReadInScreenfuls() {
    QFETCH(QString, between);
    QFETCH(QString, expected);
    FirebirdServer server;
    QVERIFY2(server.ok(), qPrintable(server.error()));
    server.exportLogin();
    const QString address = server.address();
    store::createDatabase(address, false);
    {
        store::Database db;
        db.attach(address, server.user(), server.password());
        db.startTransaction();
        // EXECUTE BLOCK inserts keys 1 to 150 in one statement, each named 'Kart ' followed by its
        // key.
        db.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 150) DO "
                               "BEGIN INSERT INTO CARI (ID, UNVAN) VALUES (:I, 'Kart ' || :I); "
                               "I = I + 1; END END"));
        db.commit();
    }
    store::TDM dm(address);
    QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
    store::Table &cari = *dm.T_Cari;
    // Only the first 64 of the 150 rows have been read so far.
    QCOMPARE(cari.fetchedCount(), 64);
    QVERIFY(cari.canFetchMore());
    if (between == QLatin1String("insert")) {
        cari.insert();
        cari.setValue(QStringLiteral("UNVAN"), QStringLiteral("Yeni"));
        cari.post();
    } else if (between == QLatin1String("remove")) {
        cari.setRecNo(5);
        cari.remove();
    } else if (between.startsWith(QLatin1String("other"))) {
        store::Database other;
        other.attach(address, server.user(), server.password());
        other.startTransaction();
        other.exec(
            between == QLatin1String("other insert")
                ? QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (900, 'Öteki')")
                : QStringLiteral("DELETE FROM CARI WHERE ID = %1").arg(between.section(u' ', 2)));
        other.commit();
    }
    // expected holds one key more than it has commas, so "1,2,3" is three keys. After
    // recordCount(), the loop below, which reads only fetched rows, must see the whole list.
    QCOMPARE(cari.recordCount(), int(expected.count(u',')) + 1);
    QStringList keys;
    for (int r = 0; r < cari.fetchedCount(); ++r)
        keys << cari.valueAt(r, cari.fieldIndex(QStringLiteral("ID"))).toString();
    QCOMPARE(keys.join(u','), expected);
    // A card past the screenful is found with its own values.
    QVERIFY(cari.locate(QStringLiteral("ID"), 120));
    QCOMPARE(cari.asString(QStringLiteral("UNVAN")), QStringLiteral("Kart 120"));
}

QTEST_GUILESS_MAIN(TestServer)
#include "tst_server.moc"
