/*
 * Tests the facade drawing: CepheleriCiz lays a row of facades side by side on one picture and
 * returns the picture, a map of panel rectangles (CamPos) with each panel's kind and origin, and a
 * count of opening panels. It also tests the helpers CamPosBul, GetKolBosluk, AciliYaziYaz and
 * CamYaziRengi. Builders make facades 2000 mm high with a glass-length list and a series, and they
 * mark the first and last facade as the balcony's ends. The tests then check map entries and
 * pixels at fixed offsets from the frames' origin X = 10, Y = 20. The expected numbers follow from
 * the rules the rows show. A facade of L mm gets a frame L / 8 + 8 pixels wide, frames are 30
 * pixels apart, and panels start 4 pixels inside the frame.
 */
#include "drawing/CepheCizim.h"
#include "drawing/RAL.h"

#include "design/PanelList.h"

#include <QTest>

using namespace vc;
using namespace vc::design;
using namespace vc::drawing;

namespace {

const QColor kCam(0xAD, 0xD8, 0xE6);    // MAVİ
const QColor kProfil(0x80, 0x80, 0x80); // ELOKSAL, the same grey as the hinge blocks
const QColor kProfilRal(0x29, 0x31, 0x33);
// Pixels are compared as QRgb; the QColor constants are compared through rgb() in the same form.
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kGrey = qRgb(0x80, 0x80, 0x80);
// Every vertical position in these tests is counted from Y = 20, the top of the frames.
constexpr int Y = 20;

// Glass-length and arm-gap lists are stored as one multi-line text, built here by
// PanelList::formatLines.
QString lines(const QStringList &l) {
    return PanelList::formatLines(l);
}

// ACISI as stored: a whole number, or NULL for an empty text.
void aciYaz(CizimCephesi &c, const QString &acisi) {
    c.ACISIVAR = !acisi.isEmpty();
    // toInt yields 0 for empty text, so only ACISIVAR tells a NULL angle from 0.
    c.ACISI = acisi.toInt();
}

// `sol` and `sag` are the left and right panel counts; `balkon` picks the series kind, 0 sliding
// and 1 folding as the rail tests label them.
CizimCephesi cephe(int id, int uzunluk, int sol, int sag, const QStringList &cam, int balkon = 0) {
    CizimCephesi c;
    c.ID = id;
    c.UZUNLUK = uzunluk;
    c.YUKSEKLIK = 2000;
    c.SOLKANATSAYISI = sol;
    c.SAGKANATSAYISI = sag;
    aciYaz(c, QStringLiteral("0"));
    c.CAMUZUNLUK = lines(cam);
    c.KOL = QStringLiteral("0");
    c.Seri.BALKON = balkon;
    c.Seri.CAMBOSLUK = 60;
    c.Seri.ACIKLAMA = QStringLiteral("TEST SERI");
    return c;
}

// A single facade is marked as both first and last; tests that need a middle system clear these
// flags afterwards.
CizimGirdisi girdi(std::vector<CizimCephesi> cepheler, CizimHedefi hedef = CizimHedefi::Ekran) {
    CizimGirdisi g;
    g.Cepheler = std::move(cepheler);
    if (!g.Cepheler.empty()) {
        g.Cepheler.front().BalkonIlkCephe = true;
        g.Cepheler.back().BalkonSonCephe = true;
    }
    g.CamRengi = kCam;
    g.ProfilRengi = kProfil;
    g.Hedef = hedef;
    return g;
}

// Red pixels of `img` inside `area`, as points relative to the area's corner.
QList<QPoint> redMask(const QImage &img, const QRect &area) {
    QList<QPoint> m;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (img.valid(x, y) && img.pixel(x, y) == kRed)
                m << QPoint(x - area.left(), y - area.top());
    return m;
}

int count(const QImage &img, const QRect &area, QRgb c) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += img.valid(x, y) && img.pixel(x, y) == c;
    return n;
}

// The kind of movement the symbol on a panel shows, read from its pixels.
int symbolOn(const QImage &img, const TCamPos &p, int H) {
    const int P = p.R.Left;
    const int PW = p.R.Right - p.R.Left;
    const int cy = Y + H / 2;
    const int cx = P + PW / 2;
    if (img.pixel(P + PW - 7, Y + 10) == kGrey && img.pixel(P + PW - 15, Y + 12) == kBlack)
        return 3;
    if (img.pixel(P + 6, Y + 10) == kGrey && img.pixel(P + 15, Y + 12) == kBlack)
        return 4;
    if (img.pixel(cx, cy - 15) == kBlue && img.pixel(cx - 14, cy) == kBlue)
        return img.pixel(P + PW - 3, cy) == kBlack ? 5 : 6;
    if (img.pixel(P + 12, cy - 3) == kBlue && img.pixel(cx, cy) == kBlue)
        return 1;
    if (img.pixel(P + PW - 12, cy - 3) == kBlue && img.pixel(cx, cy) == kBlue)
        return 2;
    // -1 means blue is present but no probe matched.
    if (count(img, QRect(QPoint(P, p.R.Top), QPoint(P + PW - 1, p.R.Bottom - 1)), kBlue) == 0)
        return 0;
    return -1;
}

} // namespace

class TstCepheCiz : public QObject {
    Q_OBJECT
private slots:
    void panelPositions_data();
    void panelPositions();
    void frameAndRails_data();
    void frameAndRails();
    void endPostsOnlyOnBalconyEnds_data();
    void endPostsOnlyOnBalconyEnds();
    void panelKinds_data();
    void panelKinds();
    void panelMap();
    void moreThanHundredPanels();
    void ventHoleMarkOncePerPanel();
    void panelTexts();
    void panelNumbersOnDarkGlass();
    void angleLabel_data();
    void angleLabel();
    void badListsRaise_data();
    void badListsRaise();
    void hugeLengthIsCapped();
    void aciliYaziYaz();
    void getKolBosluk_data();
    void getKolBosluk();
};

void TstCepheCiz::panelPositions_data() {
    QTest::addColumn<int>("uzunluk");
    QTest::addColumn<QStringList>("cam");
    QTest::addColumn<QList<int>>("lefts");
    QTest::addColumn<QList<int>>("rights");
    // X = 10. 2400 mm: frame 308 wide, panels 98, 98, 100 starting at X+4, X+104, X+204.
    QTest::newRow("three 800") << 2400 << QStringList{"800", "800", "800"}
                               << QList<int>{14, 114, 214} << QList<int>{112, 212, 314};
    QTest::newRow("single") << 1000 << QStringList{"940"} << QList<int>{14} << QList<int>{139};
    // 3000 mm shared 1:2 -> 125 and 375 pixels; the last panel takes what is left.
    QTest::newRow("uneven") << 3000 << QStringList{"1000", "2000"} << QList<int>{14, 139}
                            << QList<int>{137, 389};
    // The share is rounded halves to even: 1000/3 * 1 = 333.33 -> 333 -> 41 pixels.
    QTest::newRow("thirds") << 1000 << QStringList{"1", "1", "1"} << QList<int>{14, 55, 96}
                            << QList<int>{53, 94, 139};
}

void TstCepheCiz::panelPositions() {
    QFETCH(int, uzunluk);
    QFETCH(QStringList, cam);
    QFETCH(QList<int>, lefts);
    QFETCH(QList<int>, rights);
    const int n = static_cast<int>(cam.size());
    const CizimSonucu r = CepheleriCiz(girdi({cephe(7, uzunluk, n, 0, cam)}));
    QCOMPARE(r.CamPosCount(), n);
    const QImage &img = r.Resim;
    for (int k = 0; k < n; ++k) {
        const TRect &g = r.CamPos[static_cast<std::size_t>(k)].R;
        QCOMPARE(g.Left, lefts[k]);
        QCOMPARE(g.Right, rights[k]);
        // A sliding series on the screen target sets the glass 14 pixels in from the top and
        // bottom of the 180-pixel frame.
        QCOMPARE(g.Top, Y + 14);
        QCOMPARE(g.Bottom, Y + 180 - 14);
        // The glass pane on the picture: outline on its first and last column, glass inside.
        const int mid = Y + 100;
        QCOMPARE(img.pixel(g.Left, mid), kBlack);
        // R.Right is one past the pane's last column, so the outline sits at Right - 1.
        QCOMPARE(img.pixel(g.Right - 1, mid), kBlack);
        QCOMPARE(img.pixel(g.Left + 1, Y + 20), kCam.rgb());
        QCOMPARE(img.pixel(g.Right - 2, Y + 20), kCam.rgb());
        // Its panel frame above the glass is profile.
        QCOMPARE(img.pixel(g.Left + 1, Y + 8), kProfil.rgb());
    }
    // W is recomputed from the length: 2400 / 8 + 8 = 308, and the last panel ends 4 pixels before
    // the frame's right edge.
    const int W = uzunluk / 8 + 8;
    QCOMPARE(r.CamPos.back().R.Right, 10 + W - 4);
}

void TstCepheCiz::frameAndRails_data() {
    QTest::addColumn<int>("balkon");
    QTest::addColumn<int>("hedef");
    QTest::newRow("sliding, screen") << 0 << int(CizimHedefi::Ekran);
    QTest::newRow("folding, screen") << 1 << int(CizimHedefi::Ekran);
    QTest::newRow("sliding, report") << 0 << int(CizimHedefi::Rapor);
    QTest::newRow("folding, report") << 1 << int(CizimHedefi::Rapor);
}

void TstCepheCiz::frameAndRails() {
    QFETCH(int, balkon);
    QFETCH(int, hedef);
    // The report target draws frames 160 pixels high, the screen target 180.
    const int H = hedef == int(CizimHedefi::Rapor) ? 160 : 180;
    const CizimSonucu r = CepheleriCiz(girdi(
        {cephe(1, 2400, 2, 0, {"1200", "1200"}, balkon), cephe(2, 1600, 0, 1, {"1600"}, balkon)},
        CizimHedefi(hedef)));
    const QImage &img = r.Resim;
    // Running width 10 + (300 + 38) + (200 + 38), plus 100.
    QCOMPARE(img.width(), 686);
    // The picture's size is the same for both targets; only the frame height changes.
    QCOMPARE(img.height(), 238);
    // Frames: 308 and 208 pixels wide at X = 10 and X = 10 + 308 + 30.
    for (const auto &[x, w] : {std::pair{10, 308}, std::pair{348, 208}}) {
        QCOMPARE(img.pixel(x, Y + 60), kBlack);
        QCOMPARE(img.pixel(x + w - 1, Y + 60), kBlack);
        // Frame outlines occupy columns x..x + w - 1 and rows down to Y + H - 1, with nothing
        // outside.
        QCOMPARE(img.pixel(x + w, Y + 60), kWhite);
        QCOMPARE(img.pixel(x - 1, Y + 60), kWhite);
        QCOMPARE(img.pixel(x + 2, Y + H - 1), kBlack);
        QCOMPARE(img.pixel(x + 2, Y + H), kWhite);
    }
    // Rails: a folding series has 15-pixel rails with an inner line at 5, a sliding one
    // 5-pixel rails.
    const int x = 200;
    if (balkon == 1) {
        QCOMPARE(img.pixel(x, Y + 5), kBlack);
        QCOMPARE(img.pixel(x, Y + 14), kBlack);
        QCOMPARE(img.pixel(x, Y + 10), kProfil.rgb());
        QCOMPARE(img.pixel(x, Y + H - 15), kBlack);
        QCOMPARE(img.pixel(x, Y + H - 6), kBlack);
        // The deeper folding rails push the glass 24 pixels in instead of 14.
        QCOMPARE(r.CamPos[0].R.Top, Y + 24);
        QCOMPARE(r.CamPos[0].R.Bottom, Y + H - 24);
    } else {
        QCOMPARE(img.pixel(x, Y + 4), kBlack);
        QCOMPARE(img.pixel(x, Y + H - 5), kBlack);
        QCOMPARE(img.pixel(x, Y + 3), kProfil.rgb());
        QCOMPARE(img.pixel(x, Y + 10), kProfil.rgb());
        QCOMPARE(r.CamPos[0].R.Top, Y + 14);
        QCOMPARE(r.CamPos[0].R.Bottom, Y + H - 14);
    }
    // The length label sits centred under each frame, red on white.
    const QList<QPoint> ink = redMask(img, QRect(10, Y + H + 5, 308, 20));
    QVERIFY(!ink.isEmpty());
    int minX = 1000, maxX = 0;
    for (const QPoint &p : ink) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
    }
    // The ink's centre must lie within 3 pixels of 154, half the frame's 308.
    QVERIFY(std::abs((minX + maxX) / 2 - 154) <= 3);
}

void TstCepheCiz::endPostsOnlyOnBalconyEnds_data() {
    QTest::addColumn<bool>("ilk");
    QTest::addColumn<bool>("son");
    QTest::newRow("whole balcony") << true << true;
    QTest::newRow("first system") << true << false;
    QTest::newRow("last system") << false << true;
    QTest::newRow("middle system") << false << false;
}

void TstCepheCiz::endPostsOnlyOnBalconyEnds() {
    QFETCH(bool, ilk);
    QFETCH(bool, son);
    CizimGirdisi g = girdi({cephe(1, 800, 1, 0, {"800"}), cephe(2, 800, 0, 1, {"800"})});
    g.Cepheler[0].BalkonIlkCephe = ilk;
    g.Cepheler[1].BalkonSonCephe = son;
    aciYaz(g.Cepheler[0], QStringLiteral("0"));
    aciYaz(g.Cepheler[1], QStringLiteral("0"));
    const QImage img = CepheleriCiz(g).Resim;
    const int x1 = 10;            // first frame, 108 wide
    // 800 / 8 + 8 = 108 pixels, with the 30-pixel gap before the second frame.
    const int x2 = 10 + 108 + 30; // second frame
    // Inside the top rail: an end post's inner edge at X + 4 (first) and X + W - 5 (last).
    QCOMPARE(img.pixel(x1 + 4, Y + 2), ilk ? kBlack : kProfil.rgb());
    QCOMPARE(img.pixel(x1 + 108 - 5, Y + 2), kProfil.rgb());
    QCOMPARE(img.pixel(x2 + 4, Y + 2), kProfil.rgb());
    QCOMPARE(img.pixel(x2 + 108 - 5, Y + 2), son ? kBlack : kProfil.rgb());
    // The post runs the full height.
    QCOMPARE(img.pixel(x1 + 4, Y + 178), ilk ? kBlack : kProfil.rgb());
    QCOMPARE(img.pixel(x2 + 108 - 5, Y + 178), son ? kBlack : kProfil.rgb());
}

void TstCepheCiz::panelKinds_data() {
    QTest::addColumn<int>("balkon");
    QTest::addColumn<QString>("sabitA");
    QTest::addColumn<QList<int>>("kinds");
    QTest::addColumn<int>("acilir");
    // A: 2 left, 1 right; B: 0 left, 2 right. The right run of A goes on into B.
    QTest::newRow("folding") << 1 << "" << QList<int>{3, 1, 2, 2, 4} << 2;
    QTest::newRow("sliding") << 0 << "" << QList<int>{1, 1, 2, 2, 2} << 0;
    QTest::newRow("folding, fixed and arm") << 1 << "096" << QList<int>{3, 9, 6, 2, 4} << 2;
    QTest::newRow("sliding, opening set") << 0 << "405" << QList<int>{4, 1, 5, 2, 2} << 1;
    // Each SABIT digit is taken for one panel of the facade, with 0 keeping the computed kind; in
    // these rows AcilirKanat equals the number of panels of kind 3 or 4.
    QTest::newRow("digit outside the table") << 1 << "7" << QList<int>{7, 1, 2, 2, 4} << 1;
}

void TstCepheCiz::panelKinds() {
    QFETCH(int, balkon);
    QFETCH(QString, sabitA);
    QFETCH(QList<int>, kinds);
    QFETCH(int, acilir);
    CizimCephesi a = cephe(1, 2400, 2, 1, {"800", "800", "800"}, balkon);
    a.SABIT = sabitA;
    const CizimCephesi b = cephe(2, 1600, 0, 2, {"800", "800"}, balkon);
    const CizimSonucu r = CepheleriCiz(girdi({a, b}));
    QCOMPARE(r.CamPosCount(), 5);
    QCOMPARE(r.AcilirKanat, acilir);
    for (int i = 0; i < 5; ++i) {
        const TCamPos &p = r.CamPos[static_cast<std::size_t>(i)];
        const int kind = kinds[i];
        QCOMPARE(p.Tipi, kind);
        // Kinds 9 and 7 draw no symbol; every other kind must be read back from the picture as
        // itself.
        const int shown = kind == 9 || kind == 7 ? 0 : kind;
        QCOMPARE(symbolOn(r.Resim, p, 180), shown);
    }
}

void TstCepheCiz::panelMap() {
    CizimCephesi a = cephe(11, 2400, 2, 1, {"800", "800", "800"});
    // KANATDEGISTIR and KOL are read one character per panel; a panel past the end of
    // KANATDEGISTIR reads '0', and a non-digit KOL character reads 0.
    a.KANATDEGISTIR = QStringLiteral("01");
    a.KOL = QStringLiteral("1x");
    CizimCephesi b = cephe(12, 1600, 1, 1, {"790", "810"});
    b.KOL = QStringLiteral("");
    CizimCephesi c = cephe(13, 1800, 1, 1, {"900", "900", "17"}); // extra line: no panel
    // Facade 15 has no panels but still takes a frame, 900 / 8 + 8 = 120 pixels, which shifts the
    // facades after it.
    const CizimSonucu r = CepheleriCiz(girdi({a, cephe(15, 900, 0, 0, {}), b, c}));
    QCOMPARE(r.CamPosCount(), 7);
    const TCamPos &e1 = r.CamPos[0];
    QCOMPARE(e1.Cephe, 11);
    QCOMPARE(e1.Kanat, 1);
    QCOMPARE(e1.ToplamKanat, 3);
    QCOMPARE(e1.Uzunluk, 800);
    QCOMPARE(e1.KanatDegistir, QChar(u'0'));
    QCOMPARE(e1.Kol, 1);
    QCOMPARE(e1.R, (TRect{14, Y + 14, 112, Y + 166}));
    QCOMPARE(r.CamPos[1].KanatDegistir, QChar(u'1'));
    QCOMPARE(r.CamPos[1].Kol, 0); // not a digit
    QCOMPARE(r.CamPos[2].KanatDegistir, QChar(u'0'));
    const TCamPos &e4 = r.CamPos[3];
    QCOMPARE(e4.Cephe, 12);
    QCOMPARE(e4.Kanat, 1);
    QCOMPARE(e4.ToplamKanat, 2);
    QCOMPARE(e4.Uzunluk, 790);
    // Frames: 308 at 10, 120 at 348 (no panels), 208 at 498, 233 at 736.
    QCOMPARE(e4.R.Left, 498 + 4);
    const TCamPos &e7 = r.CamPos[6];
    QCOMPARE(e7.Cephe, 13);
    QCOMPARE(e7.Kanat, 2);
    QCOMPARE(e7.Uzunluk, 900);
    QCOMPARE(e7.R.Right, 736 + 233 - 4);

    // Hits: edges included, gaps between panels and the frame hit nothing.
    QCOMPARE(CamPosBul(r.CamPos, 14, Y + 14), 0);
    QCOMPARE(CamPosBul(r.CamPos, 112, Y + 166), 0);
    QCOMPARE(CamPosBul(r.CamPos, 113, Y + 100), -1);
    QCOMPARE(CamPosBul(r.CamPos, 114, Y + 100), 1);
    QCOMPARE(CamPosBul(r.CamPos, 60, Y + 13), -1);
    QCOMPARE(CamPosBul(r.CamPos, 400, Y + 100), -1);
    QCOMPARE(CamPosBul(r.CamPos, 736 + 229, Y + 100), 6);
}

// The map and the run of panel groups are not limited to 100 panels.
void TstCepheCiz::moreThanHundredPanels() {
    std::vector<CizimCephesi> cepheler;
    for (int id = 1; id <= 4; ++id)
        cepheler.push_back(cephe(id, 3000, 15, 15, QStringList(30, QStringLiteral("100")), 1));
    const CizimSonucu r = CepheleriCiz(girdi(cepheler));
    QCOMPARE(r.CamPosCount(), 120);
    const TCamPos &first4 = r.CamPos[90];
    QCOMPARE(first4.Cephe, 4);
    QCOMPARE(first4.Kanat, 1);
    QCOMPARE(first4.Tipi, 3); // follows the right run of the third facade
    QCOMPARE(r.CamPos[105].Tipi, 2);
    const TCamPos &last = r.CamPos[119];
    QCOMPARE(last.Cephe, 4);
    QCOMPARE(last.Kanat, 30);
    QCOMPARE(last.Tipi, 4);
    QCOMPARE(r.AcilirKanat, 8);
    // Frames of 383 pixels: the fourth starts at 10 + 3 * 413.
    QCOMPARE(last.R.Right, 10 + 3 * 413 + 383 - 4);
    QCOMPARE(r.Resim.width(), 10 + 4 * 413 + 100);
}

void TstCepheCiz::ventHoleMarkOncePerPanel() {
    // Draws the same three-panel facade with the given vent-hole list, whose entries are 1-based
    // panel numbers.
    auto draw = [](std::vector<int> holes) {
        CizimCephesi c = cephe(3, 2400, 3, 0, {"800", "800", "800"});
        c.MenfezKanatId = std::move(holes);
        return CepheleriCiz(girdi({c}));
    };
    const CizimSonucu none = draw({});
    const CizimSonucu one = draw({2});
    const CizimSonucu two = draw({2, 2});
    const CizimSonucu other = draw({5, 0});
    // A repeated number draws the mark once, and numbers outside 1..3 (5 and 0) draw nothing.
    QCOMPARE(two.Resim, one.Resim);
    QCOMPARE(other.Resim, none.Resim);
    QVERIFY(one.Resim != none.Resim);
    // The mark: a profile-coloured disc of 20 pixels across, centred a third down panel 2.
    const TCamPos &p = one.CamPos[1];
    const int cx = p.R.Left + (p.R.Right - p.R.Left) / 2;
    const int cy3 = Y + 180 / 3;
    QCOMPARE(one.Resim.pixel(cx, cy3), kProfil.rgb());
    QCOMPARE(one.Resim.pixel(cx - 10, cy3), kBlack);
    // The disc spans cx - 10 to cx + 9, 20 pixels, with a black outline and profile colour inside.
    QCOMPARE(one.Resim.pixel(cx + 9, cy3), kBlack);
    QCOMPARE(one.Resim.pixel(cx + 10, cy3), kCam.rgb());
    QCOMPARE(none.Resim.pixel(cx, cy3), kCam.rgb());
    for (int k : {0, 2}) {
        const TCamPos &q = one.CamPos[static_cast<std::size_t>(k)];
        const QRect glass(QPoint(q.R.Left + 1, q.R.Top + 1), QPoint(q.R.Right - 2, Y + 80));
        // The other panels' glass down to Y + 80 holds no profile colour, so the mark stays on its
        // own panel.
        QCOMPARE(count(one.Resim, glass, kProfil.rgb()), 0);
    }
}

// Texts on a panel match the same texts written by the canvas where the drawing puts them.
void TstCepheCiz::panelTexts() {
    CizimCephesi c = cephe(4, 1200, 0, 1, {"1150"});
    c.KOLBOSLUK = lines({"35,20"});
    c.KULP = QStringLiteral("2");
    c.YUKSEKLIK = 2210;
    c.Seri.CAMBOSLUK = 70;
    c.Seri.ACIKLAMA = QStringLiteral("CONTALI ISICAM");
    CizimGirdisi g = girdi({c});
    g.ProfilRengi = kProfilRal;
    const CizimSonucu r = CepheleriCiz(g);
    const QImage &img = r.Resim;
    const TCamPos &p = r.CamPos[0];
    const int P = p.R.Left;
    const int PW = p.R.Right - p.R.Left;
    // 1200 / 8 + 8 = 158, minus 4 pixels on each side, gives 150.
    QCOMPARE(PW, 150);

    // The reference canvas writes the expected texts at the expected places over glass colour, and
    // only red ink is compared, so backgrounds do not matter.
    Canvas ref(img.width(), img.height());
    ref.setBrushColor(kCam);
    ref.fillRect(0, 0, ref.width(), ref.height());
    ref.setFontBold(true);
    ref.setFontColor(Qt::red);
    const int wGlass = ref.textWidth(QStringLiteral("1115"));
    // Glass label: 1150 minus the 35 at the start of the KOLBOSLUK line gives 1115, centred across
    // the panel at Y + 30.
    ref.textOut(P + (PW - wGlass) / 2, Y + 30, QStringLiteral("1115"));
    const int wHeight = ref.textWidth(QStringLiteral("2140"));
    // Height label: 2210 minus the series' 70 gap gives 2140, turned along the panel's right edge
    // and a quarter of the spare height down.
    AciliYaziYaz(ref, P + PW, Y + (180 - wHeight) / 4, QStringLiteral("2140"), 270);
    const QImage refImg = ref.image();

    const QRect top(QPoint(P + 1, Y + 25), QPoint(P + PW - 1, Y + 95));
    QCOMPARE(redMask(img, top), redMask(refImg, top));

    // Running number and handle name in black.
    ref.setFontColor(Qt::black);
    ref.fillRect(0, 0, ref.width(), ref.height());
    ref.textOut(P + (PW - ref.textWidth("1")) / 2, Y + 140, QStringLiteral("1"));
    // Handle code "2" is expected to be written as "Martı", above the running number.
    ref.textOut(P + (PW - ref.textWidth("Martı")) / 2, Y + 110, QStringLiteral("Martı"));
    const QRect bottom(QPoint(P + 20, Y + 105), QPoint(P + PW - 20, Y + 160));
    const QImage refImg2 = ref.image();
    for (int y = bottom.top(); y <= bottom.bottom(); ++y)
        for (int x = bottom.left(); x <= bottom.right(); ++x)
            QCOMPARE(img.pixel(x, y) == kBlack, refImg2.pixel(x, y) == kBlack);
    QVERIFY(count(img, bottom, kBlack) > 30);
}

// On dark glass the running number and the handle name are white, drawn where they are black
// on light glass; the glass itself keeps its colour.
void TstCepheCiz::panelNumbersOnDarkGlass() {
    CizimCephesi c = cephe(4, 1200, 0, 1, {"1150"});
    c.KULP = QStringLiteral("2");
    CizimGirdisi acik = girdi({c});
    CizimGirdisi koyu = acik;
    koyu.CamRengi = RenkBul(QStringLiteral("SİYAH"));
    QCOMPARE(koyu.CamRengi, QColor(Qt::black));
    const QImage a = CepheleriCiz(acik).Resim, k = CepheleriCiz(koyu).Resim;
    const TCamPos &p = CepheleriCiz(acik).CamPos[0];
    const QRect bottom(QPoint(p.R.Left + 20, Y + 105), QPoint(p.R.Right - 20, Y + 160));
    const QRgb beyaz = qRgb(255, 255, 255);
    int yazi = 0;
    for (int y = bottom.top(); y <= bottom.bottom(); ++y)
        for (int x = bottom.left(); x <= bottom.right(); ++x) {
            const bool siyahYazi = a.pixel(x, y) == kBlack;
            // Each pixel that is black text on light glass must be white on black glass, and no
            // other pixel may be white.
            QCOMPARE(k.pixel(x, y) == beyaz, siyahYazi);
            yazi += siyahYazi;
        }
    QVERIFY(yazi > 30);
    QCOMPARE(CamYaziRengi(QColor(0x00, 0x00, 0x80)), QColor(Qt::white));
    // Only the dark colours here take white text; mid grey and bronze already take black.
    QCOMPARE(CamYaziRengi(RenkBul(QStringLiteral("FÜME"))), QColor(Qt::black)); // mid grey
    QCOMPARE(CamYaziRengi(RenkBul(QStringLiteral("BRONZ"))), QColor(Qt::black));
    QCOMPARE(CamYaziRengi(Qt::white), QColor(Qt::black));
}

void TstCepheCiz::angleLabel_data() {
    QTest::addColumn<QString>("acisi");
    QTest::addColumn<bool>("last");
    QTest::addColumn<bool>("panels");
    QTest::addColumn<bool>("shown");
    QTest::newRow("90") << "90" << false << true << true;
    QTest::newRow("zero") << "0" << false << true << false;
    QTest::newRow("last row") << "135" << true << true << false;
    QTest::newRow("no panels") << "90" << false << false << true;
}

void TstCepheCiz::angleLabel() {
    QFETCH(QString, acisi);
    QFETCH(bool, last);
    QFETCH(bool, panels);
    QFETCH(bool, shown);
    CizimCephesi a =
        panels ? cephe(1, 2400, 3, 0, {"800", "800", "800"}) : cephe(1, 2400, 0, 0, {});
    aciYaz(a, acisi);
    CizimGirdisi g = girdi({a});
    g.Cepheler[0].BalkonSonCephe = last;
    const CizimSonucu r = CepheleriCiz(g);
    // Black text on white starting at P + 5, Y + 40, P the panel cursor after the last panel.
    const int x = panels ? 10 + 308 + 1 : 10 + 5;
    Canvas ref(r.Resim.width(), r.Resim.height());
    ref.setFontBold(true);
    ref.setFontSize(12);
    const QString text = acisi + QStringLiteral("°");
    const QRect cell(x, Y + 40, ref.textWidth(text), ref.textHeight(text));
    // An angle of 0, or the balcony's last facade, draws no label; a facade without panels still
    // gets one.
    if (!shown) {
        QCOMPARE(count(r.Resim, cell, kBlack), 0);
        return;
    }
    ref.textOut(x, Y + 40, text);
    const QImage refImg = ref.image();
    QVERIFY(count(refImg, cell, kBlack) > 20);
    for (int yy = cell.top(); yy <= cell.bottom(); ++yy)
        for (int xx = cell.left(); xx <= cell.right(); ++xx)
            QCOMPARE(r.Resim.pixel(xx, yy), refImg.pixel(xx, yy));
}

void TstCepheCiz::badListsRaise_data() {
    QTest::addColumn<QString>("cam");
    QTest::addColumn<QString>("sabit");
    QTest::addColumn<int>("panels"); // left panels; one right panel unless 0
    QTest::addColumn<bool>("fails");
    const QString three = lines({"800", "800", "800"});
    QTest::newRow("not a number") << lines({"800", "x", "800"}) << "" << 2 << true;
    QTest::newRow("empty line") << lines({"800", "", "800"}) << "" << 2 << true;
    QTest::newRow("extra line not a number")
        << lines({"800", "800", "800", "y"}) << "" << 2 << true;
    QTest::newRow("too few lines") << lines({"800", "800"}) << "" << 2 << true;
    QTest::newRow("sum zero") << lines({"0", "0", "0"}) << "" << 2 << true;
    QTest::newRow("empty list") << QString() << "" << 2 << true;
    QTest::newRow("SABIT letter") << three << "0A" << 2 << true;
    // A panel count this large must raise vc::Error, not draw.
    QTest::newRow("mistyped panel count") << three << "" << 2147483647 << true;
    QTest::newRow("good lists") << three << "0930" << 2 << false;
    // With no panels the lists are not read, so an empty glass list and a letter in SABIT pass.
    QTest::newRow("no panels, nothing read") << QString() << "A" << 0 << false;
}

void TstCepheCiz::badListsRaise() {
    QFETCH(QString, cam);
    QFETCH(QString, sabit);
    QFETCH(int, panels);
    CizimCephesi c = cephe(1, 2400, panels, 1, {});
    // The raw text replaces the built list so rows can hold empty or non-numeric lines.
    c.CAMUZUNLUK = cam;
    c.SABIT = sabit;
    QFETCH(bool, fails);
    CizimGirdisi g = girdi({c});
    if (panels == 0)
        g.Cepheler[0].SAGKANATSAYISI = 0;
    if (fails)
        QVERIFY_THROWS_EXCEPTION(vc::Error, CepheleriCiz(g));
    else
        QCOMPARE(CepheleriCiz(g).CamPosCount(), panels == 0 ? 0 : 3);
}

// A mistyped length draws on a picture of bounded size.
void TstCepheCiz::hugeLengthIsCapped() {
    const CizimSonucu r = CepheleriCiz(girdi({cephe(1, 2000000000, 1, 0, {"100"})}));
    // The width is capped at 65536 pixels, yet the panel still starts at X + 4.
    QCOMPARE(r.Resim.width(), 65536);
    QCOMPARE(r.CamPosCount(), 1);
    QCOMPARE(r.CamPos[0].R.Left, 14);
}

void TstCepheCiz::aciliYaziYaz() {
    Canvas cv(80, 80);
    cv.setFontColor(Qt::red);
    cv.setFontBold(true);
    cv.setFontSize(12);
    cv.setBrushColor(Qt::blue);
    // At 270 degrees the text runs downward to the left of x = 50, starting at y = 5, with no
    // background.
    AciliYaziYaz(cv, 50, 5, QStringLiteral("2000"), 270);
    const QImage img = cv.image();
    QCOMPARE(count(img, img.rect(), kBlue), 0);
    QRect ink;
    for (const QPoint &p : redMask(img, img.rect()))
        ink = ink.united(QRect(p, QSize(1, 1)));
    QVERIFY(ink.right() < 50);
    QVERIFY(ink.top() >= 5);
    // Turned text is more than twice as high as it is wide.
    QVERIFY(ink.height() > 2 * ink.width());
    // Angle 0 writes unturned: wider than high.
    Canvas flat(80, 80);
    flat.setFontColor(Qt::red);
    AciliYaziYaz(flat, 5, 5, QStringLiteral("2000"), 0);
    QRect ink0;
    for (const QPoint &p : redMask(flat.image(), flat.image().rect()))
        ink0 = ink0.united(QRect(p, QSize(1, 1)));
    QVERIFY(ink0.width() > ink0.height());
}

void TstCepheCiz::getKolBosluk_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("i");
    QTest::addColumn<int>("g");
    const QString list = lines({"35,20", "", "40", "x", "12,"});
    // GetKolBosluk takes line i up to the comma; an empty, non-numeric or missing line, or an
    // empty list, gives 0.
    QTest::newRow("with base part") << list << 0 << 35;
    QTest::newRow("empty line") << list << 1 << 0;
    QTest::newRow("glass only") << list << 2 << 40;
    QTest::newRow("not a number") << list << 3 << 0;
    QTest::newRow("trailing comma") << list << 4 << 12;
    QTest::newRow("missing line") << list << 5 << 0;
    QTest::newRow("empty list") << QString() << 0 << 0;
}

void TstCepheCiz::getKolBosluk() {
    QFETCH(QString, text);
    QFETCH(int, i);
    QFETCH(int, g);
    QCOMPARE(GetKolBosluk(text, i), g);
}

QTEST_MAIN(TstCepheCiz)
#include "tst_cepheciz.moc"
