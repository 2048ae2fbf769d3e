// The glass list from facade rows: widths less the arm allowances, plain panes counted by size
// only, holed panes apart with their picture, rows where the insertions put them, the area, the
// variables, a bad stored width, the built-in layout and the JSON the command line writes.
#include "core/Error.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportCli.h"
#include "reports/engine/TemplateFile.h"
#include "reports/engine/tests/LayoutFixture.h"
#include "reports/glass/CamRaporu.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace vc;
using namespace vc::reports;
using vc::reports::test::findText;
using vc::reports::test::Found;

namespace {

// Tolerance for comparing layout coordinates, which are doubles.
constexpr double Eps = 1e-6;

// Counts Image primitives on every page, to check that only holed rows get a picture.
int imageCount(const PreparedDocument &doc) {
    int n = 0;
    for (const PreparedPage &p : doc.pages)
        for (const Primitive &i : p.items)
            n += i.kind == Primitive::Kind::Image;
    return n;
}

// Joins with CRLF and adds a trailing CRLF, one value per line as CAMUZUNLUK and KOLBOSLUK store
// them; an empty list gives an empty string, which is a facade that was never calculated.
QString satirlar(const QStringList &s) {
    return s.join(QStringLiteral("\r\n")) + (s.isEmpty() ? QString() : QStringLiteral("\r\n"));
}

// One pane per width in camlar. With the default height 2500 and the CAMBOSLUK 50 of the series in
// girdi, every pane of this facade is 2450 high.
design::CepheRow cephe(int id, const QStringList &camlar, const QString &cinsi = "Füme",
                       int yukseklik = 2500, const QStringList &kollar = {}, int seri = 1) {
    design::CepheRow c;
    c.ID = id;
    c.SISTEMNO = "1";
    c.YUKSEKLIK = yukseklik;
    c.SOLKANATSAYISI = int(camlar.size());
    c.BALKONSISTEMI = seri;
    c.CAMCINSI = cinsi;
    c.CAMUZUNLUK = satirlar(camlar);
    c.KOLBOSLUK = satirlar(kollar);
    return c;
}

// Only series 1 exists, with CAMBOSLUK 50. The customer and description hold an apostrophe and
// double quotes so the tests can check that these variables come out unchanged.
CamRaporuGirdisi girdi(std::vector<design::CepheRow> cepheler) {
    CamRaporuGirdisi g;
    g.Cepheler = std::move(cepheler);
    design::SeriRow s;
    s.ID = 1;
    s.CAMBOSLUK = 50;
    g.Seriler.insert(1, s);
    g.Unvan = "Ali'nin Evi";
    g.Aciklama = "Ön \"cephe\"";
    return g;
}

// A hole of diameter 120, 300 from the top, with YON 1, on panel kanat of facade cepheId.
drawing::MenfezRow menfez(int cepheId, int kanat) {
    drawing::MenfezRow m;
    m.CEPHEID = cepheId;
    m.KANATID = kanat;
    m.CAP = 120;
    m.USTMESAFE = 300;
    m.YON = 1;
    return m;
}

// Rows as "GENISLIKxYUKSEKLIK*ADET CINSI [D]" in data set order.
QStringList rows(const CamRaporuVerisi &v) {
    // Walks a copy, since v is const and first() and next() move a cursor.
    MemTable t = v.T_Cam;
    QStringList out;
    for (t.first(); !t.eof(); t.next())
        out << QStringLiteral("%1x%2*%3 %4%5")
                   .arg(t.value("GENISLIK").toInt())
                   .arg(t.value("YUKSEKLIK").toInt())
                   .arg(t.value("ADET").toInt())
                   .arg(t.value("CINSI").toString())
                   .arg(t.value("DELIKVAR").toInt() == 1 ? QStringLiteral(" D") : QString());
    return out;
}

QString variable(const CamRaporuVerisi &v, const QString &name) {
    for (const auto &[n, value] : v.Degiskenler)
        if (n == name)
            return value;
    return QStringLiteral("<none>");
}

} // namespace

class TstCamRaporu : public QObject {
    Q_OBJECT
private slots:
    void sixEqualPanesAndAHoledSeventh() {
        // Two facades of three panes 780 wide; facade 2's third pane has a hole.
        CamRaporuGirdisi g = girdi(
            {cephe(1, {"780", "780", "780"}), cephe(2, {"780", "780", "780"}), cephe(3, {"780"})});
        g.Menfezler[3] = {menfez(3, 1)};
        const CamRaporuVerisi v = camRaporuHazirla(g);
        QCOMPARE(rows(v), (QStringList{"780x2450*1 Füme D", "780x2450*6 Füme"}));
        MemTable t = v.T_Cam;
        QVERIFY(t.locate({"DELIKVAR"}, {1}));
        const QImage picture = QImage::fromData(t.value("DELIK").toByteArray(), "BMP");
        // The picture is compared after conversion to the decoded BMP's format, so only the pixels
        // are compared and the storage format is not.
        QCOMPARE(picture.size(), QSize(100, 150));
        // The picture is the hole's: the side distance of a centred hole is half the pane.
        QCOMPARE(picture,
                 drawing::DelikResmi(menfez(3, 1), 780, 50).convertToFormat(picture.format()));
        QVERIFY(t.locate({"DELIKVAR"}, {0}));
        // A plain row stores no picture, so DELIK is empty.
        QVERIFY(t.value("DELIK").toByteArray().isEmpty());
    }

    void groupingBySizeOnly() {
        // Same size, two glass types: one row counted 2 with the type of the facade met first.
        const CamRaporuVerisi v =
            camRaporuHazirla(girdi({cephe(1, {"700"}, "Füme"), cephe(2, {"700"}, "Şeffaf")}));
        // The Şeffaf pane of facade 2 counts up the Füme row because only width and height are
        // matched, and CINSI keeps the type of the pane counted first.
        QCOMPARE(rows(v), QStringList{"700x2450*2 Füme"});
    }

    void holesOnlyOnTheirPanel() {
        // A hole is looked up by panel number within its own facade.
        CamRaporuGirdisi g = girdi({cephe(1, {"700", "700"}), cephe(2, {"700", "700"})});
        g.Menfezler[2] = {menfez(2, 2)};
        const CamRaporuVerisi v = camRaporuHazirla(g);
        // Facade 1's two panes and facade 2's first pane count up one row to 3. Facade 2's panel 2
        // is holed, becomes a new row before the current one and reads first.
        QCOMPARE(rows(v), (QStringList{"700x2450*1 Füme D", "700x2450*3 Füme"}));
    }

    void insertionAtTheCurrentRow() {
        // 800 new; 700 goes before it; 800 counted up (becomes current); 600 before it.
        const CamRaporuVerisi v = camRaporuHazirla(girdi({cephe(1, {"800", "700", "800", "600"})}));
        // Trace: [800]; then [700, 800] with 700 current; then 800 is counted and current; then
        // 600 goes in before it, giving [700, 600, 800].
        QCOMPARE(rows(v), (QStringList{"700x2450*1 Füme", "600x2450*1 Füme", "800x2450*2 Füme"}));
    }

    void rowDetailsFollowTheRows() {
        // Facade 1: 800, 700 (arm 20 makes it 680), 800; facade 2 (glass "Şeffaf", colour
        // "BRONZ"): 800, a holed 800 from the right, 680, 600. Rows go in before the current
        // one, so the details must follow the insertions, not the order met.
        CamRaporuGirdisi g = girdi({cephe(1, {"800", "700", "800"}, "Füme", 2500, {"", "20"}),
                                    cephe(2, {"800", "800", "680", "600"}, "Şeffaf", 2600)});
        g.Cepheler[0].CAMRENGI = "FÜME";
        g.Cepheler[1].CAMRENGI = "BRONZ";
        drawing::MenfezRow m = menfez(2, 2);
        m.YON = 2;
        m.SOLMESAFE = 150;
        m.CAP = 90;
        g.Menfezler[2] = {m};
        const CamRaporuVerisi v = camRaporuHazirla(g);
        // Trace: facade 1 gives [680, 800x2450*2] with 800 current. Facade 2 is 2600 − 50 = 2550
        // high, so none of its panes match facade 1's rows. Each of its rows goes in before the
        // current one: the plain 800, then the holed 800 before it, then 680x2550 before that,
        // then 600 before that.
        QCOMPARE(rows(v),
                 (QStringList{"680x2450*1 Füme", "600x2550*1 Şeffaf", "680x2550*1 Şeffaf",
                              "800x2550*1 Şeffaf D", "800x2550*1 Şeffaf", "800x2450*2 Füme"}));
        // Satirlar must match T_Cam row for row, so row r of the walk is compared with
        // Satirlar[r].
        QCOMPARE(v.Satirlar.size(), size_t(v.T_Cam.recordCount()));
        MemTable t = v.T_Cam;
        int r = 0;
        for (t.first(); !t.eof(); t.next(), ++r) {
            const CamSatiri &s = v.Satirlar[size_t(r)];
            QCOMPARE(s.Genislik, t.value("GENISLIK").toInt());
            QCOMPARE(s.Yukseklik, t.value("YUKSEKLIK").toInt());
            QCOMPARE(s.adet(), t.value("ADET").toInt());
            QCOMPARE(s.Cinsi, t.value("CINSI").toString());
            QCOMPARE(s.Delik.has_value(), t.value("DELIKVAR").toInt() == 1);
        }
        // Which panes each row counts: facade position / panel, with the facade's glass.
        auto kanatlar = [](const CamSatiri &s) {
            QStringList out;
            for (const CamKanadi &k : s.Kanatlar)
                out << QStringLiteral("%1/%2 %3 %4 #%5")
                           .arg(k.CepheNo)
                           .arg(k.KanatNo)
                           .arg(k.CamCinsi, k.CamRengi)
                           .arg(k.CepheID);
            return out.join(u',');
        };
        // Row 0 counts only facade 1's panel 2, the 700 pane made 680 by the arm allowance. Row 3
        // is the holed pane of facade 2, and row 5 counts panels 1 and 3 of facade 1.
        QCOMPARE(kanatlar(v.Satirlar[0]), QStringLiteral("1/2 Füme FÜME #1"));
        QCOMPARE(kanatlar(v.Satirlar[3]), QStringLiteral("2/2 Şeffaf BRONZ #2"));
        QCOMPARE(kanatlar(v.Satirlar[5]), QStringLiteral("1/1 Füme FÜME #1,1/3 Füme FÜME #1"));
        // The hole's centre: 150 from the right edge of 800, 300 - 50 div 2 below the top of
        // 2550.
        const CamDeligi &d = *v.Satirlar[3].Delik;
        QCOMPARE(d.Menfez.CAP, 90);
        // X is 800 − 150 = 650. Y is measured up from the bottom: 2550 − (300 − 25) = 2275.
        QCOMPARE(d.Merkez.X, 650.0);
        QCOMPARE(d.Merkez.Y, 2275.0);
    }

    void widthsAndArea_data() {
        QTest::addColumn<QStringList>("camlar");
        QTest::addColumn<QStringList>("kollar");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("m2");
        QTest::newRow("arm 20,15") << QStringList{"800", "800"} << QStringList{"20,15", ""}
                                   << QStringList{"800x2450*1 Füme", "780x2450*1 Füme"} << "3,871";
        // With no arm line for the pane, nothing is subtracted: 1.000 × 2.450.
        QTest::newRow("arm list shorter")
            << QStringList{"1000"} << QStringList{} << QStringList{"1000x2450*1 Füme"} << "2,450";
        // The first field "x" is not a number, so nothing is subtracted even though the second
        // field is 20.
        QTest::newRow("arm not a number") << QStringList{"1000"} << QStringList{"x,20"}
                                          << QStringList{"1000x2450*1 Füme"} << "2,450";
        // 0.87 x 2.45 = 2.1315: the half goes up.
        QTest::newRow("blanks around") << QStringList{" 900 "} << QStringList{"30"}
                                       << QStringList{"870x2450*1 Füme"} << "2,132";
        // A negative allowance widens the pane: 1000 + 10 = 1010, and 1.01 × 2.45 = 2.4745 rounds
        // to 2.475.
        QTest::newRow("negative arm") << QStringList{"1000"} << QStringList{"-10"}
                                      << QStringList{"1010x2450*1 Füme"} << "2,475";
    }

    void widthsAndArea() {
        QFETCH(QStringList, camlar);
        QFETCH(QStringList, kollar);
        QFETCH(QStringList, expected);
        QFETCH(QString, m2);
        const CamRaporuVerisi v = camRaporuHazirla(girdi({cephe(1, camlar, "Füme", 2500, kollar)}));
        QCOMPARE(rows(v), expected);
        QCOMPARE(variable(v, "CamM2"), m2);
    }

    void balconyWithoutFacadesOrWidths() {
        // No facades gives no rows and an area of zero, printed with the default ',' separator.
        CamRaporuVerisi v = camRaporuHazirla(girdi({}));
        QCOMPARE(v.T_Cam.recordCount(), 0);
        QCOMPARE(variable(v, "CamM2"), QStringLiteral("0,000"));
        // A facade never calculated (empty CAMUZUNLUK) gives no panes.
        v = camRaporuHazirla(girdi({cephe(1, {}), cephe(2, {"640"})}));
        QCOMPARE(rows(v), QStringList{"640x2450*1 Füme"});
        CamRaporuGirdisi g = girdi({cephe(1, {"640"})});
        g.OndalikAyirac = u'.';
        // The separator follows OndalikAyirac: 0.64 × 2.45 = 1.568 printed with '.'.
        QCOMPARE(variable(camRaporuHazirla(g), "CamM2"), QStringLiteral("1.568"));
    }

    void variablesPrintAsTyped() {
        const CamRaporuVerisi v = camRaporuHazirla(girdi({cephe(1, {"640"})}));
        QCOMPARE(variable(v, "Unvani"), QStringLiteral("Ali'nin Evi"));
        QCOMPARE(variable(v, "Aciklama"), QStringLiteral("Ön \"cephe\""));
    }

    void badStoredWidthStops_data() {
        QTest::addColumn<QString>("line");
        // "78O" ends in a letter and "780,5" is not whole. The empty line is an explicit second
        // line here, which throws, whereas an empty CAMUZUNLUK gives no panes.
        QTest::newRow("text") << "78O";
        QTest::newRow("decimal") << "780,5";
        QTest::newRow("empty line") << "";
    }

    void badStoredWidthStops() {
        QFETCH(QString, line);
        try {
            camRaporuHazirla(girdi({cephe(1, {"700"}), cephe(2, {"700", line})}));
            QFAIL("no error");
        } catch (const Error &e) {
            // The message names the facade by its position (2.) and the panel (2.), and quotes the
            // bad line.
            QVERIFY2(e.text().startsWith("2. cephenin 2. kanadının cam ölçüsü"),
                     qPrintable(e.text()));
            QVERIFY(e.text().contains(QStringLiteral("'%1'").arg(line)));
        }
    }

    void missingSeriesStops() {
        try {
            // Series 9 is absent from girdi, which holds only series 1.
            camRaporuHazirla(girdi({cephe(1, {"700"}, "Füme", 2500, {}, 9)}));
            QFAIL("no error");
        } catch (const Error &e) {
            QVERIFY2(e.text().contains("1. cephenin") && e.text().contains("seri 9"),
                     qPrintable(e.text()));
        }
    }

    void builtInLayoutPrintsTheList() {
        // Three distinct widths each make a new row before the current one, so they read 782, 781,
        // 780, and 781 is panel 2, the holed one.
        CamRaporuGirdisi g = girdi({cephe(1, {"780", "781", "782"})});
        g.Menfezler[1] = {menfez(1, 2)};
        CamRaporuVerisi v = camRaporuHazirla(g);
        Report r;
        r.setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        r.setTemplate(camRaporuVarsayilan());
        r.addDataSet(&v.T_Cam);
        for (const auto &[name, value] : v.Degiskenler)
            r.setVariableValue(name, value);
        r.prepare();
        // No T_Cari data set is added here, so the only warning tolerated is one that names it.
        QVERIFY2(r.warnings().isEmpty() || r.warnings().join(' ').contains("T_Cari"),
                 qPrintable(r.warnings().join('\n')));
        const PreparedDocument &doc = r.prepared();
        QCOMPARE(findText(doc, "Ali'nin Evi").page, 0);
        QCOMPARE(findText(doc, "Ön \"cephe\"").page, 0);
        QCOMPARE(findText(doc, variable(v, "CamM2")).page, 0);
        QCOMPARE(findText(doc, "Delikli").page, 0);
        // The picture prints under the holed pane's row, before the next row.
        int images = 0;
        QRectF image;
        for (const Primitive &p : doc.pages[0].items)
            if (p.kind == Primitive::Kind::Image) {
                ++images;
                image = p.rect;
            }
        QCOMPARE(images, 1);
        // Rows 782, 781 (holed), 780: each new row went in before the current one.
        const QRectF holed = findText(doc, "781").rect;
        QVERIFY(findText(doc, "782").rect.top() < holed.top());
        // The picture must sit between the bottom of the holed row and the top of the next row,
        // within 1e-6.
        QVERIFY(image.top() >= holed.bottom() - 1e-6);
        QVERIFY(image.bottom() <= findText(doc, "780").rect.top() + 1e-6);
    }

    void glassListShowsHolePicturesOnlyForHoledPanes() {
        // A table built by hand with the fields of T_Cam, so the built-in layout is tested without
        // the list builder.
        MemTable cam("T_Cam", {{"GENISLIK", FieldType::Integer},
                               {"YUKSEKLIK", FieldType::Integer},
                               {"ADET", FieldType::Integer},
                               {"CINSI", FieldType::String, 200},
                               {"DELIKVAR", FieldType::Integer},
                               {"DELIK", FieldType::Blob}});
        QImage hole(100, 150, QImage::Format_RGB32);
        hole.fill(Qt::red);
        QByteArray bmp;
        QBuffer buf(&bmp);
        buf.open(QIODevice::WriteOnly);
        hole.save(&buf, "BMP");
        for (int i = 0; i < 3; ++i) {
            cam.append();
            cam.setValue("GENISLIK", 780 + i);
            cam.setValue("YUKSEKLIK", 2450);
            // Only the middle row is holed, with a count of 1 and a BMP in DELIK.
            cam.setValue("ADET", i == 1 ? 1 : 6);
            cam.setValue("CINSI", "Füme");
            cam.setValue("DELIKVAR", i == 1 ? 1 : 0);
            if (i == 1)
                cam.setValue("DELIK", bmp);
            cam.post();
        }
        Report r;
        r.setTemplate(camRaporuVarsayilan());
        r.addDataSet(&cam);
        r.setVariableValue("Unvani", "Ali'nin Evi");
        // CamM2 is set as an expression, a quoted literal, while Unvani is set as a plain value;
        // both must print.
        r.setVariable("CamM2", "'11,667'");
        r.prepare();
        const PreparedDocument &doc = r.prepared();
        QCOMPARE(imageCount(doc), 1);
        const Found holed = findText(doc, "781");
        const Found after = findText(doc, "782");
        // Rows are 6 apart, and the holed row's picture band adds 32 before the next row, which is
        // why 780 sits 6 above 781.
        QVERIFY(qAbs(after.rect.top() - holed.rect.top() - (6 + 32)) < Eps);
        QVERIFY(qAbs(findText(doc, "780").rect.top() - (holed.rect.top() - 6)) < Eps);
        QCOMPARE(findText(doc, "Delikli").page, 0);
        QCOMPARE(findText(doc, "Ali'nin Evi").page, 0);
        QCOMPARE(findText(doc, "11,667").page, 0);
        // The whole list fits on one page, numbered 1 of 1.
        QCOMPARE(findText(doc, "Sayfa 1 / 1").page, 0);
    }

    void builtInLayoutSurvivesItsFile() {
        const QByteArray xml = writeTemplate(camRaporuVarsayilan());
        // The XML written from the built-in layout reads back into a template that writes the same
        // bytes.
        QCOMPARE(writeTemplate(readTemplate(xml, QString::fromLatin1(CamRaporuDosyasi))), xml);
    }

    void jsonRendersAgain() {
        CamRaporuGirdisi g = girdi({cephe(1, {"780", "780"}), cephe(2, {"640"}, "Şeffaf")});
        g.Menfezler[1] = {menfez(1, 1)};
        const CamRaporuVerisi v = camRaporuHazirla(g);
        const QJsonObject json = camRaporuJson(v);
        const QJsonArray rowsJson = json["T_Cam"].toArray();
        QCOMPARE(rowsJson.size(), 3);
        // Same order as the data set: 640, plain 780, holed 780.
        QCOMPARE(rowsJson[0].toObject()["GENISLIK"].toInt(), 640);
        QCOMPARE(rowsJson[0].toObject()["CINSI"].toString(), QStringLiteral("Şeffaf"));
        QVERIFY(rowsJson[0].toObject()["DELIK"].isNull());
        QCOMPARE(rowsJson[2].toObject()["DELIKVAR"].toInt(), 1);
        const QJsonObject delik = rowsJson[2].toObject()["DELIK"].toObject();
        const QByteArray png = QByteArray::fromBase64(delik["base64"].toString().toLatin1());
        // pngBytes equals the length of the decoded base64.
        QCOMPARE(delik["pngBytes"].toInt(), png.size());
        QCOMPARE(QImage::fromData(png, "PNG").size(), QSize(100, 150));
        QCOMPARE(json["variables"].toObject()["Unvani"].toString(), QStringLiteral("Ali'nin Evi"));

        // The file renders with the built-in layout, its variables printing as typed.
        QTemporaryDir dir;
        const QString data = dir.filePath("cam.json"), tpl = dir.filePath("CamRapor.fr3");
        QFile f(data);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(json).toJson());
        f.close();
        saveTemplateFile(camRaporuVarsayilan(), tpl);
        QString out, err;
        QTextStream o(&out), e(&err);
        // Runs the render command in-process with string streams, so a failure shows its error
        // text in the assertion.
        const int code = runReportCommand(
            {"render", "--template", tpl, "--data", data, "--pdf", dir.filePath("cam.pdf")}, o, e);
        e.flush();
        QVERIFY2(code == 0, qPrintable(err));
        QVERIFY(QFileInfo(dir.filePath("cam.pdf")).size() > 0);
    }
};

QTEST_MAIN(TstCamRaporu)
#include "tst_camraporu.moc"
