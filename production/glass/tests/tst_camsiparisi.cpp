// The glass order CSV from the glass list's rows: BOM, header, separator, the user's decimal
// separator, quoting, the facade, panel and hole texts, a row of mixed glass split by glass,
// holes that cannot be drilled refused, file names safe for any balcony text, DXF text escapes.
#include "core/Error.h"
#include "production/glass/CamDxf.h"
#include "production/glass/CamSiparisi.h"

#include <QtTest>

using namespace vc;
using namespace vc::production;
using vc::reports::CamRaporuGirdisi;

namespace {

// Joins the lines with CR LF after each one, the last one included. This is the form that the
// facade's multi-line glass and arm fields take here. An empty list gives an empty text.
QString satirlar(const QStringList &s) {
    QString out;
    for (const QString &l : s)
        out += l + QStringLiteral("\r\n");
    return out;
}

// Builds a facade 2500 high with one left panel per glass width, written one width per line.
// BALKONSISTEMI 1 points it at the series with ID 1 that girdi adds.
design::CepheRow cephe(int id, const QStringList &camlar, const QString &cinsi = "Füme",
                       const QString &renk = "FÜME") {
    design::CepheRow c;
    c.ID = id;
    c.SISTEMNO = "1";
    c.YUKSEKLIK = 2500;
    c.SOLKANATSAYISI = int(camlar.size());
    c.BALKONSISTEMI = 1;
    c.CAMCINSI = cinsi;
    c.CAMRENGI = renk;
    c.CAMUZUNLUK = satirlar(camlar);
    return c;
}

// Wraps the facades with a single series, ID 1. Its CAMBOSLUK of 50 makes every pane 50 lower than
// its facade.
CamRaporuGirdisi girdi(std::vector<design::CepheRow> cepheler) {
    CamRaporuGirdisi g;
    g.Cepheler = std::move(cepheler);
    design::SeriRow s;
    s.ID = 1;
    s.CAMBOSLUK = 50; // panes 2450 high
    g.Seriler.insert(1, s);
    return g;
}

// Builds one hole record for a facade ID and panel number. In these tests YON 1 measures SOLMESAFE
// from the pane's left edge and YON 2 from its right edge.
drawing::MenfezRow delik(int cepheId, int kanat, int yon, int sol, int ust, int cap) {
    drawing::MenfezRow m;
    m.CEPHEID = cepheId;
    m.KANATID = kanat;
    m.YON = yon;
    m.SOLMESAFE = sol;
    m.USTMESAFE = ust;
    m.CAP = cap;
    return m;
}

// A small RFC 4180 reader: records of fields, quotes honoured.
QList<QStringList> csvOku(const QString &text) {
    QList<QStringList> out;
    QStringList rec;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote stands for one literal quote, and the second quote is
            // skipped. A single quote closes the quoting.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            // A quote outside quoting opens it even in the middle of a field, so only the quote
            // characters are dropped.
            quoted = true;
        } else if (c == u';') {
            rec << field;
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            rec << field;
            out << rec;
            rec.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // A last record with no CR LF is still kept. Text that ends in CR LF adds no empty record.
    if (!field.isEmpty() || !rec.isEmpty())
        out << (rec << field);
    return out;
}

// Order number 12, the balcony's text and the customer. The apostrophe in the customer must reach
// the file unquoted.
const CamSiparisiBasligi kBaslik{12, "Ön Balkon", "Ali'nin Evi"};

} // namespace

class TstCamSiparisi : public QObject {
    Q_OBJECT
private slots:
    void fileLayout_data() {
        QTest::addColumn<QChar>("ayirac");
        QTest::addColumn<QString>("m2Duz");
        QTest::addColumn<QString>("m2Delikli");
        QTest::addColumn<QString>("delikler");
        // Facade 1: 780, 780, 901 centred hole; facade 2: 780 plain. 3 x 0.78 x 2.45 = 5.733;
        // 0.901 x 2.45 = 2.20745; the hole at 450.5 / 2450 - (300 - 25).
        QTest::newRow("comma") << QChar(u',') << "5,733"
                               << "2,207"
                               << "450,5/2175/120";
        // Same facades as the comma row. Only the separator argument changes the m² and hole
        // numbers.
        QTest::newRow("point") << QChar(u'.') << "5.733"
                               << "2.207"
                               << "450.5/2175/120";
    }
    void fileLayout() {
        QFETCH(QChar, ayirac);
        QFETCH(QString, m2Duz);
        QFETCH(QString, m2Delikli);
        QFETCH(QString, delikler);
        // Facade 1 has three panes (780, 780, 901) and facade 2 has one 780.
        CamRaporuGirdisi g = girdi({cephe(1, {"780", "780", "901"}), cephe(2, {"780"})});
        // Menfezler is keyed by facade ID. The hole is on panel 3, the 901 pane. With YON 1 and
        // SOLMESAFE 0 it lands at the pane's centre, 450.5 of 901, as the expected text shows.
        g.Menfezler[1] = {delik(1, 3, 1, 0, 300, 120)};
        const auto satir = camSiparisSatirlari(reports::camRaporuHazirla(g));
        const QByteArray csv = camSiparisiCsv(kBaslik, satir, ayirac);

        // The UTF-8 byte order mark comes first, and the text is parsed after its three bytes.
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        const QString text = QString::fromUtf8(csv.mid(3));
        QVERIFY(text.endsWith(QStringLiteral("\r\n")));
        // Three CR LF endings: the header and two data rows, each row ending in CR LF.
        QCOMPARE(text.count(QStringLiteral("\r\n")), 3);
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines[0], QStringLiteral("Sipariş;Müşteri;Cephe;Kanatlar;Genişlik;Yükseklik;Cam "
                                          "Cinsi;Renk;Adet;m²;Delikler"));
        // The holed 901 pane gets a row of its own. The order text is the number, " - " and the
        // balcony text, and Kanatlar is written as facade/panel.
        QCOMPARE(lines[1],
                 QStringLiteral("12 - Ön Balkon;Ali'nin Evi;1;1/3;901;2450;Füme;FÜME;1;") +
                     m2Delikli + u';' + delikler);
        // The three 780 panes from both facades merge into one row with count 3. Cephe lists the
        // facades once each, and the empty Delikler field leaves the line ending in ';'.
        QCOMPARE(lines[2],
                 QStringLiteral("12 - Ön Balkon;Ali'nin Evi;1 2;1/1 1/2 2/1;780;2450;Füme;"
                                "FÜME;3;") +
                     m2Duz + u';');
    }

    // Each field is quoted only if it holds ';', a quote, LF or CR, and quotes inside it are
    // doubled. A comma stays bare because the field separator is always ';'.
    void quoting_data() {
        QTest::addColumn<QString>("alan");
        QTest::addColumn<QString>("yazilan");
        QTest::newRow("plain") << "Ali'nin Evi"
                               << "Ali'nin Evi";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("separator") << "Ali; Veli"
                                   << "\"Ali; Veli\"";
        QTest::newRow("quote") << "6\" cam"
                               << "\"6\"\" cam\"";
        QTest::newRow("line feed") << "a\nb"
                                   << "\"a\nb\"";
        QTest::newRow("CR LF") << "a\r\nb"
                               << "\"a\r\nb\"";
        QTest::newRow("comma stays") << "1,5"
                                     << "1,5";
    }
    // The same text goes into the glass kind, the colour, the customer and the balcony text. So
    // every place a user's text reaches the file is checked.
    void quoting() {
        QFETCH(QString, alan);
        QFETCH(QString, yazilan);
        QCOMPARE(csvAlani(alan), yazilan);
        // In a whole file the field reads back as it was, and the line keeps its 11 fields.
        const auto satir = camSiparisSatirlari(reports::camRaporuHazirla(
            girdi({cephe(1, {"780"}, QStringLiteral("Cam ") + alan, alan)})));
        const QList<QStringList> recs =
            csvOku(QString::fromUtf8(camSiparisiCsv({3, alan, alan}, satir, u',').mid(3)));
        // Two records, the header and one row. This shows that a quoted CR LF did not split the
        // row.
        QCOMPARE(recs.size(), 2);
        QCOMPARE(recs[1].size(), 11);
        // Field 1 is the customer. Field 0 is the order text built from number 3.
        QCOMPARE(recs[1][1], alan);
        QCOMPARE(recs[1][6], QStringLiteral("Cam ") + alan);
        QCOMPARE(recs[1][7], alan);
    }

    // Up to two decimals, with trailing zeros and float noise dropped. A tiny negative prints as
    // "0" rather than "-0", and there is no thousands grouping.
    void numbers_data() {
        QTest::addColumn<double>("mm");
        QTest::addColumn<QString>("yazilan");
        QTest::newRow("whole") << 2175.0 << "2175";
        QTest::newRow("half") << 450.5 << "450,5";
        QTest::newRow("two decimals") << 12.25 << "12,25";
        QTest::newRow("noise") << 100.0000001 << "100";
        QTest::newRow("zero") << -0.001 << "0";
        QTest::newRow("no grouping") << 12345.5 << "12345,5";
    }
    void numbers() {
        QFETCH(double, mm);
        QFETCH(QString, yazilan);
        QCOMPARE(mmMetni(mm, u','), yazilan);
    }

    void mixedGlassIsSplitByGlass() {
        // The glass list counts three 700 panes on one row whatever their glass; the order
        // keeps each pane in its own glass type and colour, the counts adding up.
        const reports::CamRaporuVerisi liste = reports::camRaporuHazirla(
            girdi({cephe(1, {"700", "700"}, "Füme", "FÜME"), cephe(2, {"700"}, "Şeffaf", "FÜME"),
                   cephe(3, {"700"}, "Füme", "BRONZ")}));
        // The glass list merges panes by size alone, so all four 700 panes form one row.
        QCOMPARE(liste.Satirlar.size(), size_t(1));
        QCOMPARE(liste.Satirlar[0].adet(), 4);
        const auto satir = camSiparisSatirlari(liste);
        QStringList got;
        for (const CamSiparisSatiri &s : satir)
            got << QStringLiteral("%1 %2 %3x%4 *%5 [%6] {%7}")
                       .arg(s.Cinsi, s.Renk)
                       .arg(s.Genislik)
                       .arg(s.Yukseklik)
                       .arg(s.adet())
                       .arg(cepheMetni(s), kanatlarMetni(s));
        // The order splits that row by glass type and colour, in facade order. The counts 2 + 1 +
        // 1 add back to the list's 4.
        QCOMPARE(got, (QStringList{"Füme FÜME 700x2450 *2 [1] {1/1 1/2}",
                                   "Şeffaf FÜME 700x2450 *1 [2] {2/1}",
                                   "Füme BRONZ 700x2450 *1 [3] {3/1}"}));
    }

    void holesThatCannotBeDrilled_data() {
        QTest::addColumn<int>("yon");
        QTest::addColumn<int>("sol");
        QTest::addColumn<int>("ust");
        QTest::addColumn<int>("cap");
        QTest::addColumn<bool>("kabul");
        // Pane 800 x 2450 of a series with CAMBOSLUK 50 (the top of the glass is 25 below the
        // facade's).
        QTest::newRow("inside") << 1 << 180 << 300 << 120 << true;
        QTest::newRow("touching the left edge") << 1 << 60 << 300 << 120 << true;
        QTest::newRow("over the left edge") << 1 << 59 << 300 << 120 << false;
        QTest::newRow("right edge, 0 from the right") << 2 << 0 << 300 << 120 << false;
        QTest::newRow("beyond the pane") << 1 << 900 << 300 << 120 << false;
        QTest::newRow("over the top") << 1 << 180 << 80 << 120 << false;
        QTest::newRow("touching the top") << 1 << 180 << 85 << 120 << true;
        QTest::newRow("below the pane") << 1 << 180 << 2500 << 120 << false;
        QTest::newRow("no diameter") << 1 << 180 << 300 << 0 << false;
        QTest::newRow("wider than the pane") << 1 << 0 << 1000 << 900 << false;
    }
    void holesThatCannotBeDrilled() {
        QFETCH(int, yon);
        QFETCH(int, sol);
        QFETCH(int, ust);
        QFETCH(int, cap);
        QFETCH(bool, kabul);
        // Facade 4 holds panes 780 and 800, and the hole is on panel 2, the 800.
        CamRaporuGirdisi g = girdi({cephe(4, {"780", "800"})});
        g.Menfezler[4] = {delik(4, 2, yon, sol, ust, cap)};
        const reports::CamRaporuVerisi liste = reports::camRaporuHazirla(g);
        try {
            const auto satir = camSiparisSatirlari(liste);
            QVERIFY2(kabul, "a hole off the pane was accepted");
            // Accepted: two rows, the plain 780 and the holed 800.
            QCOMPARE(satir.size(), size_t(2));
        } catch (const Error &e) {
            QVERIFY2(!kabul, qPrintable(e.text()));
            // The message names the facade by its place in the list (1.), not by its ID 4.
            QVERIFY2(e.text().startsWith(QStringLiteral("1. cephenin 2. kanadındaki delik")),
                     qPrintable(e.text()));
            QVERIFY(e.text().contains(QStringLiteral("Delik Aç")));
        }
    }

    void panesThatCannotBeCut_data() {
        QTest::addColumn<QString>("cam");
        QTest::addColumn<QString>("kol");
        QTest::addColumn<int>("yukseklik"); // of the facade; the glass is 50 lower
        QTest::addColumn<bool>("kabul");
        QTest::newRow("plain") << "700"
                               << "" << 2500 << true;
        // A width of 1 and a facade height of 51 leave a 1 × 1 pane, which is still accepted, so
        // any positive size can be cut.
        QTest::newRow("narrowest") << "1"
                                   << "" << 51 << true;
        // The arm gap of 700 eats the whole 700 width. A facade height of 50 minus CAMBOSLUK 50
        // leaves no height.
        QTest::newRow("width eaten by the arm") << "700"
                                                << "700" << 2500 << false;
        QTest::newRow("negative width") << "-5"
                                        << "" << 2500 << false;
        QTest::newRow("no height") << "700"
                                   << "" << 50 << false;
    }
    void panesThatCannotBeCut() {
        QFETCH(QString, cam);
        QFETCH(QString, kol);
        QFETCH(int, yukseklik);
        QFETCH(bool, kabul);
        design::CepheRow c = cephe(9, {"800", cam});
        // KOLBOSLUK holds one line per panel. Only the second panel gets the arm gap.
        c.KOLBOSLUK = satirlar({"", kol});
        c.YUKSEKLIK = yukseklik;
        CamRaporuGirdisi g = girdi({cephe(8, {"800"}), c});
        const reports::CamRaporuVerisi liste = reports::camRaporuHazirla(g);
        try {
            camSiparisSatirlari(liste);
            QVERIFY2(kabul, "a pane that cannot be cut was ordered");
        } catch (const Error &e) {
            QVERIFY2(!kabul, qPrintable(e.text()));
            // Facade 9 comes second in the list after facade 8, so the message says "2. cephenin".
            QVERIFY2(e.text().startsWith(QStringLiteral("2. cephenin")) &&
                         e.text().contains(QStringLiteral("kanadının cam ölçüsü")),
                     qPrintable(e.text()));
        }
    }

    // Names are order number, balcony text, then C for the facade and K for the panel. Turkish
    // letters fold to ASCII, and each run of other characters becomes one underscore, with none
    // left at the ends. A text of only dots vanishes. The balcony text is cut to 40 characters,
    // and the customer plays no part.
    void fileNames_data() {
        QTest::addColumn<QString>("aciklama");
        QTest::addColumn<QString>("ad");
        QTest::newRow("Turkish letters") << "Ön Balkon Çıkma Şişli Güney İğde"
                                         << "12_On_Balkon_Cikma_Sisli_Guney_Igde_C2_K3.dxf";
        QTest::newRow("empty") << ""
                               << "12_C2_K3.dxf";
        QTest::newRow("parent folders") << "../../etc/passwd"
                                        << "12_etc_passwd_C2_K3.dxf";
        QTest::newRow("only dots") << ".."
                                   << "12_C2_K3.dxf";
        QTest::newRow("Windows separators and devices") << "C:\\Users\\a*b?<c>|\"d\""
                                                        << "12_C_Users_a_b_c_d_C2_K3.dxf";
        QTest::newRow("control characters")
            << QStringLiteral("a\tb\r\nc") + QChar(0) + QStringLiteral("d")
            << "12_a_b_c_d_C2_K3.dxf";
        QTest::newRow("long") << QString(60, u'x') << "12_" + QString(40, u'x') + "_C2_K3.dxf";
    }
    void fileNames() {
        QFETCH(QString, aciklama);
        QFETCH(QString, ad);
        reports::CamKanadi k;
        k.CepheNo = 2;
        k.KanatNo = 3;
        const QString got = dxfDosyaAdi({12, aciklama, "Müşteri"}, k);
        QCOMPARE(got, ad);
        // Whatever the balcony text, the name cannot climb out of the DXF folder.
        QVERIFY(!got.contains(u'/') && !got.contains(u'\\') && !got.contains(QStringLiteral("..")));
    }

    void dxfTextEscapes() {
        // Each non-ASCII letter becomes \U+ and four upper-case hex digits, while ASCII such as
        // '/' stays.
        QCOMPARE(dxfMetni(QStringLiteral("12 - Ön / Cephe 1")),
                 std::string("12 - \\U+00D6n / Cephe 1"));
        // A line feed becomes a space, so the label stays one line.
        QCOMPARE(dxfMetni(QStringLiteral("Şı\nx")), std::string("\\U+015E\\U+0131 x"));
    }
};

QTEST_MAIN(TstCamSiparisi)
#include "tst_camsiparisi.moc"
