// The order layout that ships inside the program: what it prints where, its four columns,
// appended runs, and a template file written from it reads back the same.
#include "reports/engine/Report.h"
#include "reports/engine/TemplateFile.h"
#include "reports/engine/tests/LayoutFixture.h"
#include "reports/order/SiparisDuzeni.h"

#include <QTest>

using namespace vc::reports;
using namespace vc::reports::test;
using vc::reports::order::siparisDuzeni;

namespace {

// Tolerance in millimetres for the qAbs comparisons, used where positions are sums of fractional
// offsets such as 215.25 + 15.
constexpr double Eps = 1e-6;

// Builds T_Olcu with the eleven fields, in the order and with the SIRANO index that the other test
// checks for T_OlcuOlustur; only SIRANO is an integer, so widths and cut angles are printed as
// stored text.
std::unique_ptr<MemTable> olcuTable() {
    auto t = std::make_unique<MemTable>("T_Olcu",
                                        QList<FieldDef>{{"SERIADI", FieldType::String, 100},
                                                        {"BAZANO", FieldType::String, 30},
                                                        {"SOLACI", FieldType::String, 5},
                                                        {"SOLKAPAK", FieldType::String, 50},
                                                        {"BAZAOLCU", FieldType::String, 50},
                                                        {"SAGKAPAK", FieldType::String, 30},
                                                        {"SAGACI", FieldType::String, 20},
                                                        {"CAMGENISLIK", FieldType::String, 30},
                                                        {"CAMYUKSEKLIK", FieldType::String, 20},
                                                        {"SIRANO", FieldType::Integer},
                                                        {"KASANO", FieldType::String, 20}});
    // With the index on SIRANO the rows come out in SIRANO order, not insertion order; the first
    // test appends row 2 before row 1 and still expects the header row first.
    t->setIndexField("SIRANO");
    return t;
}

// Appends and posts one row. The width arguments default to empty strings, which is how a facade
// header row such as "1. Cephe" gets no base or glass text.
void olcuRow(MemTable &t, int sirano, const QString &bazano, const QString &baza = {},
             const QString &cam = {}, const QString &yukseklik = {}) {
    t.append();
    t.setValue("SIRANO", sirano);
    t.setValue("SERIADI", "PRO 2000");
    t.setValue("BAZANO", bazano);
    t.setValue("BAZAOLCU", baza);
    t.setValue("CAMGENISLIK", cam);
    t.setValue("CAMYUKSEKLIK", yukseklik);
    t.post();
}

// Rows are numbered from 1 and UZUNLUK is 3000 + i, so row 1 prints "3001" and row 2 "3002"; the
// first test finds each frame row in the sub-report by that text.
std::unique_ptr<MemTable> kasaTable(int rows) {
    auto t =
        std::make_unique<MemTable>("T_KasaOlcu", QList<FieldDef>{{"SIRANO", FieldType::Integer},
                                                                 {"SOLACI", FieldType::Integer},
                                                                 {"UZUNLUK", FieldType::Integer},
                                                                 {"SAGACI", FieldType::Integer}});
    t->setIndexField("SIRANO");
    for (int i = 1; i <= rows; ++i) {
        t->append();
        t->setValue("SIRANO", i);
        t->setValue("SOLACI", 45);
        t->setValue("UZUNLUK", 3000 + i);
        t->setValue("SAGACI", 0);
        t->post();
    }
    return t;
}

// Wraps a fixed map as a one-row data set: the field names are the map keys and each lookup reads
// the copy the lambda captured, so no table has to back it.
CurrentRowDataSet row(const QString &name, const QVariantMap &values) {
    return CurrentRowDataSet(name, values.keys(), [values](const QString &f) { return values[f]; });
}

// Returns the first image whose left, top, width and height all lie within Eps of `rect`, or
// nullptr when none does.
const Primitive *findImage(const PreparedPage &page, const QRectF &rect) {
    for (const Primitive &p : page.items)
        if (p.kind == Primitive::Kind::Image && qAbs(p.rect.left() - rect.left()) < Eps &&
            qAbs(p.rect.top() - rect.top()) < Eps && qAbs(p.rect.width() - rect.width()) < Eps &&
            qAbs(p.rect.height() - rect.height()) < Eps)
            return &p;
    return nullptr;
}

// Counts image primitives on every page, so that hidden or empty picture objects can be shown to
// produce nothing.
int imageCount(const PreparedDocument &doc) {
    int n = 0;
    for (const PreparedPage &p : doc.pages)
        for (const Primitive &i : p.items)
            n += i.kind == Primitive::Kind::Image;
    return n;
}

} // namespace

class TstSiparisDuzeni : public QObject {
    Q_OBJECT
private slots:
    void orderLayoutPrintsAsShipped() {
        auto olcu = olcuTable();
        olcuRow(*olcu, 2, "1.", "1510", "780", "2390");
        olcuRow(*olcu, 1, "1. Cephe");
        auto kasa = kasaTable(2);
        auto cari = row("T_Cari", {{"UNVAN", "Ali'nin Evi"}, {"ADRES", "Atatürk Cad. 5"}});
        auto balkon = row("T_Balkon", {{"ACIKLAMA", "Balkon"},
                                       {"TEKLIFTARIHI", QDate(2026, 3, 4)},
                                       {"MONTAJTARIHI", QDate()}});
        auto cephe = row("T_Cephe", {{"CAMCINSI", "Füme"},
                                     {"SISTEM", ""},
                                     {"AKSESUAR", ""},
                                     {"TEKERLEK", ""},
                                     {"KULP", "(HOROZ KULP)"}});
        Report r;
        r.setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        const ReportTemplate builtIn = siparisDuzeni();
        // The path does not exist, so loadFromFile falls back to the built-in layout passed as the
        // second argument.
        r.loadFromFile("/nonexistent/OlcuRapor.fr3", &builtIn);
        for (DataSet *d :
             std::initializer_list<DataSet *>{olcu.get(), kasa.get(), &cari, &balkon, &cephe})
            r.addDataSet(d);
        QImage drawing(600, 80, QImage::Format_RGB32);
        drawing.fill(Qt::green);
        // Both picture slots accept the drawing, while "Memo1" is refused as a picture target.
        QVERIFY(r.setPicture("Picture2", drawing));
        QVERIFY(r.setPicture("Picture3", drawing));
        QVERIFY(!r.setPicture("Memo1", drawing));
        // SistemM2 is an expression in quotes and prints as the bare text 14,563. YanDikme is set
        // with a CRLF, and the printed text checked below shows it as a single "\n".
        r.setVariable("SistemM2", "'14,563'");
        r.setVariable("YanDikme", "2450mm\r\n3 Adet");
        r.prepare();
        // The warnings are joined into the failure message, so a broken expression or field names
        // itself.
        QVERIFY2(r.warnings().isEmpty(), qPrintable(r.warnings().join('\n')));
        const PreparedDocument &doc = r.prepared();
        QCOMPARE(doc.pages.size(), 1);
        // Landscape A4 in millimetres.
        QCOMPARE(doc.pages[0].size, QSizeF(297, 210));

        QCOMPARE(findText(doc, QString::fromUtf8("PRO 2000 İMALAT FORMU")).rect,
                 QRectF(5, 5, 207, 7));
        QCOMPARE(findText(doc, "Ali'nin Evi").page, 0);
        QCOMPARE(findText(doc, "4.03.2026").page, 0);
        QCOMPARE(findText(doc, "14,563").page, 0);
        QVERIFY(findImage(doc.pages[0], QRectF(5.5, 55, 286, 37)));
        QCOMPARE(imageCount(doc), 1); // Picture3 stays hidden, Picture1 is empty

        // Data: in the first column below the title, which the two frame rows (from 93 mm,
        // 6 mm each) stretch from 99 to 105 mm; header row first (SIRANO order).
        QCOMPARE(findText(doc, "1. Cephe").rect.topLeft(), QPointF(5, 110));
        // Rows are 5 mm high: the header row sits at 110 and the first panel row at 115.
        QCOMPARE(findText(doc, "1.").rect.topLeft(), QPointF(5, 115));
        // The glass cell is the third cell, 46 mm into the column and 17.75 mm wide. It joins
        // CAMGENISLIK and CAMYUKSEKLIK as "width x height".
        QCOMPARE(findText(doc, "780 x 2390").rect, QRectF(5 + 46, 115, 17.75, 5));
        QCOMPARE(findText(doc, "1510").rect.left(), 5 + 24.0);
        // The header row has no glass cell text.
        int glassCells = 0;
        // Counts text at the glass cell's left edge and width from the first data row down. Only
        // the panel row should match, because the header row's empty widths leave that cell blank.
        for (const Primitive &p : doc.pages[0].items)
            glassCells += p.kind == Primitive::Kind::Text && qAbs(p.rect.left() - 51) < Eps &&
                          p.rect.width() == 17.75 && p.rect.top() >= 110;
        QCOMPARE(glassCells, 1);

        // Frame cut list through the sub-report in the fourth column.
        const Found k1 = findText(doc, "3001");
        // The fourth column starts 3 x 71.75 = 215.25 mm in, and the frame length sits 15 mm into
        // it. The first frame row is 93 mm below the top margin.
        QVERIFY(qAbs(k1.rect.left() - (5 + 215.25 + 15)) < Eps);
        QVERIFY(qAbs(k1.rect.top() - (5 + 93)) < Eps);
        // Frame rows are 6 mm apart: 93 to 99.
        QVERIFY(qAbs(findText(doc, "3002").rect.top() - (5 + 99)) < Eps);

        // Footer at the bottom: headings at 210 - 5 - 35 + 2, values under them.
        const Found yan = findText(doc, QString::fromUtf8("YAN DİKME"));
        // 210 - 5 - 35 + 2 = 172: page height less the bottom margin and the 35 mm footer, plus 2.
        QVERIFY(qAbs(yan.rect.top() - 172) < Eps);
        // The value cell is 28 x 20 mm, 9 mm below its heading.
        QCOMPARE(findText(doc, "2450mm\n3 Adet").rect, QRectF(5, 181, 28, 20));
        QVERIFY(findText(doc, QString::fromUtf8("KİLİT PROFİLİ\n(HOROZ KULP)")).page == 0);
        QVERIFY(findText(doc, QString::fromUtf8("KİLİT PROFİL\nKARŞILIĞI")).page == 0);
    }

    // Forty panel rows are more than one column holds, so the data has to flow across the columns.
    void orderLayoutFlowsThroughFourColumnsAndAppends() {
        auto olcu = olcuTable();
        for (int i = 1; i <= 40; ++i)
            olcuRow(*olcu, i, QStringLiteral("%1.").arg(i), "1000", "700", "2000");
        auto kasa = kasaTable(1);
        Report r;
        r.setTemplate(siparisDuzeni());
        r.addDataSet(olcu.get());
        r.addDataSet(kasa.get());
        // prepare(true) starts a new document and prepare(false) appends a second run of the same
        // data, which is where the second page comes from.
        r.prepare(true);
        r.prepare(false); // the next system
        const PreparedDocument &doc = r.prepared();
        // 210 - 5 - 35 - 104 = 66 mm: 13 rows per column on the first page.
        QCOMPARE(doc.pages.size(), 2);
        // With one frame row the title ends at 99, so data starts at 5 + 99 = 104. Row 13 is the
        // 13th 5 mm row: 104 + 12 x 5.
        QCOMPARE(findText(doc, "13.").rect.topLeft(), QPointF(5, 104 + 12 * 5));
        // Row 14 wraps to the top of the second column, 71.75 mm to the right.
        QCOMPARE(findText(doc, "14.").rect.topLeft(), QPointF(5 + 71.75, 104));
        QCOMPARE(findText(doc, "40.").rect.topLeft(), QPointF(5 + 3 * 71.75, 104));
        // 13 x 3 = 39 rows fill three columns, so row 40 opens the fourth column still on page 0.
        QCOMPARE(findText(doc, "40.").page, 0);
        // T_Cari and friends were not offered: their fields print as errors.
        int errors = 0;
        // The layout's reference to T_Cari.UNVAN is printed once, as error text in place of a
        // value.
        for (const Primitive &p : doc.pages[0].items)
            errors += p.kind == Primitive::Kind::Text &&
                      p.lines.join(' ').contains("unknown field T_Cari.\"UNVAN\"");
        QCOMPARE(errors, 1);
    }

    // Writing, reading back and writing again must give identical bytes, so the template file
    // keeps everything the layout holds.
    void templateFileReadsBackTheSame() {
        const ReportTemplate t = siparisDuzeni();
        const QByteArray xml = writeTemplate(t);
        QCOMPARE(writeTemplate(readTemplate(xml, QStringLiteral("OlcuRapor.fr3"))), xml);
    }
};

QTEST_MAIN(TstSiparisDuzeni)
#include "tst_siparisduzeni.moc"
