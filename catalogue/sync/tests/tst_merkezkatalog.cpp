// The central catalogue against a real MariaDB server started for the test and a real local
// database file: the start-up pull, publishing and what happens when the server is away.
#include "catalogue/sync/MerkezKatalog.h"
#include "core/Error.h"
#include "store/DMod.h"
#include "tests/support/MariaDbServer.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <QTest>
#include <memory>

using namespace vc;
using namespace vc::catalogue::sync;

// Every slot shares one MariaDB server, started once in initTestCase, and init runs createTables
// before each slot; the one exception is failedPullLeavesLocalCatalogue, which kills a server of
// its own.
class TstMerkezKatalog : public QObject {
    Q_OBJECT

    std::unique_ptr<test::MariaDbServer> m_server;

    // Only host and port come from the test server, so database, user, password and both timeouts
    // keep the Baglanti defaults (mega_data, a 2 second connect wait, 30 seconds per transfer).
    Baglanti baglanti(const test::MariaDbServer &s) const {
        Baglanti b;
        b.host = s.host();
        b.port = s.port();
        return b;
    }
    // The setup statement must succeed. On a failure QVERIFY2 records the server's error text and
    // returns from this helper, but the calling slot still runs its next lines.
    void central(const QString &sql) {
        QVERIFY2(m_server->exec(sql), qPrintable(m_server->lastError()));
    }
    // This goes through the database file's path rather than the TDM, so it shows only committed
    // rows. That is how the tests tell a posted change from a stored one.
    static QString local(const test::TempDb &t, const QString &sql) {
        return test::committed(t.path(), sql);
    }

private slots:
    // A failure here stops every slot of the class, because none of them can run without the
    // server.
    void initTestCase() {
        m_server = std::make_unique<test::MariaDbServer>();
        QVERIFY2(m_server->ok(), qPrintable(m_server->error()));
    }
    void init() { QVERIFY2(m_server->createTables(), qPrintable(m_server->lastError())); }

    // Central and local are both at version 3, so cek returns false. The central series 1 is not
    // copied even though the local SERI is empty, and the local version row keeps 3.
    void equalVersionsCopyNothing() {
        central("INSERT INTO verdalcam_versiyon VALUES (3)");
        central("INSERT INTO verdalcam_seri (ID, ACIKLAMA) VALUES (1, 'Merkez')");
        test::TempDb t;
        store::TDM dm(t.path());
        dm.ExecQuery("INSERT INTO VERSIYON (VERSIYON) VALUES (3)");
        dm.IBTr.CommitRetaining();
        QVERIFY(!cek(dm, baglanti(*m_server)));
        QCOMPARE(local(t, "SELECT COUNT(*) FROM SERI"), QStringLiteral("0"));
        QCOMPARE(local(t, "SELECT VERSIYON FROM VERSIYON"), QStringLiteral("3"));
    }

    // There is no local VERSIYON row, so yerelVersiyon is 0 and the central 1 is newer. Both
    // central tables are therefore read and written.
    void newerCentralIsPulled() {
        central("INSERT INTO verdalcam_versiyon VALUES (1)");
        central("INSERT INTO verdalcam_seri (ID, ACIKLAMA, BASLIK, SIRANO, CAMBOSLUK, BALKON, "
                "HOROZKULP) VALUES (1, 'Yeni Ad', 'Merkez Başlık', 9, 12, 1, '35'), "
                "(5, 'Sadece Merkez', 'Başlık', 7, 4, 0, NULL)");
        central("INSERT INTO verdalcam_kapak (ID, SERIID, KAPAKTIPI, BASLANGICACI, BITISACI, "
                "SOLKAPAKETKALINLIGI, SOLKAPAKKISAAD) VALUES (10, 5, '90 Derece', 80, 100, 2.5, "
                "'K90')");
        test::TempDb t;
        store::TDM dm(t.path());
        dm.ExecQuery("INSERT INTO SERI (ID, ACIKLAMA, BASLIK, SIRANO) VALUES (1, 'Eski Ad', "
                     "'Yerel Başlık', 2)");
        dm.ExecQuery("INSERT INTO SERI (ID, ACIKLAMA, BASLIK) VALUES (3, 'Sadece Yerel', 'Y')");
        dm.IBTr.CommitRetaining();
        QVERIFY(cek(dm, baglanti(*m_server)));

        // No local row before: exactly one row with the central version now.
        QCOMPARE(local(t, "SELECT COUNT(*) || '/' || MAX(VERSIYON) FROM VERSIYON"),
                 QStringLiteral("1/1"));
        // An existing series takes the central values but keeps its heading and order.
        QCOMPARE(local(t, "SELECT ACIKLAMA || '|' || BASLIK || '|' || SIRANO || '|' || "
                          "CAMBOSLUK || '|' || HOROZKULP FROM SERI WHERE ID = 1"),
                 QStringLiteral("Yeni Ad|Yerel Başlık|2|12|35"));
        // A central-only series arrives without heading and order number.
        QCOMPARE(local(t, "SELECT ACIKLAMA || '|' || COALESCE(BASLIK, '-') || '|' || "
                          "COALESCE(SIRANO, -1) FROM SERI WHERE ID = 5"),
                 QStringLiteral("Sadece Merkez|-|-1"));
        // A local-only series is left alone.
        QCOMPARE(local(t, "SELECT ACIKLAMA FROM SERI WHERE ID = 3"),
                 QStringLiteral("Sadece Yerel"));
        // BASLANGICACI comes back as the local column's text form of 80, with fourteen decimals,
        // and the expected string is pinned to that form.
        QCOMPARE(local(t, "SELECT SERIID || '|' || KAPAKTIPI || '|' || BASLANGICACI || '|' || "
                          "SOLKAPAKKISAAD FROM KAPAK WHERE ID = 10"),
                 QStringLiteral("5|90 Derece|80.00000000000000|K90"));
        // The series table object sees the new rows.
        QVERIFY(dm.T_Seri->locate("ID", 5));
        // A second start with the same central version copies nothing.
        QVERIFY(!cek(dm, baglanti(*m_server)));
    }

    // Two rows: local covers 1 and 3 of series 1 share type '90', or have '90' and '180'. With the
    // duplicate, every local cover is deleted and only central 50 remains. Without it, 1 and 3
    // stay and 50 is added.
    void duplicateCoversAreReplaced_data() {
        QTest::addColumn<bool>("duplicate");
        QTest::addColumn<QString>("covers");
        QTest::newRow("two covers of one type") << true << QStringLiteral("50");
        QTest::newRow("no duplicate") << false << QStringLiteral("1,3,50");
    }
    void duplicateCoversAreReplaced() {
        QFETCH(bool, duplicate);
        QFETCH(QString, covers);
        central("INSERT INTO verdalcam_versiyon VALUES (2)");
        central("INSERT INTO verdalcam_seri (ID, ACIKLAMA) VALUES (1, 'S')");
        central("INSERT INTO verdalcam_kapak (ID, SERIID, KAPAKTIPI) VALUES (50, 1, '135')");
        test::TempDb t;
        store::TDM dm(t.path());
        dm.ExecQuery("INSERT INTO SERI (ID, ACIKLAMA) VALUES (1, 'S')");
        dm.ExecQuery("INSERT INTO KAPAK (ID, SERIID, KAPAKTIPI) VALUES (1, 1, '90')");
        dm.ExecQuery(QStringLiteral("INSERT INTO KAPAK (ID, SERIID, KAPAKTIPI) VALUES (3, 1, '%1')")
                         .arg(duplicate ? "90" : "180"));
        dm.IBTr.CommitRetaining();
        QVERIFY(cek(dm, baglanti(*m_server)));
        QCOMPARE(local(t, "SELECT LIST(ID, ',') FROM (SELECT ID FROM KAPAK ORDER BY ID)"), covers);
    }

    void failedPullLeavesLocalCatalogue_data() {
        QTest::addColumn<bool>("killServer");
        QTest::newRow("server killed between the tables") << true;
        QTest::newRow("row the local table refuses") << false;
    }
    // The pull fails in one of two places. Killing the server in the seriOkundu callback, between
    // the two table reads, makes merkezdenOku throw before yereleYaz runs. Otherwise a cover ID of
    // 70000 fails locally after both series were written, and yereleYaz must roll them back.
    void failedPullLeavesLocalCatalogue() {
        QFETCH(bool, killServer);
        // The slot uses a server of its own because killing it would take away the shared one from
        // the slots that follow.
        test::MariaDbServer own;
        QVERIFY2(own.ok(), qPrintable(own.error()));
        QVERIFY(own.exec("INSERT INTO verdalcam_versiyon VALUES (4)"));
        QVERIFY(own.exec("INSERT INTO verdalcam_seri (ID, ACIKLAMA) VALUES (1, 'Merkez'), "
                         "(2, 'Yeni')"));
        // 70000 does not fit the local SMALLINT key: the local database refuses the cover
        // after both series were written.
        QVERIFY(own.exec(QStringLiteral("INSERT INTO verdalcam_kapak (ID, SERIID, KAPAKTIPI) "
                                        "VALUES (%1, 1, '90')")
                             .arg(killServer ? 7 : 70000)));
        test::TempDb t;
        store::TDM dm(t.path());
        dm.ExecQuery("INSERT INTO SERI (ID, ACIKLAMA) VALUES (1, 'Yerel')");
        dm.ExecQuery("INSERT INTO KAPAK (ID, SERIID, KAPAKTIPI) VALUES (1, 1, '90')");
        dm.ExecQuery("INSERT INTO KAPAK (ID, SERIID, KAPAKTIPI) VALUES (2, 1, '90')");
        dm.ExecQuery("INSERT INTO VERSIYON (VERSIYON) VALUES (1)");
        dm.IBTr.CommitRetaining();
        // A snapshot of the local series (ID joined to ACIKLAMA, for example 1Yerel) and the local
        // cover IDs, to be compared after the failure.
        const QString before = local(t, "SELECT LIST(ID || ACIKLAMA) FROM SERI") + "/" +
                               local(t, "SELECT LIST(ID) FROM KAPAK");
        bool failed = false;
        try {
            if (killServer) {
                // yerelVersiyon(dm) is 1 and the central version is 4, so merkezdenOku goes on to
                // read the tables. The kill in the callback then makes the cover read throw.
                yereleYaz(dm, merkezdenOku(baglanti(own), yerelVersiyon(dm), [&] { own.kill(); }));
            } else {
                cek(dm, baglanti(own));
            }
        } catch (const Error &e) {
            failed = true;
            QVERIFY(!e.text().isEmpty());
        }
        // Both paths must end in an exception that carries a message; a normal return fails the
        // slot.
        QVERIFY(failed);
        // Also what the program itself would commit next leaves the catalogue as it was.
        dm.IBTr.CommitRetaining();
        QCOMPARE(local(t, "SELECT LIST(ID || ACIKLAMA) FROM SERI") + "/" +
                     local(t, "SELECT LIST(ID) FROM KAPAK"),
                 before);
        QCOMPARE(local(t, "SELECT VERSIYON FROM VERSIYON"), QStringLiteral("1"));
    }

    // Local series 2 already exists centrally and is edited, while series 1 is inserted. The first
    // run therefore reports 2 series, 1 cover, no refusals and version 6 + 1 = 7. The second run
    // raises to 8 but still leaves two central series rows, because it edits them.
    void publishingTwiceRaisesByTwo() {
        central("INSERT INTO verdalcam_versiyon VALUES (6)");
        central("INSERT INTO verdalcam_seri (ID, ACIKLAMA, BASLIK) VALUES (2, 'Eski', 'E')");
        test::TempDb t;
        store::TDM dm(t.path());
        dm.ExecQuery("INSERT INTO SERI (ID, ACIKLAMA, BASLIK, SIRANO, CAMBOSLUK) VALUES "
                     "(2, 'İkinci', 'Başlık 2', 1, 15)");
        dm.ExecQuery("INSERT INTO SERI (ID, ACIKLAMA, BASLIK, SIRANO) VALUES (1, 'Bir', 'B', 2)");
        dm.ExecQuery("INSERT INTO KAPAK (ID, SERIID, KAPAKTIPI, BITISACI, SAGKAPAKKISAAD) "
                     "VALUES (4, 2, '90', 95.5, 'S')");
        dm.IBTr.CommitRetaining();
        const YayinSonucu first = yayinla(dm, baglanti(*m_server));
        QCOMPARE(first.seri, 2);
        QCOMPARE(first.kapak, 1);
        QCOMPARE(first.reddedilen, 0);
        QCOMPARE(first.yeniVersiyon, 7);
        yayinla(dm, baglanti(*m_server));
        QCOMPARE(m_server->value("SELECT versiyon FROM verdalcam_versiyon"), QStringLiteral("8"));
        QCOMPARE(m_server->value("SELECT COUNT(*) FROM verdalcam_seri"), QStringLiteral("2"));
        QCOMPARE(m_server->value("SELECT CONCAT_WS('|', ACIKLAMA, BASLIK, SIRANO, CAMBOSLUK) "
                                 "FROM verdalcam_seri WHERE ID = 2"),
                 QStringLiteral("İkinci|Başlık 2|1|15"));
        QCOMPARE(m_server->value("SELECT CONCAT_WS('|', SERIID, KAPAKTIPI, BITISACI, "
                                 "SAGKAPAKKISAAD) FROM verdalcam_kapak WHERE ID = 4"),
                 QStringLiteral("2|90|95.5|S"));
        // Publishing does not move the local version.
        QCOMPARE(local(t, "SELECT COUNT(*) FROM VERSIYON"), QStringLiteral("0"));
    }

    // Another installation raises the version while this one publishes (a trigger stands in
    // for it): its raise is kept, ours comes on top.
    void concurrentRaiseIsNotLost() {
        // The trigger adds 10 for each central series insert. Publishing the one local series
        // turns 1 into 11, and the raise by one then gives 12. A raise computed from the version
        // read before publishing would give 2.
        central("INSERT INTO verdalcam_versiyon VALUES (1)");
        central("CREATE TRIGGER andere AFTER INSERT ON verdalcam_seri FOR EACH ROW "
                "UPDATE verdalcam_versiyon SET versiyon = versiyon + 10");
        test::TempDb t;
        store::TDM dm(t.path());
        dm.ExecQuery("INSERT INTO SERI (ID, ACIKLAMA, SIRANO) VALUES (1, 'A', 1)");
        dm.IBTr.CommitRetaining();
        QCOMPARE(yayinla(dm, baglanti(*m_server)).yeniVersiyon, 12);
        QCOMPARE(m_server->value("SELECT versiyon FROM verdalcam_versiyon"), QStringLiteral("12"));
    }

    void refusedRowIsSkipped() {
        central("INSERT INTO verdalcam_versiyon VALUES (1)");
        // ACIKLAMA is narrowed to 5 characters and strict mode is set, so the server refuses the
        // long text instead of cutting it. 'Çok uzun bir ad' is refused; 'Kısa' fits.
        central("ALTER TABLE verdalcam_seri MODIFY ACIKLAMA VARCHAR(5)");
        central("SET GLOBAL sql_mode = 'STRICT_ALL_TABLES'");
        test::TempDb t;
        store::TDM dm(t.path());
        dm.ExecQuery("INSERT INTO SERI (ID, ACIKLAMA, SIRANO) VALUES (1, 'Çok uzun bir ad', 1)");
        dm.ExecQuery("INSERT INTO SERI (ID, ACIKLAMA, SIRANO) VALUES (2, 'Kısa', 2)");
        dm.ExecQuery("INSERT INTO KAPAK (ID, SERIID, KAPAKTIPI) VALUES (1, 1, '90')");
        dm.IBTr.CommitRetaining();
        const YayinSonucu r = yayinla(dm, baglanti(*m_server));
        // One refused series, one accepted series and one cover: a refused row does not stop the
        // rest of the publish or the version raise.
        QCOMPARE(r.reddedilen, 1);
        QCOMPARE(r.seri, 1);
        QCOMPARE(m_server->value("SELECT GROUP_CONCAT(ID) FROM verdalcam_seri"),
                 QStringLiteral("2"));
        // The refused series' covers still travel, and the version is raised.
        QCOMPARE(m_server->value("SELECT COUNT(*) FROM verdalcam_kapak"), QStringLiteral("1"));
        QCOMPARE(m_server->value("SELECT versiyon FROM verdalcam_versiyon"), QStringLiteral("2"));
    }

    // Without the cover table, yayinla throws. The version stays at 3 and no series reaches the
    // server either, so the missing table is found before any series is written.
    void publishingToMissingTableFails() {
        central("INSERT INTO verdalcam_versiyon VALUES (3)");
        central("DROP TABLE verdalcam_kapak");
        test::TempDb t;
        store::TDM dm(t.path());
        dm.ExecQuery("INSERT INTO SERI (ID, ACIKLAMA, SIRANO) VALUES (1, 'A', 1)");
        dm.IBTr.CommitRetaining();
        QVERIFY_THROWS_EXCEPTION(Error, yayinla(dm, baglanti(*m_server)));
        QCOMPARE(m_server->value("SELECT versiyon FROM verdalcam_versiyon"), QStringLiteral("3"));
        QCOMPARE(m_server->value("SELECT COUNT(*) FROM verdalcam_seri"), QStringLiteral("0"));
    }

    // Correctness only (a generous bound); the real figure is printed.
    void unreachableServerGivesUpQuickly_data() {
        QTest::addColumn<QString>("host");
        // The first address gets no answer, so only connectTimeout ends the attempt. Port 1 on
        // this machine refuses the connection at once.
        QTest::newRow("address that never answers") << QStringLiteral("10.255.255.1");
        QTest::newRow("closed port on this machine") << QStringLiteral("127.0.0.1");
    }
    void unreachableServerGivesUpQuickly() {
        QFETCH(QString, host);
        Baglanti b;
        b.host = host;
        // Only the local host gets port 1; the silent address keeps the usual 3306.
        b.port = host == QLatin1String("127.0.0.1") ? 1 : 3306;
        test::TempDb t;
        store::TDM dm(t.path());
        QElapsedTimer timer;
        timer.start();
        QVERIFY_THROWS_EXCEPTION(Error, cek(dm, b));
        const qint64 ms = timer.elapsed();
        qInfo("unreachable %s: gave up after %lld ms", qPrintable(host), ms);
        // The 10 second bound is loose next to the 2 second connect timeout; the measured time is
        // logged above for reading.
        QVERIFY2(ms < 10000, qPrintable(QString::number(ms)));
        // Publishing to the same unreachable host must throw as well.
        QVERIFY_THROWS_EXCEPTION(Error, yayinla(dm, b));
    }
};

QTEST_GUILESS_MAIN(TstMerkezKatalog)
#include "tst_merkezkatalog.moc"
