/*
 * Exercises the preview window and printing on one four-page document. The document has three
 * portrait pages from a 120-row data band, then a landscape page appended by a second prepare run.
 * The navigation slot drives zoom, paging and a case-insensitive text search that wraps round the
 * document. The export slot replaces the file dialog through the askFileName hook and reads the
 * result back with pdfinfo. The print slot renders to a PDF printer and checks that each page
 * keeps its own orientation.
 */
#include "reports/engine/PreviewWindow.h"
#include "reports/engine/Report.h"
#include "reports/engine/tests/LayoutFixture.h"

#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace vc::reports;
using namespace vc::reports::test;

namespace {

PreparedDocument threePages() {
    // Static, so the table outlives each Report that was given its pointer, and every call shares
    // it.
    static auto t = numbered("T", 120);
    ReportTemplate tpl;
    Page p = defaultPage("Page1");
    p.bands << band(BandKind::MasterData, "Data", 5, {memo("D", 0, 0, 30, 5, "satır [T.\"N\"]")},
                    "T");
    tpl.pages << p;
    Report r;
    r.setTemplate(tpl);
    r.addDataSet(t.get());
    r.prepare();
    ReportTemplate wide;
    Page l = defaultPage("Page1");
    l.landscape = true;
    l.bands << band(BandKind::ReportTitle, "T", 10, {memo("X", 0, 0, 60, 5, "yatay sayfa")});
    wide.pages << l;
    r.setTemplate(wide);
    // false keeps the pages of the first run and appends the landscape page as the fourth.
    r.prepare(false);
    return r.prepared();
}

QString pdfinfo(const QString &file) {
    QProcess p;
    // Asks for the sizes of up to nine pages. A failing run gives empty or partial output, which
    // the callers' contains checks then reject.
    p.start("pdfinfo", {"-f", "1", "-l", "9", file});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TstPreview : public QObject {
    Q_OBJECT
private slots:
    void navigationZoomAndFind() {
        const PreparedDocument doc = threePages();
        QCOMPARE(doc.pages.size(), 4);
        PreviewWindow w(doc);
        w.resize(900, 700);
        w.show();
        QVERIFY(w.isModal());
        QCOMPARE(w.zoom(), 1.0);
        QCOMPARE(w.currentPage(), 0);
        // Fitting a whole page into 900 x 700 must shrink below 100 %. Fitting only the width must
        // then give a larger zoom than that.
        w.fitPage();
        QVERIFY(w.zoom() < 1.0);
        const double page = w.zoom();
        w.fitWidth();
        QVERIFY(w.zoom() > page);
        // A page number past the end lands on the last page, index 3.
        w.goToPage(99);
        QCOMPARE(w.currentPage(), 3);
        w.previousPage();
        QCOMPARE(w.currentPage(), 2);
        w.goToPage(0);
        QVERIFY(w.findNext("SATIR r57")); // case-insensitive, on the second page
        QCOMPARE(w.currentPage(), 1);
        QVERIFY(!w.foundRect().isNull());
        QVERIFY(w.findNext("yatay"));
        QCOMPARE(w.currentPage(), 3);
        // The search starts from page 3, the landscape page, wraps to the start and finds the row
        // on page 0.
        QVERIFY(w.findNext("satır r1")); // round the document: r1 again
        QCOMPARE(w.currentPage(), 0);
        QVERIFY(!w.findNext("yok böyle"));
    }

    void exportsAskForTheFileAndOverwrite() {
        const PreparedDocument doc = threePages();
        PreviewWindow w(doc);
        QTemporaryDir dir;
        QString asked;
        // Replaces the save dialog. The filter decides the extension, and the last filter asked
        // for is kept for the check below.
        w.askFileName = [&](const QString &, const QString &filter) {
            asked = filter;
            return dir.filePath(filter.contains("pdf") ? "a.pdf" : "a.xlsx");
        };
        QVERIFY(w.exportToPdf());
        QVERIFY(asked.contains("pdf"));
        QVERIFY(w.exportToPdf()); // no overwrite prompt
        // pdfinfo pads its labels to a fixed column, hence the run of spaces before the count.
        QVERIFY(pdfinfo(dir.filePath("a.pdf")).contains("Pages:           4"));
        QVERIFY(w.exportToSpreadsheet());
        QVERIFY(QFileInfo(dir.filePath("a.xlsx")).size() > 0);
        // An empty name counts as a cancelled dialog, so the export reports false.
        w.askFileName = [](const QString &, const QString &) { return QString(); };
        QVERIFY(!w.exportToPdf()); // cancelled
    }

    void printingKeepsEachPageOrientation() {
        const PreparedDocument doc = threePages();
        QTemporaryDir dir;
        // Sends the printed pages into a PDF file so that pdfinfo can measure each page's size.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("print.pdf"));
        QVERIFY(printDocument(doc, printer));
        const QString info = pdfinfo(dir.filePath("print.pdf"));
        QVERIFY2(info.contains(QRegularExpression(R"(Page\s+1 size:\s+595[.\d]* x 84[12])")),
                 qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(R"(Page\s+4 size:\s+84[12][.\d]* x 595)")),
                 qPrintable(info));
    }
};

QTEST_MAIN(TstPreview)
#include "tst_preview.moc"
