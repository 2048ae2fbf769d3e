// Timing harness (not a test): 10,000 rows in a 4-column layout prepared, then exported to
// PDF and to XLSX. Prints the time of each step and the peak memory.
//
//   QT_QPA_PLATFORM=offscreen ./bench_reports_engine [rows] [output folder]
//
// Two growth series, each printing milliseconds per size and per unit of size (flat when the
// cost grows linearly):
//
//   ./bench_reports_engine longword   one word of 1,000 .. 8,000 characters in a stretched,
//                                     word-wrapping memo, laid out (Report::prepare)
//   ./bench_reports_engine manykeys   a JSON data file of 1,000 .. 4,000 rows, each with a key
//                                     of its own, rendered to PDF by the command line
#include "reports/engine/MemTable.h"
#include "reports/engine/PdfExport.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportCli.h"
#include "reports/engine/XlsxExport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vc::reports;

namespace {

// Builds one object 5 units high, vertically centred and not wrapped, matching the 5-unit data
// bands. longWord switches wrapping on afterwards.
ReportObject cell(const QString &name, double left, double width, const QString &text, bool bold,
                  HAlign align) {
    ReportObject o;
    o.name = name;
    o.left = left;
    o.width = width;
    o.height = 5;
    o.text = text;
    o.font.bold = bold;
    o.hAlign = align;
    o.vAlign = VAlign::Center;
    o.wordWrap = false;
    return o;
}

// Returns the process's peak resident memory (VmHWM) in kB, or -1 when /proc/self/status cannot be
// opened or has no such line.
long peakKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Median of `runs` timings of `work` in milliseconds.
template <typename F> double medianMs(int runs, F work) {
    // runs must be at least 1, or ms[0] is read from an empty vector. Both callers pass 3 or 5.
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    // After sorting, index size/2 is the middle value for an odd count (3 runs: index 1), and the
    // upper middle for an even count.
    return ms[ms.size() / 2];
}

// Each length gets a fresh template with one title band holding a stretched, wrapping memo 60
// wide. Its text is a single run of 'x' with no spaces, so wrapping has to break inside the word.
int longWord() {
    std::printf("long word in a word-wrapping memo (prepare)\n%8s %10s %14s %6s\n", "chars", "ms",
                "us per char", "pages");
    for (int chars : {1000, 2000, 4000, 8000}) {
        ReportTemplate tpl;
        Page page = defaultPage(QStringLiteral("Page1"));
        ReportObject m = cell(QStringLiteral("Adres"), 0, 60, QString(QChar(u'x')).repeated(chars),
                              false, HAlign::Left);
        m.wordWrap = true;
        m.stretch = true;
        Band title;
        title.kind = BandKind::ReportTitle;
        title.name = QStringLiteral("Title");
        title.height = 5;
        title.objects << m;
        page.bands << title;
        tpl.pages << page;
        Report report;
        report.setTemplate(tpl);
        // The same report is prepared five times; the page count printed comes from the last
        // prepare.
        const double ms = medianMs(5, [&] { report.prepare(); });
        // Microseconds per character are ms*1000/chars, so 12 ms at 4000 characters prints 3.00.
        // The column stays flat while the cost grows linearly.
        std::printf("%8d %10.1f %14.2f %6lld\n", chars, ms, ms * 1000 / chars,
                    static_cast<long long>(report.prepared().pages.size()));
    }
    return 0;
}

// One data band bound to dataset "T" is saved once as t.fr3. For each size, only the JSON data
// file is rewritten, and the render command is timed three times.
int manyKeys() {
    std::printf("JSON rows with a key of their own (render to PDF)\n%8s %10s %14s\n", "rows", "ms",
                "us per row");
    QTemporaryDir dir;
    ReportTemplate tpl;
    Page page = defaultPage(QStringLiteral("Page1"));
    Band data;
    data.name = QStringLiteral("Data");
    data.dataSet = QStringLiteral("T");
    data.height = 5;
    data.objects << cell(QStringLiteral("N"), 0, 50, QStringLiteral("[T.\"N\"]"), false,
                         HAlign::Left);
    page.bands << data;
    tpl.pages << page;
    const QString tplPath = dir.filePath(QStringLiteral("t.fr3"));
    Report saver;
    saver.setTemplate(tpl);
    saver.saveToFile(tplPath);
    for (int rows : {1000, 2000, 4000}) {
        QByteArray json = "{\"T\": [";
        for (int i = 0; i < rows; ++i)
            json += QByteArray(i ? "," : "") + "{\"N\": \"r" + QByteArray::number(i) + "\", \"K" +
                    QByteArray::number(i) + "\": " + QByteArray::number(i) + "}";
        json += "]}";
        const QString dataPath = dir.filePath(QStringLiteral("d.json"));
        QFile f(dataPath);
        // A failed open or a short write ends the series with 1 and prints no message.
        if (!f.open(QIODevice::WriteOnly) || f.write(json) != json.size())
            return 1;
        f.close();
        int code = 0;
        QString out, err;
        const double ms = medianMs(3, [&] {
            // New streams are made for each run; code keeps the exit code of the last run only.
            QTextStream o(&out), e(&err);
            code =
                runReportCommand({QStringLiteral("render"), QStringLiteral("--template"), tplPath,
                                  QStringLiteral("--data"), dataPath, QStringLiteral("--pdf"),
                                  dir.filePath(QStringLiteral("a.pdf"))},
                                 o, e);
        });
        // Only the last timed run's exit code is checked, and that run's error text is printed on
        // failure.
        if (code != 0) {
            std::fprintf(stderr, "%s\n", qPrintable(err));
            return 1;
        }
        std::printf("%8d %10.1f %14.1f\n", rows, ms, ms * 1000 / rows);
    }
    return 0;
}

// Declared here so main, defined before it, can call it.
int runBench(int argc, char **argv);

} // namespace

int main(int argc, char **argv) {
    // Off screen: nothing is shown, no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Any vc::Error thrown while building or exporting the report ends the program with its
    // message and exit code 1.
    try {
        return runBench(argc, argv);
    } catch (const vc::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
}

namespace {

int runBench(int argc, char **argv) {
    // The first argument picks a growth series by name. Otherwise it is the row count, and the
    // second argument is the output folder.
    if (argc > 1 && QByteArray(argv[1]) == "longword")
        return longWord();
    if (argc > 1 && QByteArray(argv[1]) == "manykeys")
        return manyKeys();
    // atoi turns a non-numeric first argument into 0, which gives a report with no rows.
    const int rows = argc > 1 ? atoi(argv[1]) : 10000;
    const QString dir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath();

    // The table name T_Olcu must match the data band's dataSet and the field references in the
    // cell texts.
    MemTable t(QStringLiteral("T_Olcu"), {{QStringLiteral("SIRANO"), FieldType::Integer},
                                          {QStringLiteral("BAZANO"), FieldType::String, 30},
                                          {QStringLiteral("BAZAOLCU"), FieldType::String, 50},
                                          {QStringLiteral("CAMGENISLIK"), FieldType::String, 30},
                                          {QStringLiteral("CAMYUKSEKLIK"), FieldType::String, 20}});
    t.setIndexField(QStringLiteral("SIRANO"));
    QElapsedTimer timer;
    timer.start();
    // For row i=1 this gives BAZANO "2.", BAZAOLCU "1001", CAMGENISLIK "701" and CAMYUKSEKLIK
    // "2390"; the modulo values repeat every 9, 700 and 90 rows.
    for (int i = 1; i <= rows; ++i) {
        t.append();
        t.setValue(QStringLiteral("SIRANO"), i);
        t.setValue(QStringLiteral("BAZANO"), QStringLiteral("%1.").arg(i % 9 + 1));
        t.setValue(QStringLiteral("BAZAOLCU"), QString::number(1000 + i % 700));
        t.setValue(QStringLiteral("CAMGENISLIK"), QString::number(700 + i % 90));
        t.setValue(QStringLiteral("CAMYUKSEKLIK"), QStringLiteral("2390"));
        t.post();
    }
    // restart returns the time since start and restarts the timer, so fill covers the table
    // filling only.
    const qint64 fill = timer.restart();

    ReportTemplate tpl;
    Page page = defaultPage(QStringLiteral("Page1"));
    page.landscape = true;
    page.marginLeft = page.marginTop = page.marginRight = page.marginBottom = 5;
    page.columns = 4;
    // Four columns of 71.75 take 287 units, which is 297 with the 5-unit left and right margins.
    page.columnWidth = 71.75;
    Band header;
    header.kind = BandKind::PageHeader;
    header.name = QStringLiteral("Header");
    header.height = 8;
    header.objects << cell(QStringLiteral("H"), 0, 200,
                           QStringLiteral("Sayfa [Page#] / [TotalPages#]"), true, HAlign::Left);
    Band data;
    data.name = QStringLiteral("Data");
    data.dataSet = QStringLiteral("T_Olcu");
    data.height = 5;
    // The four cells sit side by side inside one column: A 0–8, B 8–24, C 24–54 and D 54–71,
    // within the 71.75 column width.
    data.objects << cell(QStringLiteral("A"), 0, 8, QStringLiteral("[T_Olcu.\"BAZANO\"]"), false,
                         HAlign::Left);
    data.objects << cell(QStringLiteral("B"), 8, 16, QStringLiteral("[T_Olcu.\"BAZAOLCU\"]"), true,
                         HAlign::Center);
    // The glass cell has no text of its own; beforePrintText fills it with width x height when the
    // height is not empty. Here the height is always "2390", so row 1 prints "701 x 2390".
    ReportObject glass = cell(QStringLiteral("C"), 24, 30, QString(), true, HAlign::Center);
    glass.beforePrintText =
        QStringLiteral("IIF(T_Olcu.\"CAMYUKSEKLIK\" <> '', T_Olcu.\"CAMGENISLIK\" "
                       "+ ' x ' + T_Olcu.\"CAMYUKSEKLIK\", '')");
    data.objects << glass;
    data.objects << cell(QStringLiteral("D"), 54, 17, QStringLiteral("[T_Olcu.\"SIRANO\"]"), false,
                         HAlign::Right);
    page.bands << header << data;
    tpl.pages << page;

    Report report;
    report.setTemplate(tpl);
    // The report is given a pointer to t. t is declared earlier in this scope, so it is destroyed
    // after report.
    report.addDataSet(&t);
    // The timer is restarted just before prepare, so the template setup is not counted.
    timer.restart();
    report.prepare();
    const qint64 prepare = timer.restart();
    const QString pdf = QDir(dir).filePath(QStringLiteral("bench_reports.pdf"));
    const QString xlsx = QDir(dir).filePath(QStringLiteral("bench_reports.xlsx"));
    exportPdf(report.prepared(), pdf);
    // Each export is timed alone by restarting the timer after it; the printed sizes are read from
    // the written files.
    const qint64 pdfMs = timer.restart();
    exportXlsx(report.prepared(), xlsx);
    const qint64 xlsxMs = timer.restart();
    // The peak memory covers the whole process: filling, preparing and both exports.
    std::printf("rows %d, pages %lld\nfill %lld ms\nprepare %lld ms\npdf %lld ms (%lld bytes)\n"
                "xlsx %lld ms (%lld bytes)\npeak memory %ld kB\n",
                rows, static_cast<long long>(report.prepared().pages.size()),
                static_cast<long long>(fill), static_cast<long long>(prepare),
                static_cast<long long>(pdfMs), static_cast<long long>(QFile(pdf).size()),
                static_cast<long long>(xlsxMs), static_cast<long long>(QFile(xlsx).size()),
                peakKb());
    return 0;
}

} // namespace
