// The main window and the central catalogue: the start-up pull on the one-shot timer (never
// holding the window up) and "Güncelle", against a real MariaDB server started for the test.
#include "app/Main.h"
#include "app/Startup.h"
#include "store/DMod.h"
#include "tests/support/MariaDbServer.h"
#include "tests/support/MessageAnswers.h"
#include "tests/support/TestSupport.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace vc;
using namespace vc::app;

// The single MariaDB server is made once in initTestCase and shared by every test function; each
// test inserts its own version value and series IDs (2/7, 3/8, 5/3, 1/4) before pointing the
// program at it.
class TstMerkezUi : public QObject {
    Q_OBJECT
    std::unique_ptr<test::MariaDbServer> m_server;

    // Changes the process environment, so the address holds for every later connection in this
    // process until it is set again; guncellePublishes relies on this by pointing elsewhere
    // between two clicks.
    void pointAt(const QString &host, int port) {
        qputenv("VC_CENTRAL_HOST", host.toUtf8());
        qputenv("VC_CENTRAL_PORT", QByteArray::number(port));
    }

private slots:
    // A failure here stops Qt Test from running any test function, and the message carries the
    // server's own error.
    void initTestCase() {
        m_server = std::make_unique<test::MariaDbServer>();
        QVERIFY2(m_server->ok(), qPrintable(m_server->error()));
    }
    // Runs before each test function, so a failed createTables fails that test before any of its
    // rows are inserted.
    void init() { QVERIFY2(m_server->createTables(), qPrintable(m_server->lastError())); }

    // The pull is left to Timer1 firing on its own after start-up; the test only waits for its
    // result.
    void startupPullArrivesOnTheTimer() {
        QVERIFY(m_server->exec("INSERT INTO verdalcam_versiyon VALUES (2)"));
        QVERIFY(m_server->exec("INSERT INTO verdalcam_seri (ID, ACIKLAMA) VALUES (7, 'Merkez')"));
        pointAt(m_server->host(), m_server->port());
        test::TempDb t;
        test::MessageAnswers answers;
        auto p = startProgram();
        TFormMain *w = p->mainWindow.get();
        w->show();
        // The value is read through test::committed on the file at t.path(), so "2" shows only
        // once the pulled version has reached the local database; the poll gives up after 15000
        // ms.
        QTRY_COMPARE_WITH_TIMEOUT(test::committed(t.path(), "SELECT VERSIYON FROM VERSIYON"),
                                  QStringLiteral("2"), 15000);
        // After one firing Timer1 is no longer active, so the start-up pull runs once.
        QVERIFY(!w->Timer1->isActive());
        QVERIFY(store::DM->T_Seri->locate("ID", 7));
        // Zero answers means the pull raised no message box.
        QCOMPARE(answers.count(), 0);
    }

    void pullWaitsForAnOpenDialog() {
        QVERIFY(m_server->exec("INSERT INTO verdalcam_versiyon VALUES (3)"));
        QVERIFY(m_server->exec("INSERT INTO verdalcam_seri (ID, ACIKLAMA) VALUES (8, 'Sekiz')"));
        pointAt(m_server->host(), m_server->port());
        test::TempDb t;
        auto p = startProgram();
        TFormMain *w = p->mainWindow.get();
        // Timer1 is stopped so the pull starts only from the direct Timer1Timer call below, after
        // the modal dialog is already up.
        w->Timer1->stop();
        w->show();
        QDialog dialog(w);
        dialog.setModal(true);
        dialog.show();
        w->Timer1Timer();
        QTest::qWait(2500); // the server has answered by now; the dialog holds the write back
        QCOMPARE(test::committed(t.path(), "SELECT COUNT(*) FROM SERI WHERE ID = 8"),
                 QStringLiteral("0"));
        // While the dialog is open the pull still counts as running: the fetched data is held, not
        // dropped.
        QVERIFY(w->MerkezCekiliyor());
        dialog.close();
        QTRY_COMPARE_WITH_TIMEOUT(
            test::committed(t.path(), "SELECT COUNT(*) FROM SERI WHERE ID = 8"),
            QStringLiteral("1"), 10000);
        // Closing the dialog lets the held write go through; only then does MerkezCekiliyor turn
        // false.
        QVERIFY(!w->MerkezCekiliyor());
    }

    // Correctness bound only: the timer handler returns long before the connect time-out.
    void unreachableServerDoesNotHoldTheWindow() {
        // A host expected not to answer, so the connection attempt waits until its time-out.
        pointAt(QStringLiteral("10.255.255.1"), 3306);
        test::TempDb t;
        test::MessageAnswers answers;
        auto p = startProgram();
        TFormMain *w = p->mainWindow.get();
        w->show();
        w->Timer1->stop();
        QElapsedTimer timer;
        timer.start();
        w->Timer1Timer();
        const qint64 ms = timer.elapsed();
        qInfo("timer handler returned after %lld ms", ms);
        // One second is far below the connect time-out, so a handler that waited for the
        // connection would fail this check.
        QVERIFY2(ms < 1000, qPrintable(QString::number(ms)));
        QVERIFY(w->MerkezCekiliyor());
        // The background pull ends on its own within 15 s; afterwards there is no message box and
        // VERSIYON is still empty.
        QTRY_VERIFY_WITH_TIMEOUT(!w->MerkezCekiliyor(), 15000);
        QCOMPARE(answers.count(), 0); // silent
        QCOMPARE(test::committed(t.path(), "SELECT COUNT(*) FROM VERSIYON"), QStringLiteral("0"));
    }

    void guncellePublishes() {
        QVERIFY(m_server->exec("INSERT INTO verdalcam_versiyon VALUES (5)"));
        pointAt(m_server->host(), m_server->port());
        test::TempDb t;
        test::MessageAnswers answers;
        auto p = startProgram();
        TFormMain *w = p->mainWindow.get();
        w->Timer1->stop();
        // The local series row is added and committed before the click, so the publish has local
        // data to send.
        store::DM->ExecQuery("INSERT INTO SERI (ID, ACIKLAMA, BASLIK, SIRANO) VALUES "
                             "(3, 'Yerel', 'Y', 1)");
        store::DM->IBTr.CommitRetaining();
        auto *b = w->findChild<QPushButton *>(QStringLiteral("RzBitBtn27"));
        QVERIFY(b->isEnabled());
        b->click();
        QCOMPARE(answers.last(), QStringLiteral("Güncelleme Yapıldı"));
        // The server version was 5 before the click and reads 6 after it: the publish raised it by
        // one.
        QCOMPARE(m_server->value("SELECT versiyon FROM verdalcam_versiyon"), QStringLiteral("6"));
        QCOMPARE(m_server->value("SELECT ACIKLAMA FROM verdalcam_seri WHERE ID = 3"),
                 QStringLiteral("Yerel"));

        // No server: the error is shown and nothing is raised.
        pointAt(QStringLiteral("127.0.0.1"), 1);
        b->click();
        // Two answers: the success message from the first click and the connection error from this
        // one.
        QCOMPARE(answers.count(), 2);
        QVERIFY2(answers.last().contains(QStringLiteral("bağlanılamadı")),
                 qPrintable(answers.last()));
        // The failed publish left the server version at 6.
        QCOMPARE(m_server->value("SELECT versiyon FROM verdalcam_versiyon"), QStringLiteral("6"));
    }

    // The command-line tool gets the server through its own options, not through VC_CENTRAL_HOST
    // and VC_CENTRAL_PORT.
    void commandLine() {
        QVERIFY(m_server->exec("INSERT INTO verdalcam_versiyon VALUES (1)"));
        QVERIFY(m_server->exec("INSERT INTO verdalcam_seri (ID, ACIKLAMA) VALUES (4, 'Dört')"));
        QVERIFY(m_server->exec("INSERT INTO verdalcam_kapak (ID, SERIID, KAPAKTIPI) VALUES "
                               "(9, 4, '90')"));
        test::TempDb t;
        const QStringList server{
            "--host",     m_server->host(),    "--port",     QString::number(m_server->port()),
            "--user",     "mega_data",         "--password", "x",
            "--database", m_server->database()};
        auto r =
            test::runProcess(VERDALCAM_CLI, QStringList{"sync", "pull", "--db", t.path()} + server);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(test::committed(t.path(), "SELECT ACIKLAMA FROM SERI WHERE ID = 4"),
                 QStringLiteral("Dört"));
        QCOMPARE(test::committed(t.path(), "SELECT VERSIYON FROM VERSIYON"), QStringLiteral("1"));

        r = test::runProcess(VERDALCAM_CLI,
                             QStringList{"sync", "publish", "--db", t.path()} + server);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // The server version was 1 after the pull and reads 2 after the publish.
        QCOMPARE(m_server->value("SELECT versiyon FROM verdalcam_versiyon"), QStringLiteral("2"));

        // Only host and port are given, pointing at a refused port; the tool exits with 1 and the
        // connection error on stderr.
        r = test::runProcess(VERDALCAM_CLI, {"sync", "pull", "--db", t.path(), "--host",
                                             "127.0.0.1", "--port", "1"});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("bağlanılamadı")), qPrintable(r.err));
        r = test::runProcess(VERDALCAM_CLI, {"sync", "push", "--db", t.path()});
        // Exit code 2 keeps this case apart from the connection failure's 1.
        QCOMPARE(r.code, 2);
    }
};

// QTEST_MAIN builds the application object and runs the private slots in the order they are
// declared.
QTEST_MAIN(TstMerkezUi)
#include "tst_merkez_ui.moc"
