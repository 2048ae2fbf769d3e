/*
 * Drives the report command line through runReportCommand, with its output and error streams
 * captured in strings. "template --default" writes a built-in list layout, and "render" fills a
 * layout from JSON rows and variables into PDF and XLSX files. The error cases check exit codes
 * and messages. PDF content is read back with the external pdftotext tool.
 */
#include "reports/engine/ReportCli.h"
#include "reports/engine/TemplateFile.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace vc::reports;

namespace {

struct Result {
    int code;
    QString out, err;
};

// A list layout offered to "template --default" by a report of its own.
ReportTemplate listLayout() {
    ReportTemplate t;
    t.dataSets = {"T_Cam"};
    t.variables = {{"Unvani", "''"}, {"CamM2", "''"}};
    Page p = defaultPage("Page1");
    Band title;
    title.kind = BandKind::ReportTitle;
    title.name = "ReportTitle1";
    title.height = 12;
    // Two title memos, 6 mm apart, print the variables Unvani and CamM2.
    for (const auto &[name, text, top] :
         {std::tuple{"Memo1", "[Unvani]", 0.0}, std::tuple{"Memo2", "[CamM2]", 6.0}}) {
        ReportObject o;
        o.name = name;
        o.text = text;
        o.top = top;
        o.width = 100;
        o.height = 6;
        title.objects << o;
    }
    Band data;
    data.name = "MasterData1";
    data.dataSet = "T_Cam";
    data.height = 6;
    ReportObject o;
    o.name = "Memo3";
    o.text = "[T_Cam.\"GENISLIK\"] [T_Cam.\"CINSI\"]";
    o.width = 100;
    o.height = 6;
    data.objects << o;
    p.bands << title << data;
    t.pages << p;
    return t;
}

Result run(const QStringList &args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    // The layout table maps only the name "list", so "template --default x" is rejected as a usage
    // error.
    const int code = runReportCommand(args, o, e, {{"list", listLayout}});
    o.flush();
    e.flush();
    return {code, out, err};
}

// pdftotext -layout writes the page text to standard output ("-"); if the tool cannot run, the
// text is empty and the content checks fail.
QString pdfText(const QString &file) {
    QProcess p;
    p.start("pdftotext", {"-layout", file, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

void write(const QString &path, const QByteArray &data) {
    QFile f(path);
    // QVERIFY returns only from this helper, so a failed open is recorded while the calling test
    // goes on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

class TstCli : public QObject {
    Q_OBJECT
private slots:
    void templateThenRender() {
        QTemporaryDir dir;
        const QString tpl = dir.filePath("Liste.fr3");
        Result r = run({"template", "--default", "list", "--out", tpl});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // Compares the written XML of the saved file and of the layout, so every field
        // writeTemplate emits must survive the round trip.
        QCOMPARE(writeTemplate(loadTemplateFile(tpl)), writeTemplate(listLayout()));

        write(dir.filePath("data.json"), R"({"T_Cam": [
            {"GENISLIK": 780, "YUKSEKLIK": 2450, "ADET": 6, "CINSI": "Füme", "DELIKVAR": 0},
            {"GENISLIK": 640, "YUKSEKLIK": 2450, "ADET": 1, "CINSI": "Şeffaf", "DELIKVAR": 0}
        ]})");
        const QString pdf = dir.filePath("cam.pdf");
        const QString xlsx = dir.filePath("cam.xlsx");
        // --var gives an expression, hence the quotes around 11,667, while --value gives plain
        // text, so the apostrophe in the name needs no escaping.
        r = run({"render", "--template", tpl, "--data", dir.filePath("data.json"), "--var",
                 "CamM2='11,667'", "--value", "Unvani=Ali'nin Evi", "--pdf", pdf, "--xlsx", xlsx});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // Both data rows fit on one page.
        QCOMPARE(r.out, QStringLiteral("1 pages\n"));
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains("Ali'nin Evi"), qPrintable(text));
        QVERIFY(text.contains("11,667"));
        QVERIFY(text.contains(QString::fromUtf8("Şeffaf")));
        QVERIFY(text.contains("780"));
        QVERIFY(QFileInfo(xlsx).size() > 0);
    }

    void dataFileVariablesPrintAsTyped() {
        QTemporaryDir dir;
        const QString tpl = dir.filePath("Liste.fr3");
        saveTemplateFile(listLayout(), tpl);
        write(dir.filePath("data.json"),
              "{\"T_Cam\": [{\"GENISLIK\": 640, \"CINSI\": \"Füme\"}],"
              " \"variables\": {\"Unvani\": \"Ayşe'nin Evi\", \"CamM2\": 2.5}}");
        const QString pdf = dir.filePath("a.pdf");
        Result r =
            run({"render", "--template", tpl, "--data", dir.filePath("data.json"), "--pdf", pdf});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QString text = pdfText(pdf);
        QVERIFY2(text.contains(QString::fromUtf8("Ayşe'nin Evi")), qPrintable(text));
        // The number 2.5 from the data file prints with a dot, as it was typed there.
        QVERIFY(text.contains("2.5"));
        // The command line wins over the file.
        r = run({"render", "--template", tpl, "--data", dir.filePath("data.json"), "--value",
                 "Unvani=Başka", "--pdf", pdf});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        text = pdfText(pdf);
        QVERIFY(text.contains(QString::fromUtf8("Başka")));
        QVERIFY(!text.contains(QString::fromUtf8("Ayşe")));
        // A variable must be a text or a number.
        write(dir.filePath("bad.json"), R"({"variables": {"Unvani": [1]}})");
        r = run({"render", "--template", tpl, "--data", dir.filePath("bad.json"), "--pdf", pdf});
        // An unusable variable is a failure with exit code 1, and the message names the variable.
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("Unvani"), qPrintable(r.err));
    }

    void errorsAreReported_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // Usage errors exit with 2; failures while running, such as a missing template or
        // unreadable JSON, exit with 1. @DIR is replaced by the temporary directory, and `message`
        // must occur in the error output.
        QTest::newRow("no command") << QStringList{} << 2 << "usage";
        QTest::newRow("unknown layout")
            << QStringList{"template", "--default", "x", "--out", "a"} << 2 << "usage";
        QTest::newRow("missing template")
            << QStringList{"render", "--template", "@DIR/yok.fr3", "--pdf", "@DIR/a.pdf"} << 1
            << "yok.fr3";
        QTest::newRow("bad json") << QStringList{"render",    "--template",    "@DIR/t.fr3",
                                                 "--data",    "@DIR/bad.json", "--pdf",
                                                 "@DIR/a.pdf"}
                                  << 1 << "bad.json";
        QTest::newRow("bad var") << QStringList{"render",  "--template", "@DIR/t.fr3", "--var",
                                                "novalue", "--pdf",      "@DIR/a.pdf"}
                                 << 2 << "NAME=VALUE";
        QTest::newRow("no output")
            << QStringList{"render", "--template", "@DIR/t.fr3"} << 2 << "usage";
    }

    void errorsAreReported() {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // Every row that names t.fr3 reads this saved layout.
        saveTemplateFile(listLayout(), dir.filePath("t.fr3"));
        // JSON cut off before its end, for the "bad json" row.
        write(dir.filePath("bad.json"), "{\"T\": [1, 2");
        for (QString &a : args)
            a.replace("@DIR", dir.path());
        const Result r = run(args);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }
};

QTEST_MAIN(TstCli)
#include "tst_cli.moc"
