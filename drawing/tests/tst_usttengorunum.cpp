// The plan view drawing: the direction rule, the strip of one facade (rail, posts, panels and
// arrows, corners and markers) and the chaining of turned strips, read back from the pixels.
#include "drawing/UsttenGorunum.h"

#include <QTest>
#include <cmath>
#include <numbers>

using namespace vc::drawing;
using vc::design::CepheRow;

namespace {

CepheRow cephe(int id, int uzunluk, int sol, int sag, int acisi = 0, const QString &sabit = {}) {
    CepheRow c;
    c.ID = id;
    c.UZUNLUK = uzunluk;
    c.SOLKANATSAYISI = sol;
    c.SAGKANATSAYISI = sag;
    c.ACISI = acisi;
    c.ACISIVAR = true;
    c.SABIT = sabit;
    return c;
}

QRgb px(const QImage &img, int x, int y) {
    return img.pixel(x, y) | 0xFF000000u;
}

bool yakinindaVar(const QImage &img, QPointF p, QRgb renk, int r = 1) {
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const int x = int(std::lround(p.x())) + dx, y = int(std::lround(p.y())) + dy;
            if (img.valid(x, y) && px(img, x, y) == renk)
                return true;
        }
    return false;
}

int renkSayisi(const QImage &img, QRgb renk, QRect alan) {
    int n = 0;
    for (int y = alan.top(); y <= alan.bottom(); ++y)
        for (int x = alan.left(); x <= alan.right(); ++x)
            if (img.valid(x, y) && px(img, x, y) == renk)
                ++n;
    return n;
}

QPoint ilk(const QImage &img, QRgb renk) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (px(img, x, y) == renk)
                return QPoint(x, y);
    return QPoint(-1, -1);
}

const QRgb kBeyaz = plan::Beyaz.rgb(), kSiyah = plan::Siyah.rgb(), kGumus = plan::Gumus.rgb(),
           kKirmizi = plan::Kirmizi.rgb(), kMavi = plan::Mavi.rgb(),
           kLacivert = plan::Lacivert.rgb(), kSari = plan::Sari.rgb();

} // namespace

class TstUsttenGorunum : public QObject {
    Q_OBJECT
private slots:
    void yonGuncelle_data();
    void yonGuncelle();
    void kanatYonu_data();
    void kanatYonu();
    void seritRayDikmeKanat();
    void seritOkYonu_data();
    void seritOkYonu();
    void kanatsizCepheCiplakRay();
    void kanatsizCepheZinciriBozmaz();
    void bitisKosesiVeAciYazisi();
    void kosesizUclar();
    void baslangicKosesiIsareti_data();
    void baslangicKosesiIsareti();
    void tekCepheDonmedenYapisir();
    void ikinciCepheYonu_data();
    void ikinciCepheYonu();
    void sonCepheninAcisiYokSayilir();
    void resimDisinaTasmaGuvenli();
    void onbellekAyniResmiVerir();
};

void TstUsttenGorunum::yonGuncelle_data() {
    QTest::addColumn<int>("D");
    QTest::addColumn<int>("A");
    QTest::addColumn<int>("beklenen");
    QTest::newRow("90 from 360: turns clockwise") << 360 << 90 << 90;
    QTest::newRow("135 from 360") << 360 << 135 << 45;
    QTest::newRow("225 from 360") << 360 << 225 << 315;
    QTest::newRow("60 from 360") << 360 << 60 << 330;
    QTest::newRow("60 whatever the direction") << 90 << 60 << 330;
    QTest::newRow("180 continues straight") << 90 << 180 << 90;
    QTest::newRow("270 from 360 turns back") << 360 << 270 << 270;
    QTest::newRow("270 from 90 stays at 360") << 90 << 270 << 360;
    QTest::newRow("0 keeps the direction") << 135 << 0 << 135;
    QTest::newRow("negative keeps the direction") << 135 << -90 << 135;
    QTest::newRow("75 is the upper end of A-90") << 200 << 75 << 345;
    QTest::newRow("76 is the first of D+180-A") << 200 << 76 << 304;
    QTest::newRow("255 last of D+180-A") << 10 << 255 << 295;
    QTest::newRow("284 last of D+540-A") << 10 << 284 << 266;
    QTest::newRow("285 back to A-90") << 10 << 285 << 195;
}

void TstUsttenGorunum::yonGuncelle() {
    QFETCH(int, D);
    QFETCH(int, A);
    QFETCH(int, beklenen);
    QCOMPARE(YonGuncelle(D, A), beklenen);
}

void TstUsttenGorunum::kanatYonu_data() {
    QTest::addColumn<QString>("sabit");
    QTest::addColumn<int>("i");
    QTest::addColumn<int>("sol");
    QTest::addColumn<int>("beklenen");
    const int Yok = int(KanatYonu::Yok), Sol = int(KanatYonu::Sol), Sag = int(KanatYonu::Sag);
    QTest::newRow("missing, left group") << "" << 2 << 2 << Sol;
    QTest::newRow("missing, right group") << "" << 3 << 2 << Sag;
    QTest::newRow("'0' in the right group") << "0000" << 3 << 2 << Sag;
    QTest::newRow("'1' left in right group") << "0010" << 3 << 2 << Sol;
    QTest::newRow("'3' left") << "3" << 1 << 0 << Sol;
    QTest::newRow("'2' right in left group") << "20" << 1 << 2 << Sag;
    QTest::newRow("'4' right") << "04" << 2 << 2 << Sag;
    QTest::newRow("'9' fixed: no arrow") << "0090" << 3 << 2 << Yok;
    QTest::newRow("'5' no arrow") << "5" << 1 << 1 << Yok;
    QTest::newRow("not a digit: no arrow") << "x" << 1 << 1 << Yok;
}

void TstUsttenGorunum::kanatYonu() {
    QFETCH(QString, sabit);
    QFETCH(int, i);
    QFETCH(int, sol);
    QFETCH(int, beklenen);
    QCOMPARE(int(PlanKanatYonu(sabit, i, sol)), beklenen);
}

// 3000 mm, 2 + 2 panels: L = 300, step 75, a strip of 420 x 62.
void TstUsttenGorunum::seritRayDikmeKanat() {
    const QImage s = CepheSeridiCiz(cephe(1, 3000, 2, 2), 0, 0);
    QCOMPARE(s.size(), QSize(420, 62));
    // Outer rail line (3 pixels) on rows 15..17, inner (2 pixels) on rows 20..21.
    for (int y : {15, 16, 17, 20, 21})
        QCOMPARE(px(s, 100, y), kGumus);
    QCOMPARE(px(s, 100, 18), kBeyaz);
    QCOMPARE(px(s, 100, 22), kBeyaz);
    // Start and end posts, 20 pixels each, over the full rail height.
    QCOMPARE(px(s, 41, 16), kSiyah);
    QCOMPARE(px(s, 60, 55), kSiyah);
    QCOMPARE(px(s, 321, 16), kSiyah);
    QCOMPARE(px(s, 340, 55), kSiyah);
    QCOMPARE(px(s, 341, 30), kGumus); // the rail's outline beyond the end post
    // Joint posts at 31 + j * 75 (30 wide, rows 21..50), seen between the panels.
    for (int x : {106, 181, 256}) {
        QCOMPARE(px(s, x, 22), kSiyah);
        QCOMPARE(px(s, x + 29, 50), kSiyah);
        QCOMPARE(px(s, x + 30, 22), kBeyaz);
    }
    // Panel 2 from 126 to 191: outline black, inside white, rows 26..45.
    QCOMPARE(px(s, 126, 28), kSiyah);
    QCOMPARE(px(s, 190, 28), kSiyah);
    QCOMPARE(px(s, 160, 26), kSiyah);
    QCOMPARE(px(s, 160, 45), kSiyah);
    QCOMPARE(px(s, 160, 36), kBeyaz);
    // The last panel ends at 31 + L = 331, inside the end post.
    QCOMPARE(px(s, 330, 28), kSiyah);
    QCOMPARE(px(s, 329, 28), kBeyaz);
    // No corners: the markers sit on row 1 at the rail's two ends.
    QCOMPARE(px(s, 41, 1), kLacivert);
    QCOMPARE(px(s, 341, 1), kSari);
    QCOMPARE(renkSayisi(s, kSiyah, QRect(0, 16, 40, 40)), 0);
    QCOMPARE(renkSayisi(s, kSiyah, QRect(342, 16, 78, 40)), 0);
    // The length over the rail, in black.
    QVERIFY(renkSayisi(s, kSiyah, QRect(150, 0, 120, 14)) > 0);
}

void TstUsttenGorunum::seritOkYonu_data() {
    QTest::addColumn<QString>("sabit");
    QTest::addColumn<int>("kanat");
    QTest::addColumn<int>("beklenen"); // 0 none, 1 red on the left end, 2 blue on the right end
    QTest::newRow("left group, '0'") << "0000" << 1 << 1;
    QTest::newRow("right group, '0': blue on the right end") << "0000" << 3 << 2;
    QTest::newRow("right group, missing") << "" << 4 << 2;
    QTest::newRow("'9': none") << "0090" << 3 << 0;
    QTest::newRow("'2' in the left group") << "0200" << 2 << 2;
    QTest::newRow("'3' in the right group") << "0003" << 4 << 1;
}

void TstUsttenGorunum::seritOkYonu() {
    QFETCH(QString, sabit);
    QFETCH(int, kanat);
    QFETCH(int, beklenen);
    const QImage s = CepheSeridiCiz(cephe(1, 3000, 2, 2, 0, sabit), 0, 0);
    const int x1 = 51 + (kanat - 1) * 75;
    const int x2 = kanat == 4 ? 331 : 41 + kanat * 75;
    const QRect solUc(x1 + 1, 31, 24, 11), sagUc(x2 - 24, 31, 23, 11);
    const QRect panel(x1, 26, x2 - x1, 20);
    QCOMPARE(renkSayisi(s, kKirmizi, panel) > 0, beklenen == 1);
    QCOMPARE(renkSayisi(s, kMavi, panel) > 0, beklenen == 2);
    if (beklenen == 1) {
        QCOMPARE(px(s, x1 + 20, 36), kKirmizi);
        QCOMPARE(renkSayisi(s, kKirmizi, sagUc), 0);
    }
    if (beklenen == 2) {
        QCOMPARE(px(s, x2 - 5, 36), kMavi);
        QCOMPARE(renkSayisi(s, kMavi, solUc), 0);
    }
}

// A facade without panels has no share per panel: it is drawn as a bare rail between its end
// posts, with its length, corners and markers.
void TstUsttenGorunum::kanatsizCepheCiplakRay() {
    const QImage s = CepheSeridiCiz(cephe(1, 2000, 0, 0), 90, 90);
    QCOMPARE(s.size(), QSize(320, 62));
    QCOMPARE(px(s, 41, 30), kSiyah);
    QCOMPARE(px(s, 240, 30), kSiyah);
    QCOMPARE(px(s, 120, 16), kGumus);
    // Between the end posts: only the rail's inner outline, no post, no panel, no arrow.
    const QRect ara(61, 22, 160, 29);
    QCOMPARE(renkSayisi(s, kSiyah, ara), 0);
    QCOMPARE(renkSayisi(s, kKirmizi, ara), 0);
    QCOMPARE(renkSayisi(s, kMavi, ara), 0);
    QCOMPARE(ilk(s, kLacivert), QPoint(0, 16));
    QCOMPARE(ilk(s, kSari), QPoint(280, 16));
}

void TstUsttenGorunum::kanatsizCepheZinciriBozmaz() {
    const std::vector<CepheRow> c{cephe(1, 2000, 2, 2, 90), cephe(2, 1500, 0, 0, 90),
                                  cephe(3, 2500, 1, 1)};
    const UsttenGorunumSonucu r = UsttenGorunumCiz(c, QSize(1200, 900), {0, 300, 100});
    QCOMPARE(int(r.Izler.size()), 3);
    QCOMPARE(r.Izler[1].XAci, 90);
    QCOMPARE(r.Izler[2].XAci, 180);
    // The third facade runs to the left from where the bare second one ended.
    QCOMPARE(r.Izler[2].Baslangic, r.Izler[1].Bitis);
    QVERIFY(r.Izler[2].Bitis.x() < r.Izler[2].Baslangic.x() - 250);
    const QPoint baslangic = r.Izler[2].Baslangic - QPoint(41, 1);
    QVERIFY(yakinindaVar(r.Resim, baslangic, kMavi));
    QVERIFY(yakinindaVar(r.Resim, baslangic - QPoint(100, 0), kGumus));
}

// Facade of 3000 mm before an angle of 90: the end block (x 341..380) is cut along its mitre,
// keeping the outer edge; the red angle label sits at x = 41 + L; the end marker on the last
// black pixel of the outer edge.
void TstUsttenGorunum::bitisKosesiVeAciYazisi() {
    const QImage s = CepheSeridiCiz(cephe(1, 3000, 1, 1), 0, 90);
    QCOMPARE(px(s, 379, 17), kSiyah);
    QCOMPARE(px(s, 342, 54), kSiyah);
    QCOMPARE(px(s, 379, 54), kBeyaz); // beyond the mitre
    QCOMPARE(ilk(s, kSari), QPoint(380, 16));
    QVERIFY(renkSayisi(s, kKirmizi, QRect(341, 0, 40, 15)) > 0);
    QCOMPARE(renkSayisi(s, kKirmizi, QRect(0, 0, 340, 15)), 0);
    // Label places by angle.
    QCOMPARE(PlanAciYazisiX(300, 90), 341);
    QCOMPARE(PlanAciYazisiX(300, 120), 341);
    QCOMPARE(PlanAciYazisiX(300, 121), 311);
    QCOMPARE(PlanAciYazisiX(300, 180), 311);
    QCOMPARE(PlanAciYazisiX(300, 181), 301);
}

void TstUsttenGorunum::kosesizUclar() {
    const QImage s = CepheSeridiCiz(cephe(1, 3000, 1, 1), 0, 0);
    QCOMPARE(renkSayisi(s, kKirmizi, QRect(0, 0, s.width(), 15)), 0); // no angle label
    QCOMPARE(renkSayisi(s, kSiyah, QRect(342, 0, 78, 62)), 0);
}

void TstUsttenGorunum::baslangicKosesiIsareti_data() {
    QTest::addColumn<int>("P");
    QTest::addColumn<QPoint>("lacivert");
    QTest::addColumn<QPoint>("koseUcu");
    QTest::addColumn<bool>("blok");
    // The mitre line's outer point: 160 pixels from (41, 56) at half the angle. At 180 the
    // lines are upright and cut the whole block away.
    QTest::newRow("90") << 90 << QPoint(0, 16) << QPoint(-72, -57) << true;
    QTest::newRow("180") << 180 << QPoint(40, 16) << QPoint(41, -104) << false;
    QTest::newRow("270 (reflex)") << 270 << QPoint(40, 16) << QPoint(154, -57) << true;
}

void TstUsttenGorunum::baslangicKosesiIsareti() {
    QFETCH(int, P);
    QFETCH(QPoint, lacivert);
    QFETCH(QPoint, koseUcu);
    QFETCH(bool, blok);
    QCOMPARE(BaslangicKoseUcu(P), koseUcu);
    const QImage s = CepheSeridiCiz(cephe(1, 3000, 1, 1), P, 0);
    QCOMPARE(ilk(s, kLacivert), lacivert);
    QCOMPARE(px(s, 40, 30) == kSiyah, blok); // the block next to the start post
}

// A single facade of 3000 mm with "Açı" at 0 is pasted unturned, its start marker at
// ("Sol" - 41, "Üst" - 1), every pixel also copied one row lower.
void TstUsttenGorunum::tekCepheDonmedenYapisir() {
    const CepheRow c = cephe(7, 3000, 2, 2, 135, "0290");
    const QImage s = CepheSeridiCiz(c, 0, 0);
    const UsttenGorunumSonucu r = UsttenGorunumCiz({c}, QSize(700, 400), {0, 100, 200});
    QCOMPARE(r.Resim.size(), QSize(700, 400));
    QCOMPARE(int(r.Izler.size()), 1);
    QCOMPARE(r.Izler[0].XAci, 360);
    QCOMPARE(r.Izler[0].Baslangic, QPoint(100, 200));
    QCOMPARE(px(r.Resim, 59, 199), kMavi); // the start marker, pasted blue
    const int ox = 100 - 41 - 41, oy = 200 - 1 - 1;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            QRgb beklenen = px(s, x, y);
            if (beklenen == kBeyaz && y > 0)
                beklenen = px(s, x, y - 1);
            if (beklenen == kLacivert)
                beklenen = kMavi;
            if (px(r.Resim, ox + x, oy + y) != beklenen)
                QFAIL(qPrintable(QStringLiteral("strip pixel %1,%2").arg(x).arg(y)));
        }
    // Nothing else on the picture.
    QCOMPARE(renkSayisi(r.Resim, kSiyah, QRect(0, 0, 700, oy)), 0);
    QCOMPARE(renkSayisi(r.Resim, kSiyah, QRect(0, oy + 63, 700, 400)), 0);
    // The end point left for a next facade: the end marker plus (41, 1).
    QCOMPARE(r.Izler[0].Bitis, QPoint(ox + 341 + 41, oy + 1 + 1));
}

// Two facades: the first's angle turns the second. 90 runs down the screen, 135 down and to the
// right at 45 degrees, 225 up and to the right, 60 to the right and up at 30 degrees (330).
void TstUsttenGorunum::ikinciCepheYonu_data() {
    QTest::addColumn<int>("aci");
    QTest::addColumn<int>("yon");
    QTest::newRow("90") << 90 << 90;
    QTest::newRow("135") << 135 << 45;
    QTest::newRow("225") << 225 << 315;
    QTest::newRow("60") << 60 << 330;
}

void TstUsttenGorunum::ikinciCepheYonu() {
    QFETCH(int, aci);
    QFETCH(int, yon);
    const std::vector<CepheRow> c{cephe(1, 3000, 2, 2, aci), cephe(2, 4000, 2, 2, 90)};
    const UsttenGorunumSonucu r = UsttenGorunumCiz(c, QSize(1400, 1200), {0, 200, 500});
    QCOMPARE(int(r.Izler.size()), 2);
    QCOMPARE(r.Izler[0].XAci, 360);
    QCOMPARE(r.Izler[1].XAci, yon);
    QCOMPARE(r.XAci, yon); // the last facade's own angle is not used
    QCOMPARE(r.Izler[1].Baslangic, r.Izler[0].Bitis);

    // The second facade's outer rail line starts at its start marker (pasted on the first
    // facade's end marker) and runs 400 pixels in direction `yon` (y grows downwards).
    const double t = yon * std::numbers::pi / 180;
    const QPointF yonVektoru(std::cos(t), std::sin(t));
    const QPointF baslangic = r.Izler[1].Baslangic - QPoint(41, 1);
    QVERIFY(yakinindaVar(r.Resim, baslangic, kMavi));
    int gumus = 0;
    for (int k = 70; k <= 360; k += 10)
        gumus += yakinindaVar(r.Resim, baslangic + k * yonVektoru, kGumus) ? 1 : 0;
    QVERIFY2(gumus >= 28, qPrintable(QString::number(gumus)));
    // And nothing of it lies the other way.
    QCOMPARE(
        renkSayisi(r.Resim, kGumus, QRectF(baslangic - 200 * yonVektoru, QSizeF(3, 3)).toRect()),
        0);
    // The first facade shows its angle in red.
    QVERIFY(renkSayisi(r.Resim, kKirmizi, QRect(0, 0, 1400, 1200)) > 0);
}

void TstUsttenGorunum::sonCepheninAcisiYokSayilir() {
    const UsttenGorunumSonucu r =
        UsttenGorunumCiz({cephe(1, 3000, 1, 1, 90)}, QSize(600, 300), {0, 100, 100});
    QCOMPARE(r.XAci, 360);
    // The strip's label rows (98 - 1 to 98 + 13) hold the black length only, no red angle.
    QVERIFY(renkSayisi(r.Resim, kSiyah, QRect(0, 90, 600, 24)) > 0);
    QCOMPARE(renkSayisi(r.Resim, kKirmizi, QRect(0, 90, 600, 24)), 0);
    QVERIFY(renkSayisi(r.Resim, kKirmizi, QRect(0, 129, 600, 12)) > 0); // the left arrow
    QCOMPARE(renkSayisi(r.Resim, kSiyah, QRect(100 - 82 + 342, 0, 200, 300)), 0);
}

// An outline moved or turned off the picture, an empty system and absurd values draw what fits
// and nothing else.
void TstUsttenGorunum::resimDisinaTasmaGuvenli() {
    const std::vector<CepheRow> c{cephe(1, 9000, 3, 3, 270), cephe(2, 50, 1, 0, 300),
                                  cephe(3, 0, 5, 5, 45), cephe(4, 3000, -2, 1, 90)};
    for (int aci : {0, 1, 89, 90, 180, 271, 359}) {
        const UsttenGorunumSonucu r = UsttenGorunumCiz(c, QSize(300, 200), {aci, 1000, 750});
        QCOMPARE(int(r.Izler.size()), 4);
    }
    const UsttenGorunumSonucu bos = UsttenGorunumCiz({}, QSize(50, 40), {});
    QCOMPARE(bos.Resim.size(), QSize(50, 40));
    QCOMPARE(renkSayisi(bos.Resim, kBeyaz, QRect(0, 0, 50, 40)), 50 * 40);
    QCOMPARE(bos.XAci, 360);
}

// Strips kept between redraws give the very picture drawn without them, also after a facade
// changed between two redraws.
void TstUsttenGorunum::onbellekAyniResmiVerir() {
    std::vector<CepheRow> c{cephe(1, 3000, 2, 2, 90), cephe(2, 2000, 1, 1, 135),
                            cephe(3, 2500, 3, 0, 0)};
    PlanSeritOnbellegi onbellek;
    for (const PlanAyarlari &a :
         {PlanAyarlari{0, 300, 100}, PlanAyarlari{45, 500, 300}, PlanAyarlari{0, 300, 100}}) {
        const UsttenGorunumSonucu r = UsttenGorunumCiz(c, QSize(900, 700), a, &onbellek);
        QCOMPARE(r.Resim, UsttenGorunumCiz(c, QSize(900, 700), a).Resim);
    }
    for (auto degistir : std::initializer_list<void (*)(CepheRow &)>{
             [](CepheRow &r) { r.SABIT = QStringLiteral("9"); },
             [](CepheRow &r) { r.UZUNLUK = 2600; }, [](CepheRow &r) { r.SAGKANATSAYISI = 3; },
             [](CepheRow &r) { r.ACISI = 90; }}) {
        degistir(c[1]);
        const PlanAyarlari a{10, 400, 200};
        QCOMPARE(UsttenGorunumCiz(c, QSize(900, 700), a, &onbellek).Resim,
                 UsttenGorunumCiz(c, QSize(900, 700), a).Resim);
    }
}

QTEST_MAIN(TstUsttenGorunum)
#include "tst_usttengorunum.moc"
