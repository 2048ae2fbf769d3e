// verdalcam-cli create / open as a user runs them.
#include "store/DMod.h"
#include "tests/support/TestSupport.h"

#include <QProcess>
#include <QtTest>

using vc::test::TempDb;

namespace {
using Run = vc::test::ProcessRun;

// Runs the executable whose path the build passes in as VERDALCAM_CLI; the returned ProcessRun
// holds the exit code and the captured standard output and error that every test here checks.
Run cli(const QStringList &args) {
    return vc::test::runProcess(QStringLiteral(VERDALCAM_CLI), args);
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT
private slots:
    void createDemoThenOpen();
    void createRefusesExisting();
    void openFailures();
    void databaseInUseByAnotherProgram();
    void reportTemplateAndRender();
};

void TestCli::createDemoThenOpen() {
    // With both flags false the path has no file yet: create makes it here, and the same setup
    // makes open fail with "bulunamadı" further down.
    TempDb t(false, false);
    Run r =
        cli({QStringLiteral("create"), QStringLiteral("--db"), t.path(), QStringLiteral("--demo")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    r = cli({QStringLiteral("open"), QStringLiteral("--db"), t.path()});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // The CLI process has exited by now, so the same file is opened in-process; the demo catalogue
    // holds two series and exactly one AYAR row.
    vc::store::TDM dm(t.path());
    QCOMPARE(dm.T_Seri->recordCount(), 2);
    QCOMPARE(dm.ExecSQL(QStringLiteral("SELECT COUNT(*) FROM AYAR")), QStringLiteral("1"));
}

void TestCli::createRefusesExisting() {
    // The default TempDb already has a database at the path, so create must exit with 1 and "zaten
    // var" instead of writing over it.
    TempDb t;
    const Run r = cli({QStringLiteral("create"), QStringLiteral("--db"), t.path()});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("zaten var")), qPrintable(r.err));
}

void TestCli::openFailures() {
    TempDb t(false, false);
    Run r = cli({QStringLiteral("open"), QStringLiteral("--db"), t.path()});
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.contains(QStringLiteral("bulunamadı")));
    QFile f(t.path());
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 70000 bytes of 'q' make a file that exists but is not a database, so this failure is told
    // apart from the missing-file one above.
    f.write(QByteArray(70000, 'q'));
    f.close();
    r = cli({QStringLiteral("open"), QStringLiteral("--db"), t.path()});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("veritabanı dosyası değil")), qPrintable(r.err));
    // A command line without the database is a usage error.
    r = cli({QStringLiteral("open")});
    // Exit code 2 marks a usage error, apart from 1, which every runtime failure in these tests
    // returns.
    QCOMPARE(r.code, 2);
    QVERIFY(r.err.contains(QStringLiteral("--db")));
}

void TestCli::databaseInUseByAnotherProgram() {
    TempDb t;
    // Keeping dm alive holds the file open, so the child process must refuse with exit 1 and
    // "zaten çalışıyor".
    vc::store::TDM dm(t.path()); // this process holds the file
    QVERIFY(dm.IsOpen());
    const Run r = cli({QStringLiteral("open"), QStringLiteral("--db"), t.path()});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("zaten çalışıyor")), qPrintable(r.err));
}

void TestCli::reportTemplateAndRender() {
    TempDb t(false, false);
    const QString tpl = t.dir() + QStringLiteral("/CamRapor.fr3");
    Run r = cli({QStringLiteral("template"), QStringLiteral("--default"), QStringLiteral("glass"),
                 QStringLiteral("--out"), tpl});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QFile data(t.dir() + QStringLiteral("/data.json"));
    QVERIFY(data.open(QIODevice::WriteOnly));
    // The data file maps the table name T_Cam to a list of rows; render joins it with the template
    // and a name=value pair given by --value.
    data.write(
        R"({"T_Cam": [{"GENISLIK": 780, "YUKSEKLIK": 2450, "ADET": 6, "CINSI": "FÜME", "DELIKVAR": 0}]})");
    data.close();
    const QString pdf = t.dir() + QStringLiteral("/cam.pdf");
    r = cli({QStringLiteral("render"), QStringLiteral("--template"), tpl, QStringLiteral("--data"),
             data.fileName(), QStringLiteral("--value"), QStringLiteral("Unvani=Ali'nin Evi"),
             QStringLiteral("--pdf"), pdf});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // More than 1000 bytes is taken as proof that a real page was rendered, not an empty file.
    QVERIFY(QFileInfo(pdf).size() > 1000);
    r = cli({QStringLiteral("report"), QStringLiteral("render"), QStringLiteral("--template"),
             t.dir() + QStringLiteral("/yok.fr3")});
    // A template path that does not exist must end with a non-zero exit.
    QVERIFY(r.code != 0);
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
