// Vent-hole placement and the hole picture, on plain rows.
#include "core/Error.h"
#include "drawing/Canvas.h"
#include "drawing/MenfezYerlesim.h"

#include <QtTest>

using namespace vc;
using namespace vc::drawing;
using design::KapakRow;

namespace {

// "a,b,c" as a stored line list.
QString lines(const QString &csv) {
    // Each non-empty comma-separated item becomes one line ending in CR LF, so "800,800" gives
    // "800\r\n800\r\n" and an empty csv gives an empty string; since empty items are skipped, a
    // blank line cannot be built this way, which is why the refusal rows write such text out by
    // hand.
    QString out;
    for (const QString &w : csv.split(u',', Qt::SkipEmptyParts))
        out += w + QStringLiteral("\r\n");
    return out;
}

// Covers as "from..to:left/right" separated by blanks, e.g. "0..0:25/0 180..180:0/10".
std::vector<KapakRow> kapaklar(const QString &text) {
    // Each blank-separated item must hold a ".." pair before the colon and a "/" pair after it,
    // because both halves are read by index; an empty text yields no covers at all.
    std::vector<KapakRow> rows;
    for (const QString &k : text.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList aci = k.section(u':', 0, 0).split(QStringLiteral(".."));
        const QStringList kalinlik = k.section(u':', 1, 1).split(u'/');
        KapakRow r;
        r.BASLANGICACI = aci[0].toDouble();
        r.BITISACI = aci[1].toDouble();
        r.SOLKAPAKETKALINLIGI = kalinlik[0].toDouble();
        r.SAGKAPAKETKALINLIGI = kalinlik[1].toDouble();
        rows.push_back(r);
    }
    return rows;
}

// Opaque black as QImage::pixel reports it, used to prove that outlines, lines and text were
// really drawn.
constexpr QRgb kBlack = 0xFF000000;

} // namespace

class TstMenfez : public QObject {
    Q_OBJECT
private slots:
    void placement_data();
    void placement();
    void refusals_data();
    void refusals();
    void pictureTexts_data();
    void pictureTexts();
    void holeCentre_data();
    void holeCentre();
};

// Columns are the pane widths, the covers, the series' KASAPAYI, the direction, the typed
// distance, and the expected 1-based panel and distance inside it. With B = 20 each pane owns its
// width plus the gap: from the left, 1000 over 800-wide panes is 1000 - 820 = 180 on panel 2; 819
// stays on panel 1, 820 is 0 on panel 2, and 5000 runs past the facade to 5000 - 2·820 = 3360 on
// the last panel rather than being refused.
void TstMenfez::placement_data() {
    QTest::addColumn<QString>("camlar");
    QTest::addColumn<QString>("kapak");
    QTest::addColumn<int>("kasaPayi");
    QTest::addColumn<bool>("soldan");
    QTest::addColumn<QString>("uzaklik");
    QTest::addColumn<int>("kanat");
    QTest::addColumn<int>("mesafe");

    const QString straight = QStringLiteral("180..180:0/10"); // B = 20, no 0° cover
    QTest::newRow("left, B 20") << "800,800,800" << straight << 6 << true << "1000" << 2 << 180;
    QTest::newRow("right, B 20") << "800,800,800" << straight << 6 << false << "1000" << 2 << 180;
    // From the right, counting starts at the last pane: 950 - 900 - 20 = 30 on panel 2, while from
    // the left the same 950 gives 950 - 700 - 20 = 230.
    QTest::newRow("right, unequal panes")
        << "700,800,900" << straight << 0 << false << "950" << 2 << 30;
    QTest::newRow("left, unequal panes")
        << "700,800,900" << straight << 0 << true << "950" << 2 << 230;
    QTest::newRow("just before the next pane")
        << "800,800,800" << straight << 0 << true << "819" << 1 << 819;
    QTest::newRow("at the next pane") << "800,800,800" << straight << 0 << true << "820" << 2 << 0;
    QTest::newRow("small distance stays left")
        << "800,800,800" << straight << 0 << true << "500" << 1 << 500;
    // A distance inside the first pane counted from the right lands on the rightmost panel, number
    // 3 of 3.
    QTest::newRow("small distance stays right")
        << "800,800,800" << straight << 0 << false << "500" << 3 << 500;
    QTest::newRow("beyond the facade")
        << "800,800,800" << straight << 0 << true << "5000" << 3 << 3360;
    // A single pane takes any distance, even one wider than the pane itself.
    QTest::newRow("one pane") << "1500" << straight << 0 << false << "2000" << 1 << 2000;
    // A 0° cover of 25 with a frame allowance of 6: 100 typed is 70 from the first pane.
    QTest::newRow("25/6 cover, left") << "800,800,800" << QStringLiteral("0..0:25/0 180..180:0/10")
                                      << 6 << true << "100" << 1 << 70;
    // Counted from the right, the cover still takes the same 30 off, 100 - 30 = 70, but on panel
    // 3.
    QTest::newRow("25/6 cover, right") << "800,800,800" << QStringLiteral("0..0:25/0 180..180:0/10")
                                       << 6 << false << "100" << 3 << 70;
    // The range -10..10 contains 0°, so it acts as the 0° cover: 1000 - 30 - 820 = 150 on panel 2.
    QTest::newRow("25/6 cover, into panel 2")
        << "800,800,800" << QStringLiteral("-10..10:25/0 180..180:0/10") << 6 << true << "1000" << 2
        << 150;
    // Cover values are rounded halves to even; the last 180° cover sets the gap.
    QTest::newRow("rounded, last straight cover wins")
        << "800,800,800" << QStringLiteral("0..0:24.5/0 170..190:0/10 180..185:0/12.5") << 6 << true
        << "1000" << 2 << 1000 - 29 - 824;
    // With no 0° cover nothing comes off, and with no 180° cover the gap is 0: 1000 - 800 = 200 on
    // panel 2.
    QTest::newRow("no covers") << "800,800,800"
                               << "" << 6 << true << "1000" << 2 << 200;
    // A cover whose range holds neither 0° nor 180° is ignored, giving the same 200 as no covers.
    QTest::newRow("covers of other angles")
        << "800,800,800" << QStringLiteral("90..135:30/30") << 6 << true << "1000" << 2 << 200;
}

// Only the pane widths and KASAPAYI are filled in; every other facade and series field stays at
// its default.
void TstMenfez::placement() {
    QFETCH(QString, camlar);
    QFETCH(QString, kapak);
    QFETCH(int, kasaPayi);
    QFETCH(bool, soldan);
    QFETCH(QString, uzaklik);
    QFETCH(int, kanat);
    QFETCH(int, mesafe);
    design::CepheRow cephe;
    cephe.CAMUZUNLUK = lines(camlar);
    design::SeriRow seri;
    seri.KASAPAYI = kasaPayi;
    MenfezGirdisi g;
    g.Yon = soldan ? MenfezYonu::Soldan : MenfezYonu::Sagdan;
    g.Uzaklik = uzaklik;
    // Covers are passed apart from the series, so each row can vary them without a database.
    const MenfezYeri yer = menfezYerlestir(g, cephe, seri, kapaklar(kapak));
    QCOMPARE(yer.KanatID, kanat);
    QCOMPARE(yer.Mesafe, mesafe);
}

// Each row gives the stored widths as raw text, the typed distance, and a piece the error text
// must contain; the width errors name the bad line by its panel number, "2." for the second line.
void TstMenfez::refusals_data() {
    QTest::addColumn<QString>("camuzunluk");
    QTest::addColumn<QString>("uzaklik");
    QTest::addColumn<QString>("says");
    QTest::newRow("no computed widths") << ""
                                        << "1000"
                                        << "cam ölçüleri hesaplanmamış";
    QTest::newRow("width not a number") << lines("800,8x0,800") << "1000"
                                        << "2. kanadının cam ölçüsü (CAMUZUNLUK) '8x0'";
    // Written by hand because lines() would drop the blank middle line; the empty second line is
    // refused by naming panel 2.
    QTest::newRow("empty width line") << "800\r\n\r\n800\r\n"
                                      << "1000"
                                      << "2. kanadının";
    QTest::newRow("empty distance") << lines("800") << ""
                                    << "Merkeze olan uzaklığı";
    // A comma decimal does not count as a whole number.
    QTest::newRow("distance not whole") << lines("800") << "12,5"
                                        << "'12,5' bir tam sayı değil";
}

// The facade is given 3 panels and the number 2; when no widths were computed at all, the message
// must also open with that facade number.
void TstMenfez::refusals() {
    QFETCH(QString, camuzunluk);
    QFETCH(QString, uzaklik);
    QFETCH(QString, says);
    design::CepheRow cephe;
    cephe.CAMUZUNLUK = camuzunluk;
    cephe.SOLKANATSAYISI = 3;
    MenfezGirdisi g;
    g.CepheNo = 2;
    g.Uzaklik = uzaklik;
    try {
        // Empty series and cover list: every row here must be refused before they could matter.
        menfezYerlestir(g, cephe, {}, {});
        QFAIL("placed");
    } catch (const Error &e) {
        QVERIFY2(e.text().contains(says), qPrintable(e.text()));
        if (camuzunluk.isEmpty())
            QVERIFY2(e.text().startsWith(QStringLiteral("2 numaralı cephe")), qPrintable(e.text()));
    }
}

// The top text is USTMESAFE less half the glass gap in whole numbers: 300 - 45/2 = 278, 300 - 80/2
// = 260, 300 - 20/2 = 290, 300 - 47/2 = 277. With SOLMESAFE 0 the side text is half the pane on
// YON 1, 900/2 = 450 and 901 printed as 450, but stays 0 on YON 2.
void TstMenfez::pictureTexts_data() {
    QTest::addColumn<int>("yon");
    QTest::addColumn<int>("solMesafe");
    QTest::addColumn<int>("genislik");
    QTest::addColumn<QString>("yan");   // side text
    QTest::addColumn<QString>("ust");   // top text
    QTest::addColumn<QString>("cap");   // diameter text
    QTest::addColumn<int>("ustMesafe"); // USTMESAFE
    QTest::addColumn<int>("camBosluk");
    // A centred hole of the panel editor on a 900 mm pane: half the pane at the left.
    QTest::newRow("panel editor") << 1 << 0 << 900 << "450"
                                  << "278"
                                  << "R: 120" << 300 << 45;
    QTest::newRow("from the left") << 1 << 180 << 800 << "180"
                                   << "260"
                                   << "R: 120" << 300 << 80;
    QTest::newRow("from the right") << 2 << 180 << 800 << "180"
                                    << "290"
                                    << "R: 120" << 300 << 20;
    QTest::newRow("right, zero stays zero") << 2 << 0 << 900 << "0"
                                            << "300"
                                            << "R: 120" << 300 << 0;
    QTest::newRow("odd pane, odd gap") << 1 << 0 << 901 << "450"
                                       << "277"
                                       << "R: 120" << 300 << 47;
}

// The picture is a fixed 100 × 150 whatever the pane size; its texts are compared pixel by pixel
// against the same strings drawn on a fresh Canvas, so moving a text or changing its font in
// either place breaks the test.
void TstMenfez::pictureTexts() {
    QFETCH(int, yon);
    QFETCH(int, solMesafe);
    QFETCH(int, genislik);
    QFETCH(QString, yan);
    QFETCH(QString, ust);
    QFETCH(QString, cap);
    QFETCH(int, ustMesafe);
    QFETCH(int, camBosluk);
    MenfezRow m;
    m.YON = yon;
    m.SOLMESAFE = solMesafe;
    m.USTMESAFE = ustMesafe;
    m.CAP = 120;
    const QImage img = DelikResmi(m, genislik, camBosluk);
    QCOMPARE(img.size(), QSize(100, 150));

    // Each text sits in its cell exactly as the canvas writes it on white.
    Canvas ref(100, 150);
    // Left-measured side text starts at x = 10; otherwise it is right-aligned to end at x = 90,
    // using the canvas's own measured width.
    const int yanX = yon == 1 ? 10 : 90 - ref.textWidth(yan);
    const struct {
        QString text;
        int x, y;
    } texts[] = {{yan, yanX, 30}, {ust, 55, 10}, {cap, 10, 60}};
    for (const auto &t : texts)
        ref.textOut(t.x, t.y, t.text);
    const QImage refImg = ref.image();
    for (const auto &t : texts) {
        // Cells use inclusive bounds; the count of black pixels proves each text was drawn, since
        // two blank cells would also compare equal.
        const QRect cell(t.x, t.y, ref.textWidth(t.text), ref.textHeight(t.text));
        int black = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                QCOMPARE(img.pixel(x, y), refImg.pixel(x, y));
                black += img.pixel(x, y) == kBlack;
            }
        QVERIFY2(black > 5, qPrintable(t.text));
    }

    // The pane's outline and the hole's outline.
    QCOMPARE(img.pixel(5, 5), kBlack);
    QCOMPARE(img.pixel(94, 144), kBlack);
    QCOMPARE(img.pixel(50, 59), kBlack);
    // A point that neither outline may cover, so it must stay white.
    QCOMPARE(img.pixel(60, 100), 0xFFFFFFFF);
    // The dimension line runs from the measuring side to the centre, then up to y = 10; the
    // hole's inside on the other side of the centre stays white.
    const QRect side(yanX, 30, ref.textWidth(yan), ref.textHeight(yan));
    // The segment spans x 20..50 for YON 1 and 50..80 otherwise; pixels under the side text are
    // skipped because the text is drawn across the line.
    const int from = yon == 1 ? 20 : 50, to = yon == 1 ? 50 : 80;
    for (int x = from; x <= to; ++x)
        if (!side.contains(x, 40))
            QCOMPARE(img.pixel(x, 40), kBlack);
    // The white run lies just past x = 50, on the side away from the measurement.
    for (int x = yon == 1 ? 52 : 33; x <= (yon == 1 ? 66 : 48); ++x)
        QCOMPARE(img.pixel(x, 40), 0xFFFFFFFF);
    for (int y = 11; y <= 40; ++y)
        QCOMPARE(img.pixel(50, y), kBlack);
    // The vertical line stops below y = 10, the row where the top text begins.
    QVERIFY(img.pixel(50, 10) != kBlack);
}

// X is SOLMESAFE from the left edge for YON 1 and the pane width less it otherwise, 800 - 180 =
// 620 and 900 - 100 = 800; SOLMESAFE 0 on YON 1 means the middle, 900/2 = 450. Y follows the same
// rule as the top text: 2000 - (300 - 50/2) = 1725, and 2000 - (300 - 47/2) = 1723.
void TstMenfez::holeCentre_data() {
    QTest::addColumn<int>("yon");
    QTest::addColumn<int>("solMesafe");
    QTest::addColumn<int>("genislik");
    QTest::addColumn<int>("yukseklik");
    QTest::addColumn<int>("ustMesafe");
    QTest::addColumn<int>("camBosluk");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("yan"); // the side distance the picture prints
    // y = H - (USTMESAFE - CAMBOSLUK div 2): 2450 - (300 - 22) with CAMBOSLUK 45.
    QTest::newRow("from the left")
        << 1 << 180 << 800 << 2450 << 300 << 45 << 180.0 << 2172.0 << "180";
    QTest::newRow("from the right")
        << 2 << 180 << 800 << 2450 << 300 << 45 << 620.0 << 2172.0 << "180";
    QTest::newRow("centred") << 1 << 0 << 900 << 2000 << 300 << 50 << 450.0 << 1725.0 << "450";
    // The middle of an odd pane is a half millimetre; the picture prints the whole part.
    QTest::newRow("centred, odd pane")
        << 1 << 0 << 901 << 2000 << 300 << 47 << 450.5 << 1723.0 << "450";
    // 0 from the right is the right edge, not the middle.
    QTest::newRow("right edge") << 2 << 0 << 900 << 2000 << 300 << 0 << 900.0 << 1700.0 << "0";
    // A YON that is neither 1 nor 2 is measured from the right, as the picture draws it.
    QTest::newRow("no side stored")
        << 0 << 100 << 900 << 2000 << 300 << 0 << 800.0 << 1700.0 << "100";
}

// After the coordinates, the picture's side and top texts are compared against a reference drawn
// from those coordinates, so the function and the picture cannot drift apart.
void TstMenfez::holeCentre() {
    QFETCH(int, yon);
    QFETCH(int, solMesafe);
    QFETCH(int, genislik);
    QFETCH(int, yukseklik);
    QFETCH(int, ustMesafe);
    QFETCH(int, camBosluk);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, yan);
    MenfezRow m;
    m.YON = yon;
    m.SOLMESAFE = solMesafe;
    m.USTMESAFE = ustMesafe;
    m.CAP = 80;
    const DelikMerkezi c = delikMerkezi(m, genislik, yukseklik, camBosluk);
    QCOMPARE(c.X, x);
    QCOMPARE(c.Y, y);

    // The picture prints the same numbers: the side distance at its side, the distance from
    // the glass's top edge (H - y) above the centre.
    const QImage img = DelikResmi(m, genislik, camBosluk);
    Canvas ref(100, 150);
    // H - Y turns the centre back into the printed top distance, e.g. 2450 - 2172 = 278;
    // QString::number prints a whole double without decimals.
    const QString ust = QString::number(yukseklik - y);
    const int yanX = yon == 1 ? 10 : 90 - ref.textWidth(yan);
    ref.textOut(yanX, 30, yan);
    ref.textOut(55, 10, ust);
    const QImage refImg = ref.image();
    // Half-open bounds here cover the same cells as the inclusive QRect loops in pictureTexts.
    for (const auto &[text, x0, y0] : {std::tuple{yan, yanX, 30}, std::tuple{ust, 55, 10}})
        for (int py = y0; py < y0 + ref.textHeight(text); ++py)
            for (int px = x0; px < x0 + ref.textWidth(text); ++px)
                QCOMPARE(img.pixel(px, py), refImg.pixel(px, py));
}

QTEST_MAIN(TstMenfez)
#include "tst_menfez.moc"
