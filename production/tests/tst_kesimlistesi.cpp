// The cut list without a database: the totals of a profile, the rows of the three data sets,
// the bar diagram read pixel by pixel, and the built-in layout laid out.
#include "production/report/KesimListesi.h"
#include "reports/engine/Report.h"

#include <QtTest>

using namespace vc::production;
using vc::reports::PreparedDocument;
using vc::reports::Primitive;

namespace {

// Builds one bar whose pieces each carry facade id 11 and kanat numbers 1, 2 and so on. The
// remnant comes from boyArtigi. Per the totals cases, that is the length minus the trim once and
// one saw cut per piece: 6500 - 10 - 3000 - 4 = 3486. A stokId of 0 marks a new bar.
KesimBoyu boy(int uzunluk, int stokId, std::vector<int> parcalar, const KesimAyarlari &a) {
    KesimBoyu b;
    b.uzunluk = uzunluk;
    b.stokId = stokId;
    int kanat = 0;
    for (int p : parcalar)
        b.parcalar.push_back(Parca{p, 11, ++kanat});
    b.artik = boyArtigi(b.parcalar, uzunluk, a);
    return b;
}

ProfilPlani plan(const QString &ad, const KesimAyarlari &a, std::vector<KesimBoyu> boylar,
                 std::vector<Parca> sigmayan = {}) {
    ProfilPlani p;
    p.ad = ad;
    p.boyUzunlugu = 6500;
    p.ayar = a;
    p.boylar = std::move(boylar);
    p.sigmayan = std::move(sigmayan);
    return p;
}

// Collects the text of every text item on every page, with its lines joined by a space. The checks
// below then match whole strings with count, contains or filter.
QStringList metinler(const PreparedDocument &doc) {
    QStringList out;
    for (const auto &page : doc.pages)
        for (const Primitive &i : page.items)
            if (i.kind == Primitive::Kind::Text)
                out << i.lines.join(u' ');
    return out;
}

// Only image items that actually hold an image are counted, so an empty diagram slot does not
// count as a diagram.
int resimSayisi(const PreparedDocument &doc) {
    int n = 0;
    for (const auto &page : doc.pages)
        for (const Primitive &i : page.items)
            n += i.kind == Primitive::Kind::Image && !i.image.isNull();
    return n;
}

} // namespace

class TestKesimListesi : public QObject {
    Q_OBJECT
private slots:
    void toplamlar_data();
    void toplamlar();
    void satirlar();
    void cizim_data();
    void cizim();
    void varsayilanDuzen_data();
    void varsayilanDuzen();
};

// "remnant too short": 6500 - 10 - 6000 - 4 = 486 is below 500, so all 500 mm is waste. With
// enKisa 486 the same 486 is kept, so the limit is inclusive. In the mixed row the stock bar
// leaves 2000 - 10 - 1986 - 4 = 0, giving 14 + 14 = 28 waste over 8500 mm.
void TestKesimListesi::toplamlar_data() {
    QTest::addColumn<int>("enKisa");
    QTest::addColumn<QList<int>>("stokBoylari"); // 0: a new bar of 6500
    QTest::addColumn<QList<int>>("parcalar");    // one piece per bar
    // new, stock, bars mm, pieces mm, kept mm, waste mm
    QTest::addColumn<QList<qlonglong>>("beklenen");
    QTest::addColumn<double>("fireYuzde");
    // 6500 - 10 - 3000 - 4 = 3486 left.
    QTest::newRow("remnant kept") << 500 << QList<int>{0} << QList<int>{3000}
                                  << QList<qlonglong>{1, 0, 6500, 3000, 3486, 14}
                                  << 14 * 100.0 / 6500;
    QTest::newRow("remnant too short")
        << 500 << QList<int>{0} << QList<int>{6000} << QList<qlonglong>{1, 0, 6500, 6000, 0, 500}
        << 500 * 100.0 / 6500;
    QTest::newRow("remnant exactly the shortest")
        << 486 << QList<int>{0} << QList<int>{6000} << QList<qlonglong>{1, 0, 6500, 6000, 486, 14}
        << 14 * 100.0 / 6500;
    QTest::newRow("a stock remnant and a new bar")
        << 500 << QList<int>{2000, 0} << QList<int>{1986, 3000}
        << QList<qlonglong>{1, 1, 8500, 4986, 3486, 28} << 28 * 100.0 / 8500;
    QTest::newRow("no bars") << 500 << QList<int>{} << QList<int>{}
                             << QList<qlonglong>{0, 0, 0, 0, 0, 0} << 0.0;
}

// A 0 in stokBoylari becomes a new 6500 mm bar with stokId 0. Any other length becomes a stock
// remnant with the non-zero stokId 100 + i.
void TestKesimListesi::toplamlar() {
    QFETCH(int, enKisa);
    QFETCH(QList<int>, stokBoylari);
    QFETCH(QList<int>, parcalar);
    QFETCH(QList<qlonglong>, beklenen);
    QFETCH(double, fireYuzde);
    KesimAyarlari a;
    a.enKisaArtik = enKisa;
    std::vector<KesimBoyu> boylar;
    for (int i = 0; i < stokBoylari.size(); ++i)
        boylar.push_back(boy(stokBoylari[i] == 0 ? 6500 : stokBoylari[i],
                             stokBoylari[i] == 0 ? 0 : 100 + i, {parcalar[i]}, a));
    const ProfilToplami t = profilToplami(plan(QStringLiteral("P"), a, boylar));
    QCOMPARE((QList<qlonglong>{t.yeniBoy, t.stokBoy, t.boyMm, t.parcaMm, t.stokaMm, t.fireMm}),
             beklenen);
    // The percentage is a double, so it is compared within a tolerance rather than exactly.
    QVERIFY(qAbs(t.fireYuzde - fireYuzde) < 1e-9);
}

// The KASA plan has a 2000 mm stock remnant (id 7), a new bar with two pieces, and one unfit 7000
// mm piece. The empty plan "BOŞ" has no bars. The KANAT plan has one new bar whose piece belongs
// to no facade. Facade 11 is listed as number 2 in cepheSirasi.
void TestKesimListesi::satirlar() {
    KesimAyarlari a;
    KesimListesiGirdisi g;
    g.ayar = a;
    g.cepheSirasi = {{11, 2}};
    g.OndalikAyirac = u',';
    g.Tarih = QDate(2026, 12, 13);
    g.Renk = QStringLiteral("BEYAZ");
    ProfilPlani kasa =
        plan(QStringLiteral("KASA"), a, {boy(2000, 7, {1500}, a), boy(6500, 0, {3000, 2500}, a)},
             {Parca{7000, 11, 0}});
    kasa.listeBoyu = 3;
    kasa.altSinir = 1;
    const ProfilPlani bos = plan(QStringLiteral("BOŞ"), a, {});
    ProfilPlani kanat = plan(QStringLiteral("KANAT"), a, {boy(6500, 0, {1000}, a)});
    kanat.boylar[0].parcalar[0].cepheId = 0; // a piece of no facade
    kanat.listeBoyu = 1;
    g.planlar = {kasa, bos, kanat};
    KesimListesiVerisi v = kesimListesiHazirla(g);

    const QJsonObject j = kesimListesiJson(v);
    const QJsonArray boylar = j.value(QStringLiteral("T_KesimBoy")).toArray();
    // The bars of both KASA and KANAT appear, three rows in all; the plan without bars adds none.
    QCOMPARE(boylar.size(), 3);
    const QJsonObject b0 = boylar[0].toObject(), b1 = boylar[1].toObject(),
                      b2 = boylar[2].toObject();
    QCOMPARE(b0.value(QStringLiteral("KAYNAK")).toString(), QStringLiteral("Stok artığı no 7"));
    QCOMPARE(b0.value(QStringLiteral("SIRA")).toInt(), 1);
    QCOMPARE(b0.value(QStringLiteral("BOYSAYISI")).toInt(), 2);
    // Facade id 11 is shown by its number 2 from cepheSirasi, followed by the piece's kanat
    // number.
    QCOMPARE(b0.value(QStringLiteral("PARCALAR")).toString(), QStringLiteral("1500 (C2 K1)"));
    // 486 mm is below the default shortest remnant, so it is marked fire. The new bar's 6500 - 10
    // - 5500 - 8 = 982 mm is marked for stock.
    QCOMPARE(b0.value(QStringLiteral("ARTIK")).toInt(), 2000 - 10 - 1500 - 4);
    QCOMPARE(b0.value(QStringLiteral("ARTIKDURUM")).toString(), QStringLiteral("fire"));
    QCOMPARE(b1.value(QStringLiteral("KAYNAK")).toString(), QStringLiteral("Yeni boy"));
    QCOMPARE(b1.value(QStringLiteral("PARCALAR")).toString(),
             QStringLiteral("3000 (C2 K1), 2500 (C2 K2)"));
    QCOMPARE(b1.value(QStringLiteral("ARTIK")).toInt(), 6500 - 10 - 5500 - 8);
    QCOMPARE(b1.value(QStringLiteral("ARTIKDURUM")).toString(), QStringLiteral("stoğa"));
    QCOMPARE(b2.value(QStringLiteral("PROFIL")).toString(), QStringLiteral("KANAT"));
    // With cepheId 0 the piece is written as its bare length, with no bracket.
    QCOMPARE(b2.value(QStringLiteral("PARCALAR")).toString(), QStringLiteral("1000"));
    // Every bar has its diagram.
    v.T_KesimBoy.first();
    // The diagram is stored in the data set as encoded bytes that QImage can decode.
    QVERIFY(!QImage::fromData(v.T_KesimBoy.value(QStringLiteral("RESIM")).toByteArray()).isNull());

    // The item without pieces is left out of the totals.
    const QJsonArray profiller = j.value(QStringLiteral("T_KesimProfil")).toArray();
    QCOMPARE(profiller.size(), 2);
    const QJsonObject p0 = profiller[0].toObject();
    QCOMPARE(p0.value(QStringLiteral("SIRA")).toInt(), 1);
    QCOMPARE(p0.value(QStringLiteral("YENIBOY")).toInt(), 1);
    QCOMPARE(p0.value(QStringLiteral("STOKBOY")).toInt(), 1);
    QCOMPARE(p0.value(QStringLiteral("LISTEBOYU")).toInt(), 3);
    // Lengths are shown in metres with the chosen comma: pieces 1500 + 3000 + 2500 = 7000 give
    // "7,00", and bars 2000 + 6500 = 8500 give "8,50". The 486 mm stock remnant counts as waste,
    // because only the new bar's 982 mm is kept. 518 / 8500 = 6.09 %, shown with one decimal.
    QCOMPARE(p0.value(QStringLiteral("PARCAM")).toString(), QStringLiteral("7,00"));
    QCOMPARE(p0.value(QStringLiteral("BOYM")).toString(), QStringLiteral("8,50"));
    // Waste: 8500 - 7000 - 982 kept = 518 -> 6,1 %.
    QCOMPARE(p0.value(QStringLiteral("FIRE")).toString(), QStringLiteral("6,1"));
    QCOMPARE(p0.value(QStringLiteral("SIGMAYAN")).toInt(), 1);
    QCOMPARE(profiller[1].toObject().value(QStringLiteral("SIRA")).toInt(), 2);

    // The unfit piece listed apart, with the usable length of a bar.
    const QJsonArray sigmayan = j.value(QStringLiteral("T_KesimSigmayan")).toArray();
    QCOMPARE(sigmayan.size(), 1);
    // The usable length is 6500 - 10 trim = 6490. The facade appears by its number, and kanat 0
    // gives an empty text.
    QCOMPARE(sigmayan[0].toObject().value(QStringLiteral("UZUNLUK")).toInt(), 7000);
    QCOMPARE(sigmayan[0].toObject().value(QStringLiteral("CEPHE")).toString(), QStringLiteral("2"));
    QCOMPARE(sigmayan[0].toObject().value(QStringLiteral("KANAT")).toString(), QString());
    QCOMPARE(sigmayan[0].toObject().value(QStringLiteral("KULLANILIR")).toInt(), 6490);

    const QJsonObject d = j.value(QStringLiteral("variables")).toObject();
    // One new KASA bar plus one new KANAT bar make 2. List lengths 3 + 1 make 4.
    QCOMPARE(d.value(QStringLiteral("ToplamYeniBoy")).toString(), QStringLiteral("2"));
    QCOMPARE(d.value(QStringLiteral("ToplamListeBoyu")).toString(), QStringLiteral("4"));
    QCOMPARE(d.value(QStringLiteral("Tarih")).toString(), QStringLiteral("13.12.2026"));
    QCOMPARE(d.value(QStringLiteral("Testere")).toString(), QStringLiteral("4"));
}

// The diagram at 1 pixel per 10 mm (6500 mm in 651 pixels): the trim, each piece and its saw
// cut where their lengths put them, the remnant hatched in the colour of where it goes.
void TestKesimListesi::cizim_data() {
    QTest::addColumn<int>("kirpma");
    QTest::addColumn<int>("testere");
    QTest::addColumn<int>("enKisa");
    QTest::addColumn<QList<int>>("parcalar");
    QTest::newRow("one piece, remnant kept") << 100 << 40 << 500 << QList<int>{3000};
    QTest::newRow("two pieces, waste") << 100 << 40 << 500 << QList<int>{3000, 2900};
    QTest::newRow("no trim, thin blade") << 0 << 4 << 500 << QList<int>{2000, 1500, 1000};
    QTest::newRow("filled to the end") << 0 << 0 << 500 << QList<int>{3250, 3250};
}

// renk maps a millimetre position to pixel x = round(mm / 10) on row 5. For trim 100 and blade 40,
// the piece is checked at 115, 1600 and 3085 mm (x 12, 160 and 309), and the saw cut at 3120 mm (x
// 312). Cuts under 10 mm are about one pixel wide, so they are not sampled.
void TestKesimListesi::cizim() {
    QFETCH(int, kirpma);
    QFETCH(int, testere);
    QFETCH(int, enKisa);
    QFETCH(QList<int>, parcalar);
    KesimAyarlari a;
    a.kirpma = kirpma;
    a.testere = testere;
    a.enKisaArtik = enKisa;
    const KesimBoyu b = boy(6500, 0, std::vector<int>(parcalar.begin(), parcalar.end()), a);
    const ProfilPlani p = plan(QStringLiteral("P"), a, {b});
    const QImage r = boyCizimi(b, p, QSize(651, 60));
    QCOMPARE(r.size(), QSize(651, 60));
    const int y = 5; // under the outline, above any label
    auto renk = [&](double mm) { return QColor(r.pixel(int(std::lround(mm / 10.0)), y)); };
    if (kirpma > 0)
        QCOMPARE(renk(kirpma / 2.0), boycizimi::Kirpma);
    double mm = kirpma;
    for (int i = 0; i < parcalar.size(); ++i) {
        const QColor dolgu = i % 2 == 0 ? boycizimi::Parca1 : boycizimi::Parca2;
        QCOMPARE(renk(mm + 15), dolgu);                // just after its start
        QCOMPARE(renk(mm + parcalar[i] / 2.0), dolgu); // its middle
        QCOMPARE(renk(mm + parcalar[i] - 15), dolgu);  // just before its end
        mm += parcalar[i];
        if (testere >= 10)
            QCOMPARE(renk(mm + testere / 2.0), boycizimi::Testere);
        mm += testere;
    }
    // The remnant: hatch lines of its colour on white, nothing of a piece.
    const QColor tarama = b.artik >= enKisa ? boycizimi::Stoga : boycizimi::Fire;
    int tarali = 0, beyaz = 0, baska = 0;
    // The scan starts two pixels right of the last saw cut and stops short of the right edge. For
    // "filled to the end", mm is 6500, so x starts at 652 and nothing is scanned.
    for (int x = int(std::lround(mm / 10.0)) + 2; x < 648; ++x)
        for (int yy = 3; yy < 12; ++yy) {
            const QColor c(r.pixel(x, yy));
            if (c == tarama)
                ++tarali;
            else if (c == QColor(Qt::white))
                ++beyaz;
            else if (c == boycizimi::Parca1 || c == boycizimi::Parca2)
                ++baska;
        }
    // Hatch and white are required only when the remnant is over 30 mm, about three pixels, where
    // both can appear.
    if (b.artik > 30) {
        QVERIFY2(tarali > 0 && beyaz > 0,
                 qPrintable(QStringLiteral("%1 %2").arg(tarali).arg(beyaz)));
    }
    QCOMPARE(baska, 0);
    // The last piece ends where its length puts it: no piece colour right of it.
    QVERIFY(renk(std::min(6499.0, mm + 20)) != boycizimi::Parca1 || b.artik == 0);
}

void TestKesimListesi::varsayilanDuzen_data() {
    QTest::addColumn<int>("boySayisi");
    QTest::addColumn<bool>("sigmayanVar");
    QTest::newRow("two bars") << 2 << false;
    QTest::newRow("one bar and an unfit piece") << 1 << true;
    QTest::newRow("forty bars over pages") << 40 << false;
}

// A KASA plan with boySayisi three-piece bars, and optionally an unfit 6700 mm piece, plus a
// one-bar KANAT plan, are laid out with the built-in template. All three data sets and the
// variables are supplied, and preparing must give no warnings.
void TestKesimListesi::varsayilanDuzen() {
    QFETCH(int, boySayisi);
    QFETCH(bool, sigmayanVar);
    KesimAyarlari a;
    std::vector<KesimBoyu> boylar;
    for (int i = 0; i < boySayisi; ++i)
        boylar.push_back(boy(6500, 0, {2000, 1800, 1600}, a));
    std::vector<Parca> sigmayan;
    if (sigmayanVar)
        sigmayan.push_back(Parca{6700, 11, 0});
    KesimListesiGirdisi g;
    g.ayar = a;
    g.planlar = {plan(QStringLiteral("KASA PROFİLİ"), a, boylar, sigmayan),
                 plan(QStringLiteral("KANAT PROFİLİ"), a, {boy(6500, 0, {900}, a)})};
    g.Unvan = QStringLiteral("Ali'nin Evi");
    KesimListesiVerisi v = kesimListesiHazirla(g);

    vc::reports::Report r;
    r.setTemplate(kesimListesiVarsayilan());
    r.addDataSet(&v.T_KesimBoy);
    r.addDataSet(&v.T_KesimProfil);
    r.addDataSet(&v.T_KesimSigmayan);
    for (const auto &[ad, deger] : v.Degiskenler)
        r.setVariableValue(ad, deger);
    r.prepare();
    QVERIFY2(r.warnings().isEmpty(), qPrintable(r.warnings().join(u'\n')));
    const PreparedDocument &doc = r.prepared();
    // The extra diagram is the KANAT plan's single bar.
    QCOMPARE(resimSayisi(doc), boySayisi + 1); // one diagram per bar
    const QStringList t = metinler(doc);
    QCOMPARE(t.count(QStringLiteral("PROFİL TOPLAMLARI")), 1);
    QVERIFY(t.contains(QStringLiteral("Ali'nin Evi")));
    QCOMPARE(t.count(QStringLiteral("KASA PROFİLİ")), sigmayanVar ? 2 : 1); // totals, unfit rows
    QCOMPARE(t.filter(QStringLiteral("TEK PARÇA ÇIKMAZ")).size(), sigmayanVar ? 1 : 0);
    QCOMPARE(t.contains(QStringLiteral("6700")), sigmayanVar);
    QCOMPARE(t.filter(QStringLiteral("KASA PROFİLİ — boy ")).size(), boySayisi);
    // Forty bars must run onto at least a second page. Only that row is checked, because fewer
    // bars may fit on one page.
    if (boySayisi > 20)
        QVERIFY(doc.pages.size() >= 2);
}

QTEST_MAIN(TestKesimListesi)
#include "tst_kesimlistesi.moc"
