/*
 * Checks the engine's layout pass. Each test builds a ReportTemplate from the fixture's page, band
 * and memo helpers and binds in-memory data sets by name. It then calls Report::prepare and finds
 * printed texts in the PreparedDocument to compare their page index and rectangle in mm. Reports
 * are set up with setTemplate, then addDataSet, then prepare. prepare(true) starts a fresh
 * document, while prepare(false) appends a run to the existing one. The checks cover page and
 * column breaks, repeated headers and footers, subreports, stretching and cut memos, justified ink
 * on a rendered page, before-print expressions, warnings and template loading.
 */
#include "reports/engine/PageRenderer.h"
#include "reports/engine/Report.h"
#include "reports/engine/tests/LayoutFixture.h"

#include <QTest>

using namespace vc::reports;
using namespace vc::reports::test;

namespace {

// Tolerance in mm for positions built from sums of band heights and row steps.
constexpr double Eps = 1e-6;

// A4 portrait, 10 mm margins: header 10 mm, data 5 mm rows, footer 15 mm.
ReportTemplate listTemplate() {
    // The data band is bound to the data set named T and prints its field N. The header resolves
    // page number and total pages, the footer the page number alone.
    ReportTemplate r;
    Page p = defaultPage("Page1");
    p.bands << band(BandKind::PageHeader, "Header", 10,
                    {memo("H", 0, 0, 100, 10, "Başlık [Page#]/[TotalPages#]")});
    p.bands << band(BandKind::MasterData, "Data", 5, {memo("D", 5, 0, 30, 5, "[T.\"N\"]")}, "T");
    p.bands << band(BandKind::PageFooter, "Footer", 15, {memo("F", 0, 2, 50, 5, "Alt [Page]")});
    r.pages << p;
    return r;
}

} // namespace

class TstLayout : public QObject {
    Q_OBJECT
private slots:
    void pageBreakRepeatsHeaderAndFooterAtTheBottom() {
        // 101 rows whose N values the checks find as r1 to r101. At 50 per page they give 50, 50
        // and 1 rows.
        auto t = numbered("T", 101);
        Report r;
        r.setTemplate(listTemplate());
        r.addDataSet(t.get());
        r.prepare();
        const PreparedDocument &doc = r.prepared();
        // 297 - 10 - 10 (header) - 15 (footer) - 10 = 252 mm: 50 rows of 5 mm per page.
        QCOMPARE(doc.pages.size(), 3);
        for (int p = 0; p < 3; ++p) {
            const Found h = findText(doc, QStringLiteral("Başlık %1/3").arg(p + 1));
            QCOMPARE(h.page, p);
            QCOMPARE(h.rect.top(), 10.0);
            const Found f = findText(doc, QStringLiteral("Alt %1").arg(p + 1));
            QCOMPARE(f.page, p);
            // The footer band is pushed to the page bottom, and its memo sits 2 mm into it: 297 -
            // 10 - 15 + 2 = 274.
            QVERIFY(qAbs(f.rect.top() - (297 - 10 - 15 + 2)) < Eps);
            QCOMPARE(doc.pages[p].size, QSizeF(210, 297));
        }
        // Rows start below the header: left 10 margin + 5 memo offset = 15, top 10 margin + 10
        // header = 20.
        QCOMPARE(findText(doc, "r1").rect, QRectF(15, 20, 30, 5));
        QCOMPARE(findText(doc, "r50").page, 0);
        // r50 ends at 20 + 50 * 5 = 270, inside the footer top at 272. r51 would end at 275, so it
        // opens page 2 at the same y = 20.
        QVERIFY(qAbs(findText(doc, "r50").rect.top() - (20 + 49 * 5)) < Eps);
        QCOMPARE(findText(doc, "r51").page, 1);
        QCOMPARE(findText(doc, "r51").rect.top(), 20.0);
        QCOMPARE(findText(doc, "r101").page, 2);
        QCOMPARE(countTexts(doc.pages[1], "r"), 50);
    }

    void titleSeesTheFirstRowAndSummaryTheLast() {
        auto t = numbered("T", 3);
        t->last(); // wherever the cursor was left
        ReportTemplate tpl = listTemplate();
        tpl.pages[0].bands.prepend(
            band(BandKind::ReportTitle, "Title", 5, {memo("T", 0, 0, 50, 5, "ilk [T.\"N\"]")}));
        tpl.pages[0].bands << band(BandKind::ReportSummary, "Sum", 5,
                                   {memo("S", 0, 0, 50, 5, "son [T.\"N\"]")});
        Report r;
        r.setTemplate(tpl);
        r.addDataSet(t.get());
        r.prepare();
        // The title must print the first row even though the cursor was left on the last. The
        // summary must print the row reached after the data loop.
        QCOMPARE(findText(r.prepared(), "ilk r1").page, 0);
        QCOMPARE(findText(r.prepared(), "son r3").page, 0);
    }

    void columnsFillInNewspaperOrder() {
        auto t = numbered("T", 130);
        ReportTemplate tpl;
        Page p = defaultPage("Page1");
        p.landscape = true; // 297 x 210
        p.marginLeft = p.marginTop = p.marginRight = p.marginBottom = 5;
        p.columns = 4;
        // Four columns of 71.75 mm fill the 297 - 5 - 5 = 287 mm width exactly.
        p.columnWidth = 71.75;
        p.bands << band(BandKind::ReportTitle, "Title", 100, {memo("T1", 0, 0, 50, 5, "Başlık")});
        p.bands << band(BandKind::MasterData, "Data", 5, {memo("D", 0, 0, 20, 5, "[T.\"N\"]")},
                        "T");
        tpl.pages << p;
        Report r;
        r.setTemplate(tpl);
        r.addDataSet(t.get());
        r.prepare();
        const PreparedDocument &doc = r.prepared();
        // Page 1: rows from y = 105 to 205: 20 per column, 80 on the page.
        // Page 2: from y = 5: 40 per column.
        QCOMPARE(doc.pages.size(), 2);
        // The 100 mm title pushes page 1's first row to 5 + 100 = 105. A column fills top to
        // bottom before the next one starts, so r21 opens column 2 at the same y.
        QCOMPARE(findText(doc, "r1").rect.topLeft(), QPointF(5, 105));
        QCOMPARE(findText(doc, "r20").rect.topLeft(), QPointF(5, 200));
        QCOMPARE(findText(doc, "r21").rect.topLeft(), QPointF(5 + 71.75, 105));
        // r61 opens the fourth column. On page 2, r81 to r120 fill column 1 and r121 starts column
        // 2 at y = 5.
        QCOMPARE(findText(doc, "r61").rect.topLeft(), QPointF(5 + 3 * 71.75, 105));
        QCOMPARE(findText(doc, "r80").page, 0);
        const Found r81 = findText(doc, "r81");
        QCOMPARE(r81.page, 1);
        QCOMPARE(r81.rect.topLeft(), QPointF(5, 5));
        QCOMPARE(findText(doc, "r121").rect.topLeft(), QPointF(5 + 71.75, 5));
        // The title prints once, on the first page only.
        QVERIFY(findText(doc, "Başlık").page == 0 && countTexts(doc.pages[1], "Başlık") == 0);
        QVERIFY(doc.pages[0].landscape);
        QCOMPARE(doc.pages[0].size, QSizeF(297, 210));
    }

    void subReportPrintsAnotherPageInsideItsBox() {
        // T drives the main data band, and K drives the band of Page2, which prints only through
        // the subreport.
        auto olcu = numbered("T", 2);
        auto kasa = numbered("K", 5);
        ReportTemplate tpl;
        Page p1 = defaultPage("Page1");
        ReportObject sub;
        sub.kind = ObjectKind::SubReport;
        sub.name = "SubReport1";
        sub.left = 100;
        sub.top = 20;
        sub.width = 60;
        sub.height = 10;
        // subPage names the template page whose bands run inside this box.
        sub.subPage = "Page2";
        p1.bands << band(BandKind::ReportTitle, "Title", 30, {sub});
        p1.bands << band(BandKind::MasterData, "Data", 5, {memo("D", 0, 0, 20, 5, "[T.\"N\"]")},
                         "T");
        Page p2 = defaultPage("Page2");
        p2.bands << band(BandKind::MasterData, "Kasa", 6, {memo("K1", 2, 0, 20, 6, "k[K.\"I\"]")},
                         "K");
        tpl.pages << p1 << p2;
        Report r;
        r.setTemplate(tpl);
        r.addDataSet(olcu.get());
        r.addDataSet(kasa.get());
        r.prepare();
        const PreparedDocument &doc = r.prepared();
        QCOMPARE(doc.pages.size(), 1); // page 2 prints only inside the box
        for (int i = 1; i <= 5; ++i) {
            const Found k = findText(doc, QStringLiteral("k%1").arg(i));
            QCOMPARE(k.page, 0);
            // Subreport rows sit at the box position plus the memo offset: left 10 + 100 + 2 =
            // 112, top 10 + 20 = 30, then one row every 6 mm.
            QVERIFY(qAbs(k.rect.left() - 112) < Eps);
            QVERIFY(qAbs(k.rect.top() - (30 + (i - 1) * 6)) < Eps);
        }
        // Five rows of 6 mm need 30 mm from y = 20 in the title: the title grows to 50 mm.
        QVERIFY(qAbs(findText(doc, "r1").rect.top() - (10 + 50)) < Eps);
    }

    void appendedRunsMakeOneDocument() {
        auto t = numbered("T", 60);
        Report r;
        r.setTemplate(listTemplate());
        r.addDataSet(t.get());
        // prepare(true) clears the document, and the 60 rows take two pages (50 + 10).
        r.prepare(true);
        QCOMPARE(r.prepared().pages.size(), 2);
        t->first();
        // Renaming the first row marks where the second run begins.
        t->edit();
        t->setValue("N", "ikinci");
        t->post();
        // prepare(false) appends a second run of two pages, giving four pages in one document.
        r.prepare(false);
        const PreparedDocument &doc = r.prepared();
        QCOMPARE(doc.pages.size(), 4);
        QCOMPARE(findText(doc, "r1").page, 0);
        QCOMPARE(findText(doc, "ikinci").page, 2);
        QCOMPARE(findText(doc, "Alt 3").page, 2); // numbers run on
        // The page total covers both runs, so the last page of the appended run prints 4/4.
        QCOMPARE(findText(doc, "Başlık 4/4").page, 3);
        // A fresh prepare discards both runs, and the totals go back to 2.
        r.prepare(true);
        QCOMPARE(r.prepared().pages.size(), 2);
        QCOMPARE(findText(r.prepared(), "Başlık 1/2").page, 0);
    }

    // Justified text: every wrapped line but the last of its paragraph reaches the right edge.
    void justifiedLinesReachTheRightEdge() {
        ReportTemplate tpl;
        Page p = defaultPage("Page1");
        ReportObject o = memo("J", 0, 0, 60, 40,
                              "Bazalar ve camlar kesim listesine göre hazırlanır, açılar "
                              "atölyede kontrol edilir.\nSon satır");
        o.wordWrap = true;
        o.hAlign = HAlign::Justify;
        ReportObject left = o;
        left.name = "L";
        left.top = 50;
        left.hAlign = HAlign::Left;
        p.bands << band(BandKind::ReportTitle, "Title", 100, {o, left});
        tpl.pages << p;
        Report r;
        r.setTemplate(tpl);
        r.prepare();
        const PreparedPage &page = r.prepared().pages[0];
        // J lies at the band top, y = 10 with the margin, and L lies 50 mm lower, at y = 60. The
        // top thresholds in the two loops tell their primitives apart.
        const Primitive *j = nullptr;
        for (const Primitive &i : page.items)
            if (i.kind == Primitive::Kind::Text && i.rect.top() < 20)
                j = &i;
        // The first paragraph needs at least two lines and "Son satır" needs one, so it ends the
        // memo and the first paragraph ends on the second-to-last line.
        QVERIFY(j && j->lines.size() >= 3);
        QCOMPARE(j->wrapped.size(), j->lines.size());
        QVERIFY(j->wrapped.first());
        QVERIFY(!j->wrapped[j->lines.size() - 2]); // end of the first paragraph
        QVERIFY(!j->wrapped.last());
        QCOMPARE(j->lines.last(), QStringLiteral("Son satır"));

        // The first line's ink ends at the box's inner right edge when justified.
        const Primitive *l = nullptr;
        for (const Primitive &i : page.items)
            if (i.kind == Primitive::Kind::Text && i.rect.top() > 50)
                l = &i;
        QVERIFY(l);
        // At 300 dpi one mm is about 11.8 pixels, so the 0.5 mm tolerance is about six pixels.
        const double dpi = 300, px = dpi / 25.4;
        const QImage img = renderPage(page, dpi);
        // Right end of the ink of a primitive's first line, in mm from its box's left edge.
        const auto rightmostInk = [&](const Primitive &t) {
            const double top = t.rect.top() + t.style->paddingY;
            // Only the rows of the first line: from the top padding down one line height.
            const int y0 = qRound(top * px), y1 = qRound((top + t.style->lineHeight) * px);
            int right = -1;
            for (int y = y0; y < y1; ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (qGray(img.pixel(x, y)) < 128)
                        right = std::max(right, x);
            // Turns the pixel column back into mm relative to the box's left edge. This matches
            // inner, the 60 mm width minus the right padding.
            return right / px - t.rect.left();
        };
        const double inner = 60 - j->style->paddingX;
        QVERIFY2(qAbs(rightmostInk(*j) - inner) < 0.5,
                 qPrintable(QString::number(rightmostInk(*j))));
        // The left-aligned copy of the same line must stop at least 0.5 mm short, so the justified
        // match cannot come from a line that already filled the width.
        QVERIFY2(rightmostInk(*l) < inner - 0.5, qPrintable(QString::number(rightmostInk(*l))));
    }

    // The page total counts every run of the document, the first runs included, and they keep
    // printing the data they were prepared with.
    void pageTotalCountsEveryAppendedRun() {
        auto t = numbered("T", 60);
        Report r;
        r.setTemplate(listTemplate());
        r.addDataSet(t.get());
        r.prepare(true);
        // Two more runs of 60 rows, two pages each. Each run renames the first row before
        // preparing, so its start can be found.
        for (int run = 0; run < 2; ++run) {
            t->first();
            t->edit();
            t->setValue("N", QStringLiteral("run%1").arg(run + 2));
            t->post();
            r.prepare(false);
        }
        const PreparedDocument &doc = r.prepared();
        QCOMPARE(doc.pages.size(), 6);
        for (int p = 0; p < 6; ++p)
            QCOMPARE(findText(doc, QStringLiteral("Başlık %1/6").arg(p + 1)).page, p);
        // Earlier runs keep the data they were prepared with: r1 and r2 stay on page 0 after the
        // table is edited.
        QCOMPARE(findText(doc, "r1").page, 0);
        QCOMPARE(findText(doc, "run2").page, 2);
        QCOMPARE(findText(doc, "run3").page, 4);
        QCOMPARE(findText(doc, "r2").page, 0);
    }

    void stretchAndWordWrapGrowTheBand() {
        auto t = numbered("T", 2);
        ReportTemplate tpl;
        Page p = defaultPage("Page1");
        // For the row with I = 1 the expression yields ten words that must wrap in the 30 mm memo.
        // The other row gets a single short word.
        ReportObject long_ = memo("L", 0, 0, 30, 5,
                                  "[IIF(T.\"I\" = 1, 'bir iki üç dört beş altı "
                                  "yedi sekiz dokuz on', 'kısa')]");
        long_.wordWrap = true;
        long_.stretch = true;
        long_.frame.sides = FrameAll;
        p.bands << band(BandKind::MasterData, "Data", 5,
                        {long_, memo("N", 40, 0, 20, 5, "[T.\"N\"]")}, "T");
        tpl.pages << p;
        Report r;
        r.setTemplate(tpl);
        r.addDataSet(t.get());
        r.prepare();
        const PreparedDocument &doc = r.prepared();
        const Found first = findText(doc, "r1");
        // There is no header band, so the first row starts at the 10 mm top margin.
        QCOMPARE(first.rect.top(), 10.0);
        int lines = 0;
        for (const Primitive &item : doc.pages[0].items)
            if (item.kind == Primitive::Kind::Text && item.lines.first().startsWith("bir"))
                lines = item.lines.size();
        QVERIFY(lines >= 3);
        const double bottom = findText(doc, "r2").rect.top();
        // The band must grow with the wrapped text, and the test takes 3.5 mm per line as a lower
        // bound.
        QVERIFY2(bottom > 10 + lines * 3.5, qPrintable(QString::number(bottom)));
        // Row 2's long-text memo prints "kısa" in the same band, so it starts at the same y as r2.
        QVERIFY(qAbs(findText(doc, "kısa").rect.top() - bottom) < Eps);
    }

    void aMemoTallerThanThePageGoesOnInTheNextColumnsAndPages() {
        QStringList words;
        for (int i = 1; i <= 2000; ++i)
            words << QStringLiteral("w%1").arg(i);
        // Field A has size 0 and takes the long text. The checks below expect the long row to be
        // r2 and the last row r3.
        MemTable t("T", {{"N", FieldType::String, 20}, {"A", FieldType::String, 0}});
        for (const QString &text :
             {QStringLiteral("kısa"), words.join(u' '), QStringLiteral("son")}) {
            t.append();
            t.setValue("N", QStringLiteral("r%1").arg(t.recordCount() + 1));
            t.setValue("A", text);
            t.post();
        }
        ReportTemplate tpl;
        Page p = defaultPage("Page1");
        p.landscape = true; // 297 x 210
        p.marginLeft = p.marginTop = p.marginRight = p.marginBottom = 5;
        p.columns = 2;
        // The memo starts 25 mm into its column and is framed, so every cut piece needs a box of
        // its own size.
        ReportObject a = memo("A", 25, 0, 100, 5, "[T.\"A\"]");
        a.wordWrap = a.stretch = true;
        a.frame.sides = FrameAll;
        p.bands << band(BandKind::MasterData, "Data", 5, {memo("N", 0, 0, 20, 5, "[T.\"N\"]"), a},
                        "T");
        p.bands << band(BandKind::PageFooter, "Footer", 10, {memo("F", 0, 2, 50, 5, "Alt [Page]")});
        tpl.pages << p;
        Report r;
        r.setTemplate(tpl);
        r.addDataSet(&t);
        r.prepare();
        // Cutting the text must finish without any warning.
        QVERIFY2(r.warnings().isEmpty(), qPrintable(r.warnings().join('\n')));
        const PreparedDocument &doc = r.prepared();
        // Footer band top: 210 - 5 margin - 10 footer = 195.
        const double footerTop = 210 - 5 - 10;
        // The long text in pieces: column 1 and 2 of page 1, then page 2; every word once, in
        // order; each piece framed by a box of its own size; nothing below the footer.
        QStringList printed;
        QList<QPair<int, QRectF>> pieces;
        for (int pg = 0; pg < doc.pages.size(); ++pg)
            for (const Primitive &item : doc.pages[pg].items) {
                if (item.kind != Primitive::Kind::Text || !item.lines.first().startsWith("w"))
                    continue;
                // Rejoining each piece's lines and splitting on spaces makes the whole list
                // comparable with the source words. Any word dropped or repeated at a cut shows
                // up.
                printed += item.lines.join(u' ').split(u' ');
                pieces.append({pg, item.rect});
                bool framed = false;
                for (const Primitive &box : doc.pages[pg].items)
                    framed = framed || (box.kind == Primitive::Kind::Box && box.rect == item.rect);
                QVERIFY(framed);
            }
        QCOMPARE(printed, words);
        QVERIFY(doc.pages.size() >= 2);
        QVERIFY(pieces.size() >= 3);
        QCOMPARE(pieces[0].first, 0);
        QCOMPARE(pieces[0].second.left(), 5 + 25.0);
        QCOMPARE(pieces[1].first, 0);
        // Two columns split 287 mm into 143.5 mm each, and the second piece starts at the top of
        // column 2, y = 5.
        QCOMPARE(pieces[1].second.left(), 5 + 143.5 + 25);
        QCOMPARE(pieces[1].second.top(), 5.0);
        QCOMPARE(pieces[2].first, 1);
        for (const PreparedPage &page : doc.pages)
            for (const Primitive &item : page.items)
                if (!item.lines.value(0).startsWith("Alt"))
                    QVERIFY2(item.rect.bottom() <= footerTop + Eps,
                             qPrintable(QString::number(item.rect.bottom())));
        // The row's other memo prints once, beside the start of the text; the next row
        // follows the end of the text.
        QCOMPARE(findText(doc, "r2").rect.top(), pieces[0].second.top());
        const Found last = findText(doc, "r3");
        QCOMPARE(last.page, pieces.last().first);
        // The next row starts where the last piece ends.
        QVERIFY(qAbs(last.rect.top() - pieces.last().second.bottom()) < Eps);
        // The last page's footer carries that page's number.
        QCOMPARE(findText(doc, QStringLiteral("Alt %1").arg(doc.pages.size())).page,
                 int(doc.pages.size()) - 1);
    }

    void beforePrintRulesAndErrorsShowInTheOutput() {
        auto t = numbered("T", 3);
        ReportTemplate tpl;
        Page p = defaultPage("Page1");
        ReportObject cell = memo("Cam", 0, 0, 40, 5, "");
        // The before-print expression replaces the memo text on each row. Rows other than I = 2
        // print "N x I", and row 2 prints an empty text, so no r2 appears.
        cell.beforePrintText = "IIF(T.\"I\" <> 2, T.\"N\" + ' x ' + T.\"I\", '')";
        ReportObject hidden = memo("Hid", 50, 0, 20, 5, "görünür [T.\"I\"]");
        // This memo is visible only on the row with I = 3.
        hidden.beforePrintVisible = "T.\"I\" = 3";
        // The unknown field turns into an error text printed in place on each of the three rows,
        // instead of stopping the report.
        ReportObject broken = memo("Memo9", 80, 0, 60, 5, "x [T.\"YOK\"]");
        p.bands << band(BandKind::MasterData, "Data", 5, {cell, hidden, broken}, "T");
        // This band is bound to a data set that is never added. It must produce a warning naming
        // that data set without stopping preparation.
        p.bands << band(BandKind::MasterData, "Other", 5, {memo("O", 0, 0, 20, 5, "o")}, "Yok");
        tpl.pages << p;
        Report r;
        r.setTemplate(tpl);
        r.addDataSet(t.get());
        r.prepare();
        const PreparedDocument &doc = r.prepared();
        QCOMPARE(findText(doc, "r1 x 1").page, 0);
        QCOMPARE(findText(doc, "r3 x 3").page, 0);
        QCOMPARE(countTexts(doc.pages[0], "r2"), 0);
        QCOMPARE(countTexts(doc.pages[0], "görünür"), 1);
        QCOMPARE(findText(doc, "görünür 3").page, 0);
        QCOMPARE(countTexts(doc.pages[0], "x [HATA Memo9, konum 4: unknown field T.\"YOK\"]"), 3);
        QVERIFY(r.warnings().join(' ').contains("Yok"));
    }

    void oversizedBandsAndChildLoopsStillFinish() {
        auto t = numbered("T", 3);
        ReportTemplate tpl;
        Page p = defaultPage("Page1");
        // Header 200 mm plus child C1 200 mm already exceed one page, and C2 points back to C1.
        Band header = band(BandKind::PageHeader, "Header", 200, {memo("H", 0, 0, 20, 5, "baş")});
        header.childBand = "C1";
        Band c1 = band(BandKind::Child, "C1", 200, {memo("C", 0, 0, 20, 5, "çocuk")});
        c1.childBand = "C2";
        Band c2 = band(BandKind::Child, "C2", 5);
        c2.childBand = "C1"; // loop
        // A 400 mm data band is taller than any page, so each row gets a page of its own.
        Band data =
            band(BandKind::MasterData, "Data", 400, {memo("D", 0, 0, 20, 5, "[T.\"N\"]")}, "T");
        p.bands << header << c1 << c2 << data;
        tpl.pages << p;
        Report r;
        r.setTemplate(tpl);
        r.addDataSet(t.get());
        r.prepare();
        // The header chain fills page 1, then one oversized row per page.
        QCOMPARE(r.prepared().pages.size(), 4);
        QCOMPARE(findText(r.prepared(), "r1").page, 1);
        QCOMPARE(findText(r.prepared(), "r3").page, 3);
        // The header prints once on the last page, and the child loop adds no repeats.
        QCOMPARE(countTexts(r.prepared().pages[3], "baş"), 1);
        QVERIFY(r.warnings().join(' ').contains("loop"));
    }

    void loadReplacesTemplateAndVariables() {
        Report r;
        // Variable values are expressions, so a string value is written with its quotes.
        r.setVariable("Eski", "'1'");
        ReportTemplate tpl = listTemplate();
        tpl.variables = {{"Unvani", "''"}};
        r.setTemplate(tpl);
        // setTemplate replaces the variables with the template's, dropping those set before.
        QVERIFY(!r.variables().contains("Eski"));
        QVERIFY(r.variables().contains("Unvani"));
        try {
            r.loadFromFile("/nonexistent/OlcuRapor.fr3");
            QFAIL("a missing file was read");
        } catch (const vc::Error &e) {
            QVERIFY(e.text().contains("OlcuRapor.fr3"));
        }
        // A failed load throws with the file name and leaves an empty template, not the previous
        // one.
        QVERIFY(r.reportTemplate().pages.isEmpty());
        r.loadFromFile("/nonexistent/OlcuRapor.fr3", &tpl); // built-in layout
        // Given a fallback, the missing file loads that layout instead of throwing, and fileName
        // still records the missing path.
        QCOMPARE(r.reportTemplate().pages.size(), 1);
        QCOMPARE(r.fileName(), QStringLiteral("/nonexistent/OlcuRapor.fr3"));
    }
};

QTEST_MAIN(TstLayout)
#include "tst_layout.moc"
