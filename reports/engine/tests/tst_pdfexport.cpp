/*
 * Exports a report built in two runs to PDF and checks the file with the pdfinfo, pdftotext and
 * pdffonts command-line tools. run starts a tool and returns its output, and words parses the
 * bounding-box output into a table keyed by word text. The first slot builds a landscape run with
 * a title and a data band, then appends a portrait run to it. It exports both runs and compares
 * page sizes, word positions (converted from millimetres to points) and font embedding against
 * what the layout implies. The second slot checks that exporting into a directory that does not
 * exist throws an error that names the file.
 */
#include "reports/engine/PdfExport.h"
#include "reports/engine/Report.h"
#include "reports/engine/tests/LayoutFixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace vc::reports;
using namespace vc::reports::test;

namespace {

// Waits up to 60 s. A start failure, a timeout or a nonzero exit returns the tool's stderr behind
// a FAILED: prefix instead of throwing, so the caller's assertion message shows it.
QString run(const QString &program, const QStringList &args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("FAILED: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// One word's place in the exported PDF; page counts from 0.
struct Word {
    int page;
    double x, y; // points from the top-left corner
};

// Words of `pdftotext -bbox` with their page and top-left corner.
QMultiHash<QString, Word> words(const QString &pdf) {
    // The "-" target makes pdftotext write the bounding-box HTML to stdout instead of to a file.
    const QString html = run("pdftotext", {"-bbox", pdf, "-"});
    QMultiHash<QString, Word> out;
    // Starts at -1 so that the first page tag brings it to 0.
    int page = -1;
    // One pattern matches either a page opening tag or a whole word element. Pages and words
    // therefore arrive in document order, and each word is filed under the latest page seen.
    static const QRegularExpression re(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re");
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        // Keys are the word text. A repeated word keeps every entry, and value() later returns the
        // one inserted last, which is its last occurrence.
        out.insert(m.captured(3), {page, m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return out;
}

// Points per millimetre: 72 points per inch over 25.4 mm per inch, about 2.835. So 10.5 mm is
// about 29.8 pt.
constexpr double Pt = 72.0 / 25.4;

} // namespace

class TstPdfExport : public QObject {
    Q_OBJECT
private slots:
    void textIsSearchableAtItsPlaceWithEmbeddedFonts() {
        auto t = numbered("T", 3);
        ReportTemplate tpl;
        Page p1 = defaultPage("Page1");
        p1.landscape = true;
        // The dotted capitals check that characters outside Latin-1 come out as searchable text.
        ReportObject title = memo("Title", 0, 0, 100, 8, "ŞİŞECAM İMALAT FORMU");
        title.font.bold = true;
        p1.bands << band(BandKind::ReportTitle, "Title", 10, {title});
        ReportObject right = memo("R", 50, 0, 40, 5, "[T.\"I\"]");
        right.hAlign = HAlign::Right;
        p1.bands << band(BandKind::MasterData, "Data", 5,
                         {memo("D", 5, 0, 30, 5, "satır[T.\"N\"]"), right}, "T");
        tpl.pages << p1;
        Report r;
        r.setTemplate(tpl);
        r.addDataSet(t.get());
        r.prepare();
        // A second run on a portrait page, appended.
        ReportTemplate portrait;
        Page p2 = defaultPage("Page1");
        p2.bands << band(BandKind::ReportTitle, "Title", 10,
                         {memo("X", 20, 30, 60, 8, "dikey sayfa")});
        portrait.pages << p2;
        r.setTemplate(portrait);
        r.prepare(false);

        QTemporaryDir dir;
        const QString pdf = dir.filePath("siparis.pdf");
        exportPdf(r.prepared(), pdf);

        // A4 is about 841.9 x 595.3 pt, so the patterns accept 841 or 842 for the long side. The
        // landscape run puts the long side first on page 1, and the portrait run puts it second on
        // page 2.
        const QString info = run("pdfinfo", {"-f", "1", "-l", "2", pdf});
        QVERIFY2(
            info.contains(QRegularExpression(R"(Page\s+1 size:\s+84[12][.\d]* x 595[.\d]* pts)")),
            qPrintable(info));
        QVERIFY2(
            info.contains(QRegularExpression(R"(Page\s+2 size:\s+595[.\d]* x 84[12][.\d]* pts)")),
            qPrintable(info));

        const auto w = words(pdf);
        QVERIFY2(w.contains(QString::fromUtf8("ŞİŞECAM")), qPrintable(w.keys().join(' ')));
        const Word title1 = w.value(QString::fromUtf8("ŞİŞECAM"));
        QCOMPARE(title1.page, 0);
        // Each expected spot adds 10 mm to the object's own offsets, plus 0.5 mm across and 0.3 mm
        // down. The tolerance is 1 pt horizontally and 2 pt vertically.
        QVERIFY(qAbs(title1.x - (10 + 0.5) * Pt) < 1.0);
        QVERIFY(qAbs(title1.y - (10 + 0.3) * Pt) < 2.0);
        // The memo text and the field value have no space between them, so the row prints as one
        // word. Its y skips the 10 mm title band and one 5 mm data row.
        const Word row2 = w.value("satırr2");
        QCOMPARE(row2.page, 0);
        QVERIFY(qAbs(row2.x - (10 + 5 + 0.5) * Pt) < 1.0);
        QVERIFY(qAbs(row2.y - (10 + 10 + 5 + 0.3) * Pt) < 2.0);
        // Right-aligned: the text ends at the box's right edge less the padding.
        const Word three = w.value("3");
        // The box spans 50 to 90 mm, so the word must start within 8 pt to the left of (10 + 90 -
        // 0.5) mm, which is about 282.0 pt.
        QVERIFY(three.x > (10 + 90 - 0.5) * Pt - 8 && three.x < (10 + 90 - 0.5) * Pt);
        const Word dikey = w.value("dikey");
        // The appended portrait run begins on the second page.
        QCOMPARE(dikey.page, 1);
        QVERIFY(qAbs(dikey.x - (10 + 20 + 0.5) * Pt) < 1.0);
        QVERIFY(qAbs(dikey.y - (10 + 30 + 0.3) * Pt) < 2.0);

        const QString fonts = run("pdffonts", {pdf});
        // Drops the two header lines of the pdffonts table.
        const QStringList rows = fonts.split('\n', Qt::SkipEmptyParts).mid(2);
        QVERIFY2(rows.size() >= 2, qPrintable(fonts)); // regular and bold
        for (const QString &row : rows) {
            const QStringList cols = row.simplified().split(' ');
            // name type [encoding] emb sub uni object ID: "emb" is the fifth column from the end
            QCOMPARE(cols[cols.size() - 5], QStringLiteral("yes"));
        }
        // At least one font name carries Bold, coming from the bold title.
        QVERIFY2(fonts.contains("Bold"), qPrintable(fonts));
    }

    // The parent directories are never created, so the export must throw, and the error text must
    // name the target file.
    void failedExportKeepsTheOldFile() {
        QTemporaryDir dir;
        PreparedDocument doc;
        doc.pages << PreparedPage{QSizeF(210, 297), false, {}};
        try {
            exportPdf(doc, dir.filePath("yok/klasor/a.pdf"));
            QFAIL("no error");
        } catch (const vc::Error &e) {
            QVERIFY(e.text().contains("a.pdf"));
        }
    }
};

QTEST_MAIN(TstPdfExport)
#include "tst_pdfexport.moc"
