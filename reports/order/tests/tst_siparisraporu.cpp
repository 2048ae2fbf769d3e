// The order sheet's preparation from facade rows: cut angles carried across corners, covers,
// arm allowances, facades without panels, areas and the seal texts.
#include "reports/engine/Report.h"
#include "reports/order/SiparisDuzeni.h"
#include "reports/order/SiparisRaporu.h"

#include <QTest>

using namespace vc;
using namespace vc::reports;
using namespace vc::reports::order;

namespace {

// Builds a facade of series 7 with its end angle set. Each width list is stored as CRLF-joined
// text with a trailing CRLF, and an empty list leaves the text empty. SOLKANATSAYISI is the number
// of glass widths given.
design::CepheRow cephe(int id, const QString &sistem, int uzunluk, int yukseklik, int acisi,
                       const QStringList &camlar, const QStringList &bazalar,
                       const QString &kollar = {}) {
    design::CepheRow c;
    c.ID = id;
    c.SISTEMNO = sistem;
    c.UZUNLUK = uzunluk;
    c.YUKSEKLIK = yukseklik;
    c.ACISI = acisi;
    c.ACISIVAR = true;
    c.SOLKANATSAYISI = int(camlar.size());
    c.BALKONSISTEMI = 7;
    c.CAMUZUNLUK = camlar.isEmpty() ? QString() : camlar.join(QStringLiteral("\r\n")) + "\r\n";
    c.BAZAUZUNLUK = bazalar.isEmpty() ? QString() : bazalar.join(QStringLiteral("\r\n")) + "\r\n";
    c.KOLBOSLUK = kollar;
    return c;
}

// One system's input with series 7 current. The expectations below line up with its allowances:
// height 2500 less CAMBOSLUK 100 gives glass height 2400. The cover ranges pick SD/GD for 0
// degrees, S90/G90 for 75 to 125 degrees and S180/G180 for 170 to 190 degrees.
SiparisGirdisi girdi(std::vector<design::CepheRow> cepheler, const QString &sistem = "1") {
    SiparisGirdisi g;
    g.cepheler = std::move(cepheler);
    g.sistemNo = sistem;
    g.guncelSeriId = 7;
    SeriKapaklari s;
    s.seri.ID = 7;
    s.seri.ACIKLAMA = QStringLiteral("KATLANIR CAM");
    s.seri.CAMBOSLUK = 100;
    s.seri.YANKASAPAYI = 30;
    s.seri.FITILPAYI = 50;
    design::KapakRow duz;
    duz.BASLANGICACI = 0;
    duz.BITISACI = 0;
    duz.SOLKAPAKKISAAD = QStringLiteral("SD");
    duz.SAGKAPAKKISAAD = QStringLiteral("GD");
    design::KapakRow ara;
    ara.BASLANGICACI = 170;
    ara.BITISACI = 190;
    ara.SOLKAPAKKISAAD = QStringLiteral("S180");
    ara.SAGKAPAKKISAAD = QStringLiteral("G180");
    design::KapakRow kose;
    kose.BASLANGICACI = 75;
    kose.BITISACI = 125;
    kose.SOLKAPAKKISAAD = QStringLiteral("S90");
    kose.SAGKAPAKKISAAD = QStringLiteral("G90");
    s.kapaklar = {duz, ara, kose};
    g.seriler.insert(7, s);
    return g;
}

// Three 700 mm glass panels on 760 mm bases, the shared first facade of most tests.
const QStringList Uc = {"700", "700", "700"};
const QStringList UcBaza = {"760", "760", "760"};

// Panel row k (1-based) of facade f (1-based) in T_Olcu.
const OlcuSatiri &panel(const SiparisVerisi &v, int f, int k) {
    // Walks the rows in order. Each row ending in ". Cephe" moves on to the next facade, and
    // inside facade f the row whose BAZANO is "k." is returned. qFatal aborts the run when there
    // is no such row.
    int facade = 0;
    for (size_t i = 0; i < v.olcu.size(); ++i) {
        if (v.olcu[i].BAZANO.endsWith(QStringLiteral(". Cephe")))
            ++facade;
        else if (facade == f && v.olcu[i].BAZANO == QString::number(k) + '.')
            return v.olcu[i];
    }
    qFatal("no such panel row");
}

// A missing variable yields "<yok>", so it fails the comparison instead of matching an empty
// expectation.
QString degisken(const SiparisVerisi &v, const QString &ad) {
    for (const auto &[n, d] : v.degiskenler)
        if (n == ad)
            return d;
    return QStringLiteral("<yok>");
}

} // namespace

class TstSiparisRaporu : public QObject {
    Q_OBJECT
private slots:
    // kasaSol is half the angle truncated toward zero: 95 gives 47 and -95 gives -47. kesim uses
    // the decimal comma.
    void endAnglesCarriedIntoNextFacade_data() {
        QTest::addColumn<int>("acisi");
        QTest::addColumn<QString>("kesim");
        QTest::addColumn<int>("kasaSol");
        QTest::newRow("90") << 90 << "0" << 45;
        QTest::newRow("95") << 95 << "-2,5" << 47;
        QTest::newRow("120") << 120 << "7,5" << 60;
        QTest::newRow("-95") << -95 << "2,5" << -47;
    }
    // Facade 1's end angle becomes the cut on the right of its last panel and on the left of
    // facade 2's first panel. Inner sides stay 0. In the frame list it is facade 1's SAGACI and
    // facade 2's SOLACI.
    void endAnglesCarriedIntoNextFacade() {
        QFETCH(int, acisi);
        QFETCH(QString, kesim);
        QFETCH(int, kasaSol);
        const SiparisVerisi v = SiparisRaporuHazirla(
            girdi({cephe(1, "1", 2200, 2500, acisi, Uc, UcBaza),
                   cephe(2, "1", 1500, 2500, 90, {"720", "720"}, {"780", "780"})}));
        QCOMPARE(panel(v, 1, 1).SOLACI, QStringLiteral("0"));
        QCOMPARE(panel(v, 1, 2).SAGACI, QStringLiteral("0"));
        QCOMPARE(panel(v, 1, 3).SAGACI, kesim);
        QCOMPARE(panel(v, 2, 1).SOLACI, kesim);
        QCOMPARE(panel(v, 2, 2).SOLACI, QStringLiteral("0"));
        QCOMPARE(int(v.kasa.size()), 2);
        QCOMPARE(v.kasa[0].SOLACI, 0);
        QCOMPARE(v.kasa[0].SAGACI, kasaSol);
        QCOMPARE(v.kasa[1].SOLACI, kasaSol);
        QCOMPARE(v.kasa[1].UZUNLUK, 1500);
        QCOMPARE(v.kasa[1].SIRANO, 2);
    }

    // The balcony's last facade row ends at a wall: no cut, no frame angle, whatever its angle.
    void lastFacadeRowOfBalconyEndsStraight() {
        // Facade 2 is the last of the balcony, so its 120 degrees yields neither a cut nor a frame
        // angle.
        SiparisVerisi v = SiparisRaporuHazirla(
            girdi({cephe(1, "1", 2200, 2500, 95, Uc, UcBaza),
                   cephe(2, "1", 1500, 2500, 120, {"720", "720"}, {"780", "780"})}));
        QCOMPARE(panel(v, 2, 2).SAGACI, QStringLiteral("0"));
        QCOMPARE(v.kasa[1].SAGACI, 0);
        // Not the balcony's last row when another system's facade follows.
        v = SiparisRaporuHazirla(
            girdi({cephe(1, "1", 2200, 2500, 95, Uc, UcBaza),
                   cephe(2, "1", 1500, 2500, 120, {"720", "720"}, {"780", "780"}),
                   cephe(3, "2", 1500, 2500, 0, {"720"}, {"780"})}));
        QCOMPARE(panel(v, 2, 2).SAGACI, QStringLiteral("7,5"));
        QCOMPARE(v.kasa[1].SAGACI, 60);
        QCOMPARE(int(v.kasa.size()), 2); // system 2 is not taken
    }

    // KOLBOSLUK holds one entry per panel: panel 1 none, panel 2 "20" and panel 3 "20,15". The
    // part before the comma is taken off the glass (700 to 680) and the part after it off the base
    // (760 to 745).
    void armAllowanceSplitAtTheComma() {
        const SiparisVerisi v = SiparisRaporuHazirla(
            girdi({cephe(1, "1", 2800, 2500, 90, {"700", "700", "700", "700"},
                         {"760", "760", "760", "760"}, "\r\n20\r\n20,15\r\n"),
                   cephe(2, "1", 1500, 2500, 0, {"720", "720"}, {"780", "780"})}));
        QCOMPARE(panel(v, 1, 1).CAMGENISLIK, QStringLiteral("700"));
        QCOMPARE(panel(v, 1, 2).CAMGENISLIK, QStringLiteral("680"));
        QCOMPARE(panel(v, 1, 2).BAZAOLCU, QStringLiteral("760"));
        QCOMPARE(panel(v, 1, 3).CAMGENISLIK, QStringLiteral("680"));
        QCOMPARE(panel(v, 1, 3).BAZAOLCU, QStringLiteral("745"));
        QCOMPARE(panel(v, 1, 4).CAMGENISLIK, QStringLiteral("700"));
        QCOMPARE(panel(v, 2, 3 - 2).CAMGENISLIK, QStringLiteral("720"));
        QCOMPARE(panel(v, 2, 1).BAZAOLCU, QStringLiteral("780"));
        // 2500 less CAMBOSLUK 100.
        QCOMPARE(panel(v, 1, 1).CAMYUKSEKLIK, QStringLiteral("2400"));
        // The glass area uses the unreduced widths: 4 x 0.7 x 2.4 + 2 x 0.72 x 2.4.
        QCOMPARE(degisken(v, "CamM2"), QStringLiteral("'10,176'"));
        // System area is facade length times height: (2.8 + 1.5) x 2.5 = 10.75.
        QCOMPARE(degisken(v, "SistemM2"), QStringLiteral("'10,750'"));
    }

    // A facade without panels prints its header only and passes the corner on untouched.
    void facadeWithoutPanels() {
        const SiparisVerisi v = SiparisRaporuHazirla(
            girdi({cephe(1, "1", 2200, 2500, 120, Uc, UcBaza), cephe(2, "1", 900, 2500, 95, {}, {}),
                   cephe(3, "1", 1500, 2500, 0, {"720", "720"}, {"780", "780"})}));
        // One header row per facade plus one row per panel; the empty facade contributes its
        // header only.
        QCOMPARE(int(v.olcu.size()), 3 + 1 + 1 + 1 + 2);
        QCOMPARE(v.olcu[4].BAZANO, QStringLiteral("2. Cephe"));
        QCOMPARE(v.olcu[5].BAZANO, QStringLiteral("3. Cephe"));
        // Its header carries no cut or height, and SIRANO keeps counting through it (index 4 is
        // SIRANO 5).
        QVERIFY(v.olcu[4].SOLACI.isEmpty() && v.olcu[4].CAMYUKSEKLIK.isEmpty());
        QCOMPARE(v.olcu[4].SIRANO, 5);
        QCOMPARE(int(v.kasa.size()), 2);
        QCOMPARE(v.kasa[1].UZUNLUK, 1500);
        QCOMPARE(v.kasa[1].SOLACI, 60); // the corner of facade 1, not of the empty one
        QCOMPARE(panel(v, 3, 1).SOLACI, QStringLiteral("7,5"));
        // The panel-less facade's 900 mm is left out of the area: (2.2 + 1.5) x 2.5 = 9.25.
        QCOMPARE(degisken(v, "SistemM2"), QStringLiteral("'9,250'"));
    }

    void coversByPreviousAndNextCorner() {
        const SiparisVerisi v = SiparisRaporuHazirla(
            girdi({cephe(1, "1", 2200, 2500, 95, Uc, UcBaza),
                   cephe(2, "1", 1500, 2500, 0, {"720", "720"}, {"780", "780"})}));
        QCOMPARE(panel(v, 1, 1).SOLKAPAK, QStringLiteral("SD")); // wall: corner 0
        QCOMPARE(panel(v, 1, 1).SAGKAPAK, QStringLiteral("G180"));
        QCOMPARE(panel(v, 1, 3).SOLKAPAK, QStringLiteral("S180"));
        QCOMPARE(panel(v, 1, 3).SAGKAPAK, QStringLiteral("G90")); // 95 degrees
        QCOMPARE(panel(v, 2, 1).SOLKAPAK, QStringLiteral("S90"));
        QCOMPARE(panel(v, 2, 2).SAGKAPAK, QStringLiteral("GD")); // last row of the balcony
        QCOMPARE(panel(v, 1, 1).SERIADI, QStringLiteral("KATLANIR CAM"));
        QCOMPARE(v.olcu[0].SERIADI, QStringLiteral("KATLANIR CAM"));
    }

    // The input holds the seal allocation as "KEY=count" entries; "KP=" has no count, so the lock
    // profile prints as the empty expression ''.
    void sealTexts() {
        SiparisGirdisi g = girdi({cephe(1, "1", 2200, 2000, 0, Uc, UcBaza),
                                  cephe(2, "1", 1500, 2500, 0, {"720"}, {"780"})});
        g.fitil.Fitil = QStringList{"T=3", "D=2", "KP="};
        g.fitil.Kulp = QStringLiteral("'(HOROZ KULP)'");
        const SiparisVerisi v = SiparisRaporuHazirla(g);
        // TekTarafliFitil counts 3 from "T=3", and facade 2's 2500 less FITILPAYI 50 gives 2450.
        // YanDikme is 2500 less YANKASAPAYI 30 = 2470 with 2 pieces. Both are two-line texts
        // joined by CRLF.
        QCOMPARE(degisken(v, "TekTarafliFitil"), QStringLiteral("2450mm\r\n3 Adet"));
        QCOMPARE(degisken(v, "YanDikme"), QStringLiteral("2470mm\r\n2 Adet"));
        QCOMPARE(degisken(v, "KilitProfili"), QStringLiteral("''"));
        QCOMPARE(degisken(v, "_135DereceFitil"), QStringLiteral("''"));
        QCOMPARE(degisken(v, "Kulp"), QStringLiteral("'(HOROZ KULP)'"));
        QCOMPARE(degisken(v, "UsttenGorunus"), QStringLiteral("'0'"));
        // The variables come in a fixed order of thirteen names with UsttenGorunus last, which the
        // database test reads with last().
        QStringList order;
        for (const auto &[n, d] : v.degiskenler)
            order << n;
        QCOMPARE(order, (QStringList{"SistemM2", "CamM2", "Kulp", "YanDikme", "TekTarafliFitil",
                                     "KilitProfili", "KilitProfiliKarsiligi", "SurmeAraFitil",
                                     "UFitil", "CiftTarafliFitil", "_90DereceFitil",
                                     "_135DereceFitil", "UsttenGorunus"}));
    }

    // "70x" and "7,5" are not whole numbers, and a missing second base counts as one too; each
    // case must name facade 2, panel 2 and the offending width.
    void notAWholeNumberStopsNamingTheFacade_data() {
        QTest::addColumn<QStringList>("camlar");
        QTest::addColumn<QStringList>("bazalar");
        QTest::addColumn<QString>("ne");
        QTest::newRow("glass") << QStringList{"700", "70x"} << QStringList{"760", "760"}
                               << "cam genişliği";
        QTest::newRow("base") << QStringList{"700", "700"} << QStringList{"760", "7,5"}
                              << "baza uzunluğu";
        QTest::newRow("base missing")
            << QStringList{"700", "700"} << QStringList{"760"} << "baza uzunluğu";
    }
    void notAWholeNumberStopsNamingTheFacade() {
        QFETCH(QStringList, camlar);
        QFETCH(QStringList, bazalar);
        QFETCH(QString, ne);
        // A good sheet is loaded first so that its row count can prove the failed preparation left
        // the tables untouched.
        MemTable olcu = T_OlcuOlustur(), kasa = T_KasaOlcuOlustur();
        tablolariDoldur(
            SiparisRaporuHazirla(girdi({cephe(1, "1", 1500, 2500, 0, {"720"}, {"780"})})), olcu,
            kasa);
        const int before = olcu.recordCount();
        try {
            const SiparisVerisi v =
                SiparisRaporuHazirla(girdi({cephe(1, "1", 2200, 2500, 90, Uc, UcBaza),
                                            cephe(2, "1", 1500, 2500, 0, camlar, bazalar)}));
            // The throw has to come before the tables are refilled; reaching this line fails the
            // test.
            tablolariDoldur(v, olcu, kasa);
            QFAIL("prepared");
        } catch (const Error &e) {
            QVERIFY2(e.text().contains(QStringLiteral("2. cephenin 2. kanadının ") + ne),
                     qPrintable(e.text()));
        }
        QCOMPARE(olcu.recordCount(), before); // the last sheet stays whole
    }

    // System "3" has no facade: both lists stay empty and the areas still format as '0,000'.
    void emptySystem() {
        const SiparisVerisi v =
            SiparisRaporuHazirla(girdi({cephe(1, "1", 1500, 2500, 0, {"720"}, {"780"})}, "3"));
        QVERIFY(v.olcu.empty() && v.kasa.empty());
        QCOMPARE(degisken(v, "SistemM2"), QStringLiteral("'0,000'"));
        QCOMPARE(degisken(v, "CamM2"), QStringLiteral("'0,000'"));
    }

    void dataSetsInFieldOrderIndexedOnSirano() {
        MemTable olcu = T_OlcuOlustur(), kasa = T_KasaOlcuOlustur();
        QCOMPARE(olcu.fieldNames(),
                 (QStringList{"SERIADI", "BAZANO", "SOLACI", "SOLKAPAK", "BAZAOLCU", "SAGKAPAK",
                              "SAGACI", "CAMGENISLIK", "CAMYUKSEKLIK", "SIRANO", "KASANO"}));
        QCOMPARE(kasa.fieldNames(), (QStringList{"SIRANO", "SOLACI", "UZUNLUK", "SAGACI"}));
        QCOMPARE(olcu.indexField(), QStringLiteral("SIRANO"));
        tablolariDoldur(SiparisRaporuHazirla(girdi({cephe(1, "1", 2200, 2500, 95, Uc, UcBaza)})),
                        olcu, kasa);
        // One header row plus three panel rows.
        QCOMPARE(olcu.recordCount(), 4);
        olcu.first();
        QCOMPARE(olcu.value("BAZANO").toString(), QStringLiteral("1. Cephe"));
        // The header row leaves its cut cells empty.
        QVERIFY(olcu.value("SOLACI").toString().isEmpty());
        olcu.next();
        QCOMPARE(olcu.value("BAZAOLCU").toString(), QStringLiteral("760"));
        QCOMPARE(kasa.recordCount(), 1);
    }

    // The shipped layout prints the sheet: glass cell "width x height", seal text on two lines.
    void shippedLayoutPrintsTheSheet() {
        SiparisGirdisi g = girdi({cephe(1, "1", 2200, 2500, 95, Uc, UcBaza)});
        g.fitil.Fitil = QStringList{"T=3"};
        const SiparisVerisi v = SiparisRaporuHazirla(g);
        MemTable olcu = T_OlcuOlustur(), kasa = T_KasaOlcuOlustur();
        tablolariDoldur(v, olcu, kasa);
        Report r;
        r.setTemplate(siparisDuzeni());
        r.addDataSet(&olcu);
        r.addDataSet(&kasa);
        // The same split the data module uses: values with a line break are handed over as plain
        // text, the rest as expressions.
        for (const auto &[n, d] : v.degiskenler) {
            if (d.contains(u'\n'))
                r.setVariableValue(n, d);
            else
                r.setVariable(n, d);
        }
        r.prepare();
        QStringList texts;
        for (const PreparedPage &p : r.prepared().pages)
            for (const Primitive &i : p.items)
                texts << i.lines.join(u'|');
        QVERIFY(texts.contains(QStringLiteral("700 x 2400")));
        // The facade length, 2200, is printed in the facade's header row.
        QVERIFY(texts.contains(QStringLiteral("2200")));
        QVERIFY2(texts.contains(QStringLiteral("2450mm|3 Adet")), qPrintable(texts.join(" / ")));
        QVERIFY(texts.contains(QStringLiteral("5,040")));         // glass m2: 3 x 0.7 x 2.4
        QVERIFY(texts.contains(QStringLiteral("-2,5")) == false); // last row: no end cut
    }
};

QTEST_MAIN(TstSiparisRaporu)
#include "tst_siparisraporu.moc"
