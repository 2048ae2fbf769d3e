// SIGTERM and SIGINT end verdalcam-cli and the program in order: the tool rolls back and says
// so, the program closes its windows and commits; either way the database file is released.
#include "app/Signals.h"
#include "app/Startup.h"
#include "store/DMod.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QtTest>

#include <csignal>

using vc::test::TempDb;

namespace {

// Balcony 1 of a sliding series with many facades in system 1: its calculation runs for
// seconds (100,000 facades: about 4 s), so the signal comes in its middle. Every facade holds a
// committed glass total the calculation replaces.
constexpr int kFacades = 100000;
constexpr int kCommittedTotal = 12345;

void seedLongBalcony(vc::store::TDM &dm) {
    const QStringList sql = {
        QStringLiteral(
            "INSERT INTO SERI (ID, SIRANO, BASLIK, ACIKLAMA, BALKON, KASAPAYI, ORTADANACILIR, "
            "CAMDANDUS, KOLTUMDENDUS, FITILHESAPTIPI, CAMBOSLUK) VALUES (3, 3, 'T', 'Örnek', 0, "
            "15, 40, 2, 0, 6, 20)"),
        QStringLiteral("INSERT INTO KAPAK (ID, SERIID, BASLANGICACI, BITISACI, "
                       "SOLKAPAKETKALINLIGI, SAGKAPAKETKALINLIGI, SOLKAPAKICOLCU, SAGKAPAKICOLCU) "
                       "VALUES (20, 3, 0, 0, 5, 5, 20, 20)"),
        QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'Deneme')"),
        QStringLiteral("INSERT INTO BALKON (ID, CARIID, BALKONID) VALUES (1, 1, 3)"),
    };
    for (const QString &s : sql)
        QVERIFY2(dm.ExecQuery(s), qPrintable(s));
    const QString facades =
        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                       "INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, YUKSEKLIK, "
                       "SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI, CAMTOPLAM) VALUES "
                       "(:I, 1, :I, 1, 3000, 2000, 2, 2, 0, 3, %2); I = I + 1; END END")
            .arg(kFacades)
            .arg(kCommittedTotal);
    QVERIFY2(dm.ExecQuery(facades), qPrintable(facades));
    dm.IBTr.CommitRetaining();
}

QString cliPath() {
    return QStringLiteral(VERDALCAM_CLI);
}

// Whether the process holds the file open.
bool holdsFile(qint64 pid, const QString &path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString &fd : fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System))
        if (QFile::symLinkTarget(fds.filePath(fd)) == canonical)
            return true;
    return false;
}

bool waitUntil(const std::function<bool()> &condition, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(50);
    }
    return true;
}

} // namespace

class TestSignals : public QObject {
    Q_OBJECT
private slots:
    void cliCalculationStopped_data();
    void cliCalculationStopped();
    void programCloses_data();
    void programCloses();
    void connectionSurvivesSignalUnderWindows();
    // Last: it leaves every event loop of this process.
    void modalBoxesAnswerAsEscape();
};

void TestSignals::cliCalculationStopped_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestSignals::cliCalculationStopped() {
    QFETCH(int, signalNumber);
    TempDb t;
    {
        vc::store::TDM dm(t.path());
        seedLongBalcony(dm);
        if (QTest::currentTestFailed())
            return;
    }
    QProcess p;
    p.start(cliPath(),
            {QStringLiteral("calc"), QStringLiteral("--db"), t.path(), QStringLiteral("--balcony"),
             QStringLiteral("1"), QStringLiteral("--reset")});
    QVERIFY(p.waitForStarted());
    // Calculating: attached and past the start-up (the upgrade of a current file takes a few ms).
    QVERIFY(waitUntil([&] { return holdsFile(p.processId(), t.path()); }, 20000));
    QTest::qWait(300);
    QVERIFY2(p.state() == QProcess::Running,
             qPrintable(QStringLiteral("the calculation ended before the signal: %1 %2")
                            .arg(p.exitCode())
                            .arg(QString::fromUtf8(p.readAllStandardError()))));
    ::kill(pid_t(p.processId()), signalNumber);
    QVERIFY(p.waitForFinished(20000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    QVERIFY2(err.contains(QStringLiteral("İşlem durduruldu: %1 sinyali alındı")
                              .arg(vc::app::signalName(signalNumber))),
             qPrintable(err));
    QVERIFY2(!err.contains(QStringLiteral("terminate")) &&
                 !err.contains(QStringLiteral("shutdown")),
             qPrintable(err));
    QVERIFY(p.readAllStandardOutput().isEmpty());
    // The file opens in another process and holds what was committed before: nothing of the
    // interrupted calculation.
    const vc::test::ProcessRun open =
        vc::test::runProcess(cliPath(), {QStringLiteral("open"), QStringLiteral("--db"), t.path()});
    QVERIFY2(open.code == 0, qPrintable(open.err));
    QCOMPARE(vc::test::committed(t.path(), QStringLiteral("SELECT COUNT(*) FROM CEPHE WHERE "
                                                          "CAMTOPLAM = %1 AND CAMUZUNLUK IS NULL")
                                               .arg(kCommittedTotal)),
             QString::number(kFacades));
}

void TestSignals::programCloses_data() {
    QTest::addColumn<QString>("file"); // "demo", "missing" or "damaged"
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("main window, SIGTERM") << QStringLiteral("demo") << int(SIGTERM);
    QTest::newRow("main window, SIGINT") << QStringLiteral("demo") << int(SIGINT);
    QTest::newRow("question: create the database?") << QStringLiteral("missing") << int(SIGTERM);
    QTest::newRow("error box: damaged file") << QStringLiteral("damaged") << int(SIGTERM);
}

void TestSignals::programCloses() {
    QFETCH(QString, file);
    QFETCH(int, signalNumber);
    TempDb t(false, false);
    if (file == QLatin1String("demo")) {
        const auto r =
            vc::test::runProcess(cliPath(), {QStringLiteral("create"), QStringLiteral("--db"),
                                             t.path(), QStringLiteral("--demo")});
        QVERIFY2(r.code == 0, qPrintable(r.err));
    } else if (file == QLatin1String("damaged")) {
        QFile f(t.path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(70000, 'q'));
    }
    QProcess p;
    p.setWorkingDirectory(t.dir());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VERDALCAM_APP), {});
    QVERIFY(p.waitForStarted());
    if (file == QLatin1String("demo"))
        QVERIFY(waitUntil([&] { return holdsFile(p.processId(), t.path()); }, 20000));
    QTest::qWait(1500); // the main window, or the message box, is up
    QVERIFY2(p.state() == QProcess::Running, qPrintable(p.readAllStandardError()));
    QElapsedTimer timer;
    timer.start();
    ::kill(pid_t(p.processId()), signalNumber);
    QVERIFY2(p.waitForFinished(10000), "still running after the signal");
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    if (file == QLatin1String("missing")) {
        QVERIFY2(!QFile::exists(t.path()), "the unanswered question created a database");
        return;
    }
    if (file == QLatin1String("demo")) {
        const auto r = vc::test::runProcess(
            cliPath(), {QStringLiteral("open"), QStringLiteral("--db"), t.path()});
        QVERIFY2(r.code == 0, qPrintable(r.err));
    }
}

void TestSignals::connectionSurvivesSignalUnderWindows() {
    TempDb t;
    vc::app::ShutdownSignals shutdown;
    QSignalSpy spy(&shutdown, &vc::app::ShutdownSignals::received);
    // Attached after the handlers are in place, as at start-up: the client adds its own, which
    // must not shut the connection down under the open windows.
    vc::store::TDM dm(t.path());
    QVERIFY(dm.IsOpen());
    ::raise(SIGTERM);
    QVERIFY(spy.wait(5000));
    QCOMPARE(spy.first().first().toInt(), int(SIGTERM));
    QVERIFY(vc::app::ShutdownSignals::requested());
    QTest::qWait(500); // the client's shutdown thread has had its turn
    // The connection was not shut down under the windows: it reads and commits.
    QVERIFY(dm.ExecQuery(QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (7, 'Kalan')")));
    dm.IBTr.CommitRetaining();
    QCOMPARE(vc::test::committed(t.path(), QStringLiteral("SELECT UNVAN FROM CARI WHERE ID = 7")),
             QStringLiteral("Kalan"));
}

void TestSignals::modalBoxesAnswerAsEscape() {
    vc::app::ShutdownSignals shutdown;
    connect(&shutdown, &vc::app::ShutdownSignals::received, this,
            [] { vc::app::closeForShutdown(); });
    QTimer::singleShot(300, [] { ::raise(SIGTERM); });
    QElapsedTimer timer;
    timer.start();
    const auto first =
        QMessageBox::question(nullptr, QStringLiteral("Onay"), QStringLiteral("Silinsin mi?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    QCOMPARE(first, QMessageBox::No);
    // A box the interrupted code opens next does not wait for a person.
    QMessageBox::critical(nullptr, QStringLiteral("Hata"), QStringLiteral("Sonraki kutu"));
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
}

QTEST_MAIN(TestSignals)
#include "tst_signals.moc"
