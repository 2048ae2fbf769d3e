// The panel editor's list rules: kind and direction, the arm allowance with its neighbour, the
// one-panel facade, hand-set widths, and where the preparation stops early.
#include "design/Kanat.h"

#include <QtTest>

using namespace vc::design;

namespace {

// A line list written with ';' ending every line: "35;;20;" is 35, an empty line and 20.
QString L(const char *s) {
    // Each ';' becomes CRLF, so the line lists compared below end every line with CRLF. L(";") is
    // a one-line list whose only line is empty.
    return QString::fromUtf8(s).replace(u';', QStringLiteral("\r\n"));
}

// Arm allowances: rows expect 35 on the panel with the arm, 20 on its neighbour, and 50 on a
// one-panel facade. ACIKLAMA 'KATLANIR' makes kolluSeri false, as gasketedSeries shows.
SeriRow seri() {
    SeriRow s;
    s.ACIKLAMA = QStringLiteral("KATLANIR");
    s.BALKON = 1;
    s.KOLBOSLUK = 35;
    s.KOLBOSLUK2 = 20;
    s.KOLBOSLUKTEK = 50;
    return s;
}

} // namespace

// kanatListeleriniHazirla and kanatOnAyari are pure functions, so each case runs on hand-built
// rows with no database.
class TestKanat : public QObject {
    Q_OBJECT
private slots:
    void lists_data();
    void lists();
    void presets_data();
    void presets();
    void gasketedSeries();
};

// Each row gives a facade of n left panels with its stored lists, the editor's choices for panel
// k, and the seven results expected. Lists are indexed from panel 1: SABIT and KOL hold one
// character per panel, SABITCAM and KOLBOSLUK one line per panel.
void TestKanat::lists_data() {
    QTest::addColumn<int>("n");         // panels of the facade
    QTest::addColumn<QString>("SABIT"); // stored lists
    QTest::addColumn<QString>("KOL");
    QTest::addColumn<QString>("KANATDEGISTIR");
    QTest::addColumn<QString>("SABITCAM");
    QTest::addColumn<QString>("KOLBOSLUK");
    QTest::addColumn<int>("k"); // the editor
    QTest::addColumn<int>("tipi");
    QTest::addColumn<bool>("sola");
    QTest::addColumn<bool>("kol");
    QTest::addColumn<bool>("degisti");
    QTest::addColumn<QString>("uzunluk"); // hand-set width; null: box not ticked
    QTest::addColumn<bool>("seriVar");
    QTest::addColumn<QString>("xSABIT"); // expected
    QTest::addColumn<QString>("xKOL");
    QTest::addColumn<QString>("xKANATDEGISTIR");
    QTest::addColumn<QString>("xSABITCAM");
    QTest::addColumn<QString>("xKOLBOSLUK");
    QTest::addColumn<bool>("xKol");
    QTest::addColumn<bool>("xTamam");

    // A null QString, so uzunluk.isNull() holds and the width box counts as unticked.
    const QString none;
    QTest::newRow("new facade, opening left with arm: neighbour to the right")
        << 6 << ""
        << "0"
        << ""
        << ""
        << "" << 3 << int(KanatAcilir) << true << true << true << none << true << "003"
        << "001"
        << "000000" << L(";;;;;;") << L(";;35;20;;;") << true << true;
    QTest::newRow("opening right with arm: neighbour to the left")
        << 6 << ""
        << "0"
        << ""
        << ""
        << "" << 3 << int(KanatAcilir) << false << true << true << none << true << "004"
        << "001"
        << "000000" << L(";;;;;;") << L(";20;35;;;;") << true << true;
    QTest::newRow("panel 1 opening right: no panel 0, its own line stays")
        << 6 << ""
        << "0"
        << ""
        << ""
        << "" << 1 << int(KanatAcilir) << false << true << true << none << true << "4"
        << "1"
        << "000000" << L(";;;;;;") << L("35;;;;;;") << true << false;
    QTest::newRow("last panel opening left: no panel after it")
        << 6 << ""
        << "0"
        << ""
        << ""
        << "" << 6 << int(KanatAcilir) << true << true << true << none << true << "000003"
        << "000001"
        << "000000" << L(";;;;;;") << L(";;;;;35;") << true << false;
    QTest::newRow("arm ticked on a sliding panel: unticked, both lines emptied")
        << 6 << "030"
        << "010"
        << ""
        << "" << L(";35;20;;;;") << 2 << int(KanatKayar) << true << true << true << none << true
        << "010"
        << "010"
        << "000000" << L(";;;;;;") << L(";;;;;;") << false << true;
    QTest::newRow("one-panel facade takes KOLBOSLUKTEK")
        << 1 << ""
        << "0"
        << ""
        << ""
        << "" << 1 << int(KanatAcilir) << true << true << true << none << true << "3"
        << "1"
        << "0" << L(";") << L("50;") << true << true;
    // Three glass lines left over from a larger facade stay as they are, and the allowance line is
    // still 50.
    QTest::newRow("one-panel facade with widths left from more panels: still KOLBOSLUKTEK")
        << 1 << ""
        << "0"
        << "" << L(";;;") << "" << 1 << int(KanatAcilir) << false << true << true << none << true
        << "4"
        << "1"
        << "0" << L(";;;") << L("50;") << true << true;
    QTest::newRow("allowance lines left beyond the last panel are no neighbour")
        << 6 << ""
        << "0"
        << ""
        << "" << L(";;;;;;;7;") << 6 << int(KanatAcilir) << true << true << true << none << true
        << "000003"
        << "000001"
        << "000000" << L(";;;;;;") << L(";;;;;35;;7;") << true << false;
    QTest::newRow("one-panel facade, arm removed: its line only")
        << 1 << "3"
        << "1"
        << "0" << L(";") << L("50;") << 1 << int(KanatAcilir) << true << false << true << none
        << true << "3"
        << "0"
        << "0" << L(";") << L(";") << false << true;
    QTest::newRow("arm removed from an opening panel: panel and neighbour emptied")
        << 6 << "003"
        << "001"
        << "000000" << L(";;;;;;") << L(";;35;20;;;") << 3 << int(KanatAcilir) << true << false
        << true << none << true << "003"
        << "000"
        << "000000" << L(";;;;;;") << L(";;;;;;") << false << true;
    // With KanatKullanDegisti false, the allowance lines stay '35' and '20' while KOL becomes '1'
    // from the ticked box.
    QTest::newRow("arm box not clicked: allowances untouched, KOL follows the box")
        << 6 << "003"
        << "000"
        << ""
        << "" << L(";;35;20;;;") << 3 << int(KanatAcilir) << true << true << false << none << true
        << "003"
        << "001"
        << "000000" << L(";;;;;;") << L(";;35;20;;;") << true << true;
    QTest::newRow("hand-set width stored as typed")
        << 6 << ""
        << "0"
        << ""
        << ""
        << "" << 2 << int(KanatKayar) << false << false << false << "850" << true << "02"
        << "00"
        << "010000" << L(";850;;;;;") << L(";;;;;;") << false << true;
    // A width '85x' is stored and flagged, but no allowance is written and tamam is false.
    QTest::newRow("width that is not a whole number: stored, arm step skipped")
        << 6 << ""
        << "0"
        << ""
        << ""
        << "" << 3 << int(KanatAcilir) << true << true << true << "85x" << true << "003"
        << "001"
        << "001000" << L(";;85x;;;;") << L(";;;;;;") << true << false;
    // Panel 1's stored 'abc' alone is enough to skip the allowance step for panel 3.
    QTest::newRow("another panel's width not a whole number stops the arm step too")
        << 6 << ""
        << "0"
        << "1" << L("abc;") << "" << 3 << int(KanatAcilir) << true << true << true << none << true
        << "003"
        << "001"
        << "100000" << L("abc;;;;;;") << L(";;;;;;") << true << false;
    QTest::newRow("width box unticked: the hand-set width goes")
        << 6 << ""
        << "0"
        << "010000" << L(";900;;;;;") << "" << 2 << int(KanatKayar) << false << false << false
        << none << true << "02"
        << "00"
        << "000000" << L(";;;;;;") << L(";;;;;;") << false << true;
    // A kind of -1 leaves panel 3's code '4', and only KOL is padded to '000'.
    QTest::newRow("no kind chosen: the panel keeps its code")
        << 6 << "004"
        << "0"
        << ""
        << ""
        << "" << 3 << -1 << true << false << false << none << true << "004"
        << "000"
        << "000000" << L(";;;;;;") << L(";;;;;;") << false << true;
    // A fixed kind gives code 9 whatever sola says.
    QTest::newRow("fixed whatever the direction")
        << 6 << ""
        << "0"
        << ""
        << ""
        << "" << 2 << int(KanatSabit) << false << false << false << none << true << "09"
        << "00"
        << "000000" << L(";;;;;;") << L(";;;;;;") << false << true;
    // n is 4, but the stored lists are longer. Positions 5 to 7 are copied through unchanged, and
    // only panel 2's code changes.
    QTest::newRow("positions beyond the panel count stay")
        << 4 << "000033"
        << "0000001"
        << "0000010" << L(";;;;;;") << L(";;;;;;35;") << 2 << int(KanatKayar) << false << false
        << false << none << true << "020033"
        << "0000001"
        << "0000010" << L(";;;;;;") << L(";;;;;;35;") << false << true;
    // Without a series, the allowance lines stay untouched and tamam is false, while kind and arm
    // are still set.
    QTest::newRow("series missing: allowances untouched")
        << 6 << ""
        << "0"
        << ""
        << "" << L(";;7;;;;") << 3 << int(KanatAcilir) << true << true << true << none << false
        << "003"
        << "001"
        << "000000" << L(";;;;;;") << L(";;7;;;;") << true << false;
    // Panel 7 of 6: SABIT and KOL are only padded to 7 characters of '0', no kind or arm is set,
    // and tamam is false.
    QTest::newRow("panel beyond the facade changes nothing")
        << 6 << "1"
        << "0"
        << ""
        << ""
        << "" << 7 << int(KanatAcilir) << true << true << true << none << true << "1000000"
        << "0000000"
        << "000000" << L(";;;;;;") << L(";;;;;;") << true << false;
}

// Builds the facade and the editor input for panel k. A null uzunluk turns olcuDegistir off and
// passes the filler width '1234', which no expected list contains.
void TestKanat::lists() {
    QFETCH(int, n);
    QFETCH(QString, SABIT);
    QFETCH(QString, KOL);
    QFETCH(QString, KANATDEGISTIR);
    QFETCH(QString, SABITCAM);
    QFETCH(QString, KOLBOSLUK);
    QFETCH(int, k);
    QFETCH(int, tipi);
    QFETCH(bool, sola);
    QFETCH(bool, kol);
    QFETCH(bool, degisti);
    QFETCH(QString, uzunluk);
    QFETCH(bool, seriVar);

    CepheRow c;
    c.ID = 1;
    c.SOLKANATSAYISI = n;
    c.SABIT = SABIT;
    c.KOL = KOL;
    c.KANATDEGISTIR = KANATDEGISTIR;
    c.SABITCAM = SABITCAM;
    c.KOLBOSLUK = KOLBOSLUK;

    KanatGirdisi g;
    g.Cephe = 1;
    g.Kanat = k;
    g.ToplamKanat = n;
    g.kanatTipi = tipi;
    g.sola = sola;
    g.kolKullan = kol;
    g.KanatKullanDegisti = degisti;
    g.olcuDegistir = !uzunluk.isNull();
    g.uzunluk = uzunluk.isNull() ? QStringLiteral("1234") : uzunluk;

    // With seriVar false the series is passed as std::nullopt.
    const KanatListeleri r =
        kanatListeleriniHazirla(c, seriVar ? std::optional<SeriRow>(seri()) : std::nullopt, g);
    QTEST(r.SABIT, "xSABIT");
    QTEST(r.KOL, "xKOL");
    QTEST(r.KANATDEGISTIR, "xKANATDEGISTIR");
    QTEST(r.SABITCAM, "xSABITCAM");
    QTEST(r.KOLBOSLUK, "xKOLBOSLUK");
    QTEST(r.kolKullan, "xKol");
    QTEST(r.tamam, "xTamam");
}

// Codes 1 and 2 preset sliding left and right, 3 and 5 opening left, 4 and 6 opening right, and 9
// fixed. Codes 0 and 7 have no preset.
void TestKanat::presets_data() {
    QTest::addColumn<int>("tipi");
    QTest::addColumn<bool>("var");
    QTest::addColumn<int>("kanatTipi");
    QTest::addColumn<bool>("sola");
    QTest::newRow("1") << 1 << true << int(KanatKayar) << true;
    QTest::newRow("2") << 2 << true << int(KanatKayar) << false;
    QTest::newRow("3") << 3 << true << int(KanatAcilir) << true;
    QTest::newRow("5") << 5 << true << int(KanatAcilir) << true;
    QTest::newRow("4") << 4 << true << int(KanatAcilir) << false;
    QTest::newRow("6") << 6 << true << int(KanatAcilir) << false;
    QTest::newRow("9") << 9 << true << int(KanatSabit) << true;
    QTest::newRow("0") << 0 << false << 0 << false;
    QTest::newRow("7") << 7 << false << 0 << false;
}

// The kind and direction are only compared when a preset exists.
void TestKanat::presets() {
    QFETCH(int, tipi);
    QFETCH(bool, var);
    const std::optional<KanatOnAyari> a = kanatOnAyari(tipi);
    QCOMPARE(a.has_value(), var);
    if (a) {
        QTEST(a->kanatTipi, "kanatTipi");
        QTEST(a->sola, "sola");
    }
}

// Only ACIKLAMA differs between the two calls: 'KATLANIR' makes kolluSeri false and 'CONTALI
// ISICAM 24' makes it true.
void TestKanat::gasketedSeries() {
    SeriRow s = seri();
    QVERIFY(!kolluSeri(s));
    s.ACIKLAMA = QStringLiteral("CONTALI ISICAM 24");
    QVERIFY(kolluSeri(s));
}

// Runs the slots with a QCoreApplication and no GUI application object.
QTEST_GUILESS_MAIN(TestKanat)
#include "tst_kanat.moc"
