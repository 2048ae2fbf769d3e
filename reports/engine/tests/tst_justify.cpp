// Justified text: lines broken to fit are stretched to the box width, the last line of every
// paragraph stays on the left, the flags follow a memo cut across two pages, and the designer
// offers and keeps the alignment.
#include "reports/engine/DesignerWindow.h"
#include "reports/engine/PageRenderer.h"
#include "reports/engine/PdfExport.h"
#include "reports/engine/Report.h"
#include "reports/engine/TextMetrics.h"
#include "reports/engine/XlsxExport.h"
#include "reports/engine/tests/LayoutFixture.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace vc::reports;
using namespace vc::reports::test;

namespace {

// Two paragraphs split by the newline. At the width 58 passed to breakLines, the first wraps into
// several lines. The second fits on one line, so it must come out as the last line with its flag
// false.
const QString Text = QStringLiteral("Camlar temperli olacak ve kenarları rodajlı teslim edilecek; "
                                    "delikli camların resmi listededir.\nİkinci paragraf kısa.");

// A report of one justified (or left-aligned) memo 60 mm wide in the title band.
PreparedDocument prepared(HAlign align, double bandHeight = 40, bool stretch = false) {
    // The memo sits at the band's top-left corner, 60 mm wide and 30 mm tall. Every caller here
    // keeps the default band height and stretch.
    ReportTemplate t;
    Page p = defaultPage("Page1");
    ReportObject o = memo("Memo1", 0, 0, 60, 30, Text);
    o.wordWrap = true;
    o.hAlign = align;
    o.stretch = stretch;
    p.bands << band(BandKind::ReportTitle, "ReportTitle1", bandHeight, {o});
    t.pages << p;
    Report r;
    r.setTemplate(t);
    r.prepare();
    // Returned by value, so the document outlives the local Report that prepared it.
    return r.prepared();
}

// Returns the first text primitive of the page. qFatal aborts the whole test run if there is none.
// The reference points into doc, so doc must outlive it.
const Primitive &textOf(const PreparedDocument &doc, int page = 0) {
    for (const Primitive &p : doc.pages[page].items)
        if (p.kind == Primitive::Kind::Text)
            return p;
    qFatal("no text");
}

// Rightmost dark column (pixels) in the rows of text line `line` of the memo.
int rightEdge(const QImage &img, const Primitive &item, int line, double px) {
    const PrimitiveStyle &s = *item.style;
    // Line `line` starts paddingY plus line * lineHeight mm below the box top, and px turns mm
    // into pixels. The one-pixel inset at each end keeps ink of the lines above and below out of
    // the scan.
    const int y0 = int((item.rect.top() + s.paddingY + line * s.lineHeight) * px) + 1;
    const int y1 = int((item.rect.top() + s.paddingY + (line + 1) * s.lineHeight) * px) - 1;
    int right = -1;
    // Every column of the image is scanned, so the result only means something while nothing else
    // is drawn in these rows. It stays -1 if no pixel is darker than mid-grey.
    for (int y = y0; y <= y1; ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                right = std::max(right, x);
    return right;
}

} // namespace

class TstJustify : public QObject {
    Q_OBJECT
private slots:
    void flagsMarkBrokenLines() {
        FontSpec f;
        TextMetrics m(f);
        QVector<bool> wrapped;
        // wrapped receives one flag per output line. The flag is true where the line was broken to
        // fit rather than ending its paragraph.
        const QStringList lines = m.breakLines(Text, 58, true, &wrapped);
        QCOMPARE(wrapped.size(), lines.size());
        QVERIFY(lines.size() >= 4);
        QCOMPARE(lines.last(), QStringLiteral("İkinci paragraf kısa."));
        QCOMPARE(wrapped.last(), false);       // end of the second paragraph
        for (int i = 0; i < lines.size(); ++i) // each paragraph's last line is not broken
            QCOMPARE(wrapped[i],
                     !lines[i].endsWith(QStringLiteral("listededir.")) && i != lines.size() - 1);
        // Without wrapping every line ends its paragraph.
        m.breakLines(Text, 58, false, &wrapped);
        // Without word wrap each paragraph is one line, so the result is exactly two false flags.
        // The equality holds only if breakLines replaces the vector's earlier contents.
        QCOMPARE(wrapped, QVector<bool>({false, false}));
    }

    void brokenLinesReachTheRightEdge() {
        // Pixels per mm at 200 dpi: 200 / 25.4 ≈ 7.87.
        const double px = 200 / 25.4;
        const PreparedDocument justified = prepared(HAlign::Justify);
        const PreparedDocument left = prepared(HAlign::Left);
        const Primitive &j = textOf(justified);
        QCOMPARE(j.lines, textOf(left).lines); // the same breaks
        const QImage ji = renderPage(justified.pages[0], 200);
        const QImage li = renderPage(left.pages[0], 200);
        // Inner right edge of the box in pixels. The left rendering is measured with the justified
        // primitive's geometry, which is valid because both have the same breaks and box.
        const int boxRight = int((j.rect.right() - j.style->paddingX) * px);
        int stretched = 0;
        for (int i = 0; i < j.lines.size(); ++i) {
            const int jr = rightEdge(ji, j, i, px), lr = rightEdge(li, j, i, px);
            // Only a broken line containing a space has gaps to widen. A single word, or a
            // paragraph's last line, must end exactly where the left-aligned rendering ends.
            if (j.wrapped[i] && j.lines[i].contains(u' ')) {
                // Three pixels at 200 dpi is about 0.38 mm of slack for glyph edges and rounding.
                QVERIFY2(
                    qAbs(jr - boxRight) <= 3,
                    qPrintable(QStringLiteral("line %1: %2 vs %3").arg(i).arg(jr).arg(boxRight)));
                QVERIFY(jr > lr);
                ++stretched;
            } else {
                QCOMPARE(jr, lr); // a paragraph's last line stays on the left
            }
        }
        // At least two stretched lines keep the loop from passing with nothing checked.
        QVERIFY(stretched >= 2);
    }

    void cutAcrossPagesKeepsTheFlags() {
        // A stretching memo in a band taller than the page is cut; each part keeps its flags.
        QString longText;
        // 120 words in a 40 mm column cannot fit on a 60 mm page, so the stretching memo has to be
        // cut.
        for (int i = 0; i < 120; ++i)
            longText += QStringLiteral("kelime%1 ").arg(i);
        ReportTemplate t;
        Page p = defaultPage("Page1");
        p.paperHeight = 60;
        ReportObject o = memo("Memo1", 0, 0, 40, 5, longText.trimmed());
        o.wordWrap = true;
        o.stretch = true;
        o.hAlign = HAlign::Justify;
        p.bands << band(BandKind::ReportTitle, "ReportTitle1", 5, {o});
        t.pages << p;
        Report r;
        r.setTemplate(t);
        r.prepare();
        QVERIFY(r.prepared().pages.size() >= 2);
        int lines = 0;
        for (int page = 0; page < r.prepared().pages.size(); ++page)
            for (const Primitive &item : r.prepared().pages[page].items)
                if (item.kind == Primitive::Kind::Text) {
                    // Each cut piece carries its own flag vector, one entry per line it prints.
                    QCOMPARE(item.wrapped.size(), item.lines.size());
                    lines += int(item.lines.size());
                }
        QVERIFY(lines > 10);
        const Primitive &last = textOf(r.prepared(), int(r.prepared().pages.size()) - 1);
        // The text is one paragraph, so only the final line of the final piece may be unbroken.
        QCOMPARE(last.wrapped.last(), false);
    }

    void exportsKeepTheWords() {
        QTemporaryDir dir;
        const PreparedDocument doc = prepared(HAlign::Justify);
        exportPdf(doc, dir.filePath("j.pdf"));
        exportXlsx(doc, dir.filePath("j.xlsx"));
        QVERIFY(QFileInfo(dir.filePath("j.xlsx")).size() > 0);
        QProcess pdftotext;
        // Needs pdftotext on the PATH. If it is missing or runs past 30 s, waitForFinished returns
        // false and the test fails. The "-" argument sends the text to stdout.
        pdftotext.start("pdftotext", {dir.filePath("j.pdf"), "-"});
        QVERIFY(pdftotext.waitForFinished(30000));
        // simplified() collapses wide justified gaps and line breaks to single spaces, so the
        // phrases are found whatever spacing the extracted text has.
        const QString words = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
        QVERIFY2(words.contains(QStringLiteral("Camlar temperli olacak")), qPrintable(words));
        QVERIFY(words.contains(QStringLiteral("İkinci paragraf kısa.")));
    }

    void designerKeepsAndOffersJustify() {
        QTemporaryDir dir;
        Report report;
        ReportTemplate t;
        Page p = defaultPage("Page1");
        ReportObject a = memo("Memo1", 0, 0, 60, 20, Text), b = memo("Memo2", 0, 20, 60, 20, Text);
        a.hAlign = HAlign::Justify;
        p.bands << band(BandKind::ReportTitle, "ReportTitle1", 40, {a, b});
        t.pages << p;
        report.setTemplate(t);
        // Saved before the designer opens, so the file exists for w.save() and for the final
        // reload. Memo2 reads back justified only if the save wrote the designer's changes to this
        // file.
        report.saveToFile(dir.filePath("t.fr3"));
        DesignerWindow w(report);
        auto *align = w.findChild<QComboBox *>("alignBox");
        QVERIFY(align);
        // Editing the text of a justified memo leaves it justified.
        w.selectObject("Memo1");
        // "İki Yana" is the text the alignment box shows for HAlign::Justify, as the justified
        // Memo1 shows here.
        QCOMPARE(align->currentText(), QStringLiteral("İki Yana"));
        // Changing the text through the designer's editor must not reset the selected memo's
        // alignment.
        w.findChild<QPlainTextEdit *>("textEdit")->setPlainText(Text + " Son.");
        QCOMPARE(w.workingTemplate().findObject("Memo1")->hAlign, HAlign::Justify);
        // A left memo can be made justified.
        w.selectObject("Memo2");
        // findText gives the index of that label, and setting it applies the alignment to the
        // selected Memo2.
        align->setCurrentIndex(align->findText(QStringLiteral("İki Yana")));
        QVERIFY(w.save());
        report.loadFromFile(dir.filePath("t.fr3"));
        QCOMPARE(report.findObject("Memo1")->hAlign, HAlign::Justify);
        QCOMPARE(report.findObject("Memo2")->hAlign, HAlign::Justify);
    }
};

// QTEST_MAIN creates a full application object, which the designer widgets and page rendering
// need.
QTEST_MAIN(TstJustify)
#include "tst_justify.moc"
