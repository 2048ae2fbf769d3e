/*
 * Checks the built-in layouts by filling an in-memory table, attaching it and some variables to a
 * Report, calling prepare, and then locating printed texts in the PreparedDocument with findText.
 * The glass list must draw a picture only for the one row that has a hole and must place the rows
 * around it by fixed offsets. The cost sheet must print its row and a zero currency under the
 * Turkish locale. Each built-in template must also survive being written to XML, read back and
 * written again with identical bytes.
 */
#include "reports/engine/DefaultLayouts.h"
#include "reports/engine/Report.h"
#include "reports/engine/TemplateFile.h"
#include "reports/engine/tests/LayoutFixture.h"

#include <QBuffer>
#include <QTest>

using namespace vc::reports;
using namespace vc::reports::test;

namespace {

// Tolerance for comparing layout positions that are reached through sums of floating-point
// heights.
constexpr double Eps = 1e-6;

// Counts Image primitives on every page; the bool comparison adds 1 for each match.
int imageCount(const PreparedDocument &doc) {
    int n = 0;
    for (const PreparedPage &p : doc.pages)
        for (const Primitive &i : p.items)
            n += i.kind == Primitive::Kind::Image;
    return n;
}

} // namespace

class TstDefaultLayouts : public QObject {
    Q_OBJECT
private slots:
    void glassListShowsHolePicturesOnlyForHoledPanes() {
        MemTable cam("T_Cam", {{"GENISLIK", FieldType::Integer},
                               {"YUKSEKLIK", FieldType::Integer},
                               {"ADET", FieldType::Integer},
                               {"CINSI", FieldType::String, 200},
                               {"DELIKVAR", FieldType::Integer},
                               {"DELIK", FieldType::Blob}});
        // The hole picture is saved into a byte array as BMP data through a QBuffer, so the Blob
        // field holds image file bytes rather than a QImage.
        QImage hole(100, 150, QImage::Format_RGB32);
        hole.fill(Qt::red);
        QByteArray bmp;
        QBuffer buf(&bmp);
        buf.open(QIODevice::WriteOnly);
        hole.save(&buf, "BMP");
        // Three rows, 780, 781 and 782; only the middle one (i == 1) has DELIKVAR 1, a DELIK blob
        // and ADET 1, while the others have ADET 6 and no blob.
        for (int i = 0; i < 3; ++i) {
            cam.append();
            cam.setValue("GENISLIK", 780 + i);
            cam.setValue("YUKSEKLIK", 2450);
            cam.setValue("ADET", i == 1 ? 1 : 6);
            cam.setValue("CINSI", "Füme");
            cam.setValue("DELIKVAR", i == 1 ? 1 : 0);
            if (i == 1)
                cam.setValue("DELIK", bmp);
            cam.post();
        }
        Report r;
        r.setTemplate(glassLayout());
        r.addDataSet(&cam);
        // setVariableValue stores plain text, so the apostrophe needs no quoting; setVariable
        // takes expression text, so the quotes around 11,667 are literal syntax and are not
        // printed.
        r.setVariableValue("Unvani", "Ali'nin Evi");
        r.setVariable("CamM2", "'11,667'");
        r.prepare();
        const PreparedDocument &doc = r.prepared();
        // Only one image for three rows shows that rows with DELIKVAR 0 draw no picture.
        QCOMPARE(imageCount(doc), 1);
        const Found holed = findText(doc, "781");
        const Found after = findText(doc, "782");
        // The row after the holed one starts 6 + 32 lower, and the row before it sits 6 higher; if
        // 781 is at y, then 780 is at y - 6 and 782 is at y + 38.
        QVERIFY(qAbs(after.rect.top() - holed.rect.top() - (6 + 32)) < Eps);
        QVERIFY(qAbs(findText(doc, "780").rect.top() - (holed.rect.top() - 6)) < Eps);
        QCOMPARE(findText(doc, "Delikli").page, 0);
        QCOMPARE(findText(doc, "Ali'nin Evi").page, 0);
        QCOMPARE(findText(doc, "11,667").page, 0);
        // Every checked text is on page 0, and "Sayfa 1 / 1" confirms the whole list fits on one
        // page.
        QCOMPARE(findText(doc, "Sayfa 1 / 1").page, 0);
    }

    void costSheetListsTheRows() {
        MemTable m("T_Maliyet", {{"ACIKLAMA", FieldType::String, 100},
                                 {"ADET", FieldType::String, 50},
                                 {"BIRIMFIYAT", FieldType::Currency},
                                 {"TUTAR", FieldType::Currency},
                                 {"SIRANO", FieldType::Integer},
                                 {"KILO", FieldType::String, 50}});
        m.setIndexField("SIRANO");
        m.append();
        m.setValue("SIRANO", 1);
        m.setValue("ACIKLAMA", "KASA");
        m.setValue("ADET", "2 BOY");
        m.setValue("KILO", "17,80 KG");
        // Both currency fields are zero; under the Turkish locale they print as "0,00" with a
        // comma separator, which the check below relies on.
        m.setValue("BIRIMFIYAT", 0);
        m.setValue("TUTAR", 0);
        m.post();
        Report r;
        r.setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        r.setTemplate(costLayout());
        r.addDataSet(&m);
        r.setVariableValue("SistemAdi", "PRO ISICAM");
        r.prepare();
        const PreparedDocument &doc = r.prepared();
        // Equal tops show that ACIKLAMA and KILO of the same record are printed on one line.
        QCOMPARE(findText(doc, "KASA").rect.top(), findText(doc, "17,80 KG").rect.top());
        QCOMPARE(findText(doc, "0,00").page, 0);
        QCOMPARE(findText(doc, "PRO ISICAM").page, 0);
    }

    // The enum is stored as int because the data column is declared as int.
    void builtInLayoutsSurviveTheirFile_data() {
        QTest::addColumn<int>("which");
        QTest::newRow("glass") << int(DefaultLayout::Glass);
        QTest::newRow("cost") << int(DefaultLayout::Cost);
    }

    // Writes the layout, reads that XML back under the layout's default file name and writes it
    // again; equal bytes mean the reader restores everything the writer put out for these layouts.
    void builtInLayoutsSurviveTheirFile() {
        QFETCH(int, which);
        const ReportTemplate t = defaultLayout(DefaultLayout(which));
        const QByteArray xml = writeTemplate(t);
        const ReportTemplate back =
            readTemplate(xml, defaultTemplateFileName(DefaultLayout(which)));
        QCOMPARE(writeTemplate(back), xml);
    }
};

QTEST_MAIN(TstDefaultLayouts)
#include "tst_defaultlayouts.moc"
