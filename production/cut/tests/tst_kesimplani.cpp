// The bar-cut solver without database or windows: the fit rule at its edges, pieces longer than
// a bar, stock remnants, the lower bound, and the plans against an exhaustive search.
#include "production/cut/KesimPlani.h"

#include <QTest>
#include <algorithm>
#include <map>
#include <random>
#include <set>

using namespace vc::production;

namespace {

using Uzunluklar = std::vector<int>;

std::vector<Parca> parcalar(const Uzunluklar &u) {
    std::vector<Parca> p;
    for (size_t i = 0; i < u.size(); ++i)
        p.push_back({u[i], int(i) + 1, int(i % 3)});
    return p;
}

// The fit rule as the workshop states it, independent of the solver's transform.
bool kuralaSigar(const std::vector<Parca> &p, int boy, const KesimAyarlari &a) {
    long long t = a.kirpma;
    for (const Parca &x : p)
        t += x.uzunluk;
    if (!p.empty())
        t += (long long)(p.size() - 1) * a.testere;
    return t <= boy;
}

int kuralArtigi(const std::vector<Parca> &p, int boy, const KesimAyarlari &a) {
    long long t = boy - a.kirpma;
    for (const Parca &x : p)
        t -= x.uzunluk + a.testere;
    return int(std::max(0LL, t));
}

using Anahtar = std::tuple<int, int, int>;
Anahtar anahtar(const Parca &p) {
    return {p.uzunluk, p.cepheId, p.kanat};
}

// Everything a plan must satisfy, whatever its quality: every positive piece exactly once (in a
// bar or unfit), every bar within the rule with the right remnant and cutting order, unfit
// pieces truly unfit, stock remnants from the stock and each at most once.
void planGecerli(const ProfilPlani &plan, const std::vector<Parca> &giren, int boy,
                 const KesimAyarlari &a, const std::vector<StokArtik> &stok) {
    std::multiset<Anahtar> beklenen, bulunan;
    for (const Parca &p : giren)
        if (p.uzunluk > 0)
            beklenen.insert(anahtar(p));
    std::set<int> kullanilan;
    for (const KesimBoyu &b : plan.boylar) {
        QVERIFY(!b.parcalar.empty());
        if (b.stokId == 0) {
            QCOMPARE(b.uzunluk, boy);
        } else {
            QVERIFY2(kullanilan.insert(b.stokId).second, "stock remnant used twice");
            const auto s = std::find_if(stok.begin(), stok.end(),
                                        [&](const StokArtik &x) { return x.id == b.stokId; });
            QVERIFY(s != stok.end());
            QCOMPARE(b.uzunluk, s->uzunluk);
        }
        QVERIFY2(kuralaSigar(b.parcalar, b.uzunluk, a), "bar over its length");
        QCOMPARE(b.artik, kuralArtigi(b.parcalar, b.uzunluk, a));
        for (size_t i = 0; i < b.parcalar.size(); ++i) {
            if (i > 0)
                QVERIFY(b.parcalar[i - 1].uzunluk >= b.parcalar[i].uzunluk);
            bulunan.insert(anahtar(b.parcalar[i]));
        }
    }
    for (const Parca &p : plan.sigmayan) {
        QVERIFY2(!kuralaSigar({p}, boy, a), "a piece that fits was listed as unfit");
        bulunan.insert(anahtar(p));
    }
    QVERIFY2(beklenen == bulunan, "pieces lost or repeated");
}

// Exhaustive search over every assignment of pieces to bins (new bars or stock remnants):
// fewest new bars, then least stock length.
struct Tam {
    const std::vector<Parca> &p;
    int boy;
    KesimAyarlari a;
    const std::vector<StokArtik> &stok;
    std::vector<std::vector<Parca>> kutular;
    std::vector<int> kutuBoyu, kutuStok;
    std::vector<bool> stokKullanildi;
    std::pair<int, long long> eniyi{1 << 30, 0};

    void ara(size_t i, int yeni, long long stokBoy) {
        if (std::make_pair(yeni, stokBoy) >= eniyi)
            return;
        if (i == p.size()) {
            eniyi = {yeni, stokBoy};
            return;
        }
        for (size_t k = 0; k < kutular.size(); ++k) {
            kutular[k].push_back(p[i]);
            if (kuralaSigar(kutular[k], kutuBoyu[k], a))
                ara(i + 1, yeni, stokBoy);
            kutular[k].pop_back();
        }
        for (size_t j = 0; j <= stok.size(); ++j) {
            const bool yeniBoy = j == stok.size();
            if (!yeniBoy && stokKullanildi[j])
                continue;
            const int uz = yeniBoy ? boy : stok[j].uzunluk;
            if (!kuralaSigar({p[i]}, uz, a))
                continue;
            if (!yeniBoy)
                stokKullanildi[j] = true;
            kutular.push_back({p[i]});
            kutuBoyu.push_back(uz);
            ara(i + 1, yeni + (yeniBoy ? 1 : 0), stokBoy + (yeniBoy ? 0 : uz));
            kutular.pop_back();
            kutuBoyu.pop_back();
            if (!yeniBoy)
                stokKullanildi[j] = false;
        }
    }
};

std::pair<int, long long> planPuani(const ProfilPlani &plan) {
    long long stokBoy = 0;
    for (const KesimBoyu &b : plan.boylar)
        if (b.stokId != 0)
            stokBoy += b.uzunluk;
    return {plan.yeniBoySayisi(), stokBoy};
}

} // namespace

class TstKesimPlani : public QObject {
    Q_OBJECT
private slots:
    // Bars and remnants at the edge of the fit rule.
    void sigma_data() {
        QTest::addColumn<Uzunluklar>("uzunluk");
        QTest::addColumn<int>("boy");
        QTest::addColumn<int>("testere");
        QTest::addColumn<int>("kirpma");
        QTest::addColumn<Uzunluklar>("artiklar"); // remnant of each bar, in plan order

        // Two pieces and one blade between them: 2998 + 4 + 2998 = 6000 fills the bar.
        QTest::newRow("exact with blade")
            << Uzunluklar{2998, 2998} << 6000 << 4 << 0 << Uzunluklar{0};
        // One millimetre more and the blade no longer fits: two bars.
        QTest::newRow("one mm over")
            << Uzunluklar{2999, 2999} << 6000 << 4 << 0 << Uzunluklar{2997, 2997};
        // 5994 used; after the last piece's cut 2 mm are left.
        QTest::newRow("2 x 2995") << Uzunluklar{2995, 2995} << 6000 << 4 << 0 << Uzunluklar{2};
        // The trim counts once per bar: 10 + 2993 + 4 + 2993 = 6000.
        QTest::newRow("exact with trim")
            << Uzunluklar{2993, 2993} << 6000 << 4 << 10 << Uzunluklar{0};
        QTest::newRow("trim one mm over")
            << Uzunluklar{2994, 2994} << 6000 << 4 << 10 << Uzunluklar{2992, 2992};
        // A single piece needs no blade: the whole usable length.
        QTest::newRow("one piece fills") << Uzunluklar{5990} << 6000 << 4 << 10 << Uzunluklar{0};
        // Three pieces, two blades: 3 x 1996 + 8 = 5996; the last cut takes the 4 left.
        QTest::newRow("three with two blades")
            << Uzunluklar{1996, 1996, 1996} << 6000 << 4 << 0 << Uzunluklar{0};
        QTest::newRow("no blade") << Uzunluklar{3000, 3000} << 6000 << 0 << 0 << Uzunluklar{0};
        // The remnant is what is left after the last piece's cut.
        QTest::newRow("remnant after cut")
            << Uzunluklar{1000} << 6500 << 4 << 10 << Uzunluklar{5486};
    }
    void sigma() {
        QFETCH(Uzunluklar, uzunluk);
        QFETCH(int, boy);
        QFETCH(int, testere);
        QFETCH(int, kirpma);
        QFETCH(Uzunluklar, artiklar);
        const KesimAyarlari a{testere, kirpma, 500};
        const std::vector<Parca> p = parcalar(uzunluk);
        const ProfilPlani plan = kesimPlaniCoz(QStringLiteral("X"), boy, p, a);
        planGecerli(plan, p, boy, a, {});
        QVERIFY(plan.sigmayan.empty());
        Uzunluklar bulunan;
        for (const KesimBoyu &b : plan.boylar)
            bulunan.push_back(b.artik);
        QCOMPARE(bulunan, artiklar);
        QVERIFY(plan.optimal);
        QCOMPARE(plan.altSinir, int(artiklar.size()));
    }

    // The solver's transform against the rule as stated, on many random bars.
    void donusumKuralaUyar() {
        std::mt19937 r(7);
        for (int n = 0; n < 5000; ++n) {
            const KesimAyarlari a{int(r() % 8), int(r() % 20), 500};
            const int boy = 1000 + int(r() % 6000);
            std::vector<Parca> p(1 + r() % 5);
            for (Parca &x : p)
                x.uzunluk = 1 + int(r() % (boy / 2));
            QCOMPARE(boyaSigar(p, boy, a), kuralaSigar(p, boy, a));
            QCOMPARE(boyArtigi(p, boy, a), kuralArtigi(p, boy, a));
        }
    }

    // Pieces longer than the usable bar are listed apart with their facade and panel; the rest
    // is still planned; pieces of no length need no cut.
    void sigmayan_data() {
        QTest::addColumn<Uzunluklar>("uzunluk");
        QTest::addColumn<int>("kirpma");
        QTest::addColumn<Uzunluklar>("sigmayan");
        QTest::addColumn<int>("boySayisi");

        QTest::newRow("longer than bar") << Uzunluklar{7000, 2000} << 10 << Uzunluklar{7000} << 1;
        QTest::newRow("trim makes it unfit")
            << Uzunluklar{6495, 6490} << 10 << Uzunluklar{6495} << 1;
        QTest::newRow("exactly usable") << Uzunluklar{6490} << 10 << Uzunluklar{} << 1;
        QTest::newRow("all unfit") << Uzunluklar{8000, 6600} << 10 << Uzunluklar{8000, 6600} << 0;
        QTest::newRow("no length") << Uzunluklar{0, -5, 100} << 10 << Uzunluklar{} << 1;
    }
    void sigmayan() {
        QFETCH(Uzunluklar, uzunluk);
        QFETCH(int, kirpma);
        QFETCH(Uzunluklar, sigmayan);
        QFETCH(int, boySayisi);
        const KesimAyarlari a{4, kirpma, 500};
        const std::vector<Parca> p = parcalar(uzunluk);
        const ProfilPlani plan = kesimPlaniCoz(QStringLiteral("KASA"), 6500, p, a);
        planGecerli(plan, p, 6500, a, {});
        Uzunluklar bulunan;
        for (const Parca &x : plan.sigmayan)
            bulunan.push_back(x.uzunluk);
        QCOMPARE(bulunan, sigmayan);
        QCOMPARE(int(plan.boylar.size()), boySayisi);
    }

    // Stock remnants: used where they save new bars, the smallest that does, each once.
    void stok_data() {
        QTest::addColumn<Uzunluklar>("uzunluk");
        QTest::addColumn<QList<int>>("stokUzunluk"); // ids 1, 2, ... in this order
        QTest::addColumn<QList<int>>("stokIdleri");  // the stock bars of the plan, sorted
        QTest::addColumn<int>("yeni");

        // Two new bars without stock, one with both remnants.
        QTest::newRow("stock first") << Uzunluklar{2900, 2900, 2900, 2900} << QList<int>{3000, 3000}
                                     << QList<int>{1, 2} << 1;
        // The one remnant takes one piece, not two.
        QTest::newRow("not twice")
            << Uzunluklar{2900, 2900, 2900} << QList<int>{3000} << QList<int>{1} << 1;
        QTest::newRow("smallest that fits")
            << Uzunluklar{2000} << QList<int>{5000, 2500, 1500} << QList<int>{2} << 0;
        // Using the remnant saves no new bar here: it stays in stock.
        QTest::newRow("no saving")
            << Uzunluklar{3000, 3000} << QList<int>{3100} << QList<int>{} << 1;
        QTest::newRow("too short") << Uzunluklar{4000} << QList<int>{4005} << QList<int>{} << 1;
        // The long remnant alone uses less stock than the short ones beside it.
        QTest::newRow("one long") << Uzunluklar{1500, 1500, 1200} << QList<int>{1520, 1520, 6000}
                                  << QList<int>{3} << 0;
        // Here the two short ones together are less stock than the long one.
        QTest::newRow("two short")
            << Uzunluklar{1500, 1500} << QList<int>{1520, 1520, 4000} << QList<int>{1, 2} << 0;
    }
    void stok() {
        QFETCH(Uzunluklar, uzunluk);
        QFETCH(QList<int>, stokUzunluk);
        QFETCH(QList<int>, stokIdleri);
        QFETCH(int, yeni);
        const KesimAyarlari a{4, 10, 500};
        std::vector<StokArtik> s;
        for (int i = 0; i < stokUzunluk.size(); ++i)
            s.push_back({i + 1, stokUzunluk[i]});
        const std::vector<Parca> p = parcalar(uzunluk);
        const ProfilPlani plan = kesimPlaniCoz(QStringLiteral("KASA"), 6500, p, a, s);
        planGecerli(plan, p, 6500, a, s);
        QList<int> idler;
        for (const KesimBoyu &b : plan.boylar)
            if (b.stokId)
                idler << b.stokId;
        std::sort(idler.begin(), idler.end());
        QCOMPARE(idler, stokIdleri);
        QCOMPARE(plan.yeniBoySayisi(), yeni);
        QVERIFY(plan.optimal);
    }

    // The same remnant listed twice is still one remnant: taken twice it would save a new bar;
    // once, it saves none and stays in stock.
    void stokTekrari() {
        const KesimAyarlari a;
        const std::vector<StokArtik> s{{9, 3000}, {9, 3000}};
        const std::vector<Parca> p = parcalar({2900, 2900, 2900, 2900});
        const ProfilPlani plan = kesimPlaniCoz(QStringLiteral("KASA"), 6500, p, a, s);
        planGecerli(plan, p, 6500, a, s);
        QCOMPARE(plan.yeniBoySayisi(), 2);
        QCOMPARE(int(plan.boylar.size()), 2);
    }

    void altSinir_data() {
        QTest::addColumn<Uzunluklar>("uzunluk");
        QTest::addColumn<int>("boy");
        QTest::addColumn<int>("testere");
        QTest::addColumn<int>("kirpma");
        QTest::addColumn<int>("sinir");

        // Over half a bar each: no two share one, though the total is under two bars.
        QTest::newRow("over half") << Uzunluklar{3300, 3300, 3300} << 6500 << 4 << 10 << 3;
        // Only two of these fit a bar, though the total is under two bars: count bound 3.
        QTest::newRow("count") << Uzunluklar{1001, 1001, 1001, 1001, 1001} << 3000 << 0 << 0 << 3;
        // With blades three 1000s no longer fit 3000 though the lengths do.
        QTest::newRow("count with blade") << Uzunluklar{1000, 1000, 1000} << 3000 << 4 << 0 << 2;
        QTest::newRow("total") << Uzunluklar{1000, 1000, 1000, 1000, 1000, 1000, 1000} << 6500 << 4
                               << 10 << 2;
        // Large pieces leave room the small ones cannot use all of (L2 above the total).
        QTest::newRow("l2") << Uzunluklar{4000, 4000, 2600, 2600, 2600} << 6500 << 4 << 10 << 4;
        QTest::newRow("unfit not counted") << Uzunluklar{9000, 100} << 6500 << 4 << 10 << 1;
        QTest::newRow("none") << Uzunluklar{} << 6500 << 4 << 10 << 0;
    }
    void altSinir() {
        QFETCH(Uzunluklar, uzunluk);
        QFETCH(int, boy);
        QFETCH(int, testere);
        QFETCH(int, kirpma);
        QFETCH(int, sinir);
        const KesimAyarlari a{testere, kirpma, 500};
        QCOMPARE(kesimAltSiniri(uzunluk, boy, a), sinir);
        const ProfilPlani plan = kesimPlaniCoz(QStringLiteral("X"), boy, parcalar(uzunluk), a);
        QCOMPARE(plan.altSinir, sinir);
        QVERIFY(plan.yeniBoySayisi() >= sinir);
    }

    // Small random cases against the exhaustive search: same new bars and stock length, proven
    // optimal, never below the bound (which must hold for the true optimum too).
    void tamAramayaKarsi_data() {
        QTest::addColumn<bool>("stoklu");
        QTest::addColumn<bool>("dar"); // pieces of a quarter to half a bar: the hard mixes
        QTest::newRow("new bars") << false << false;
        QTest::newRow("with stock") << true << false;
        QTest::newRow("quarter to half") << false << true;
        QTest::newRow("quarter to half, stock") << true << true;
    }
    void tamAramayaKarsi() {
        QFETCH(bool, stoklu);
        QFETCH(bool, dar);
        std::mt19937 r((stoklu ? 2024 : 1453) + (dar ? 7 : 0));
        for (int vaka = 0; vaka < 300; ++vaka) {
            const int boy = (r() % 2) ? 6000 : 6500;
            const KesimAyarlari a{int(r() % 6), int(r() % 15), 500};
            const int n = 1 + int(r() % (dar ? 10 : 8));
            std::vector<Parca> p;
            for (int i = 0; i < n; ++i) {
                // Mostly sizes that pack in awkward ways, some repeated, a few unfit.
                int u = dar              ? 1400 + int(r() % 1700)
                        : (r() % 4 == 0) ? 6600
                                         : 400 + int(r() % 5800);
                if (i > 0 && r() % 3 == 0)
                    u = p[size_t(r() % size_t(i))].uzunluk;
                p.push_back({u, 1 + int(r() % 3), int(r() % 5)});
            }
            std::vector<StokArtik> s;
            if (stoklu)
                for (int j = 0, m = int(r() % 4); j < m; ++j)
                    s.push_back({10 + j, 500 + int(r() % 4000)});
            const ProfilPlani plan = kesimPlaniCoz(QStringLiteral("X"), boy, p, a, s);
            planGecerli(plan, p, boy, a, s);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("case %1").arg(vaka)));

            std::vector<Parca> sigan;
            for (const Parca &x : p)
                if (kuralaSigar({x}, boy, a))
                    sigan.push_back(x);
            Tam tam{sigan, boy, a, s, {}, {}, {}, std::vector<bool>(s.size(), false)};
            tam.ara(0, 0, 0);
            if (sigan.empty())
                tam.eniyi = {0, 0};
            QCOMPARE(planPuani(plan), tam.eniyi);
            QVERIFY(plan.optimal);
            if (s.empty())
                QVERIFY(plan.altSinir <= tam.eniyi.first);
        }
    }

    // Larger random profiles (the heuristic's ground): still valid, never below the bound,
    // and proven when the bound is reached.
    void buyukRastgele() {
        std::mt19937 r(99);
        for (int vaka = 0; vaka < 200; ++vaka) {
            const KesimAyarlari a{4, 10, 500};
            const int n = 10 + int(r() % 80);
            std::vector<Parca> p;
            const int cesit = 1 + int(r() % 8);
            std::vector<int> olcu;
            for (int i = 0; i < cesit; ++i)
                olcu.push_back(300 + int(r() % 6400));
            for (int i = 0; i < n; ++i)
                p.push_back({olcu[r() % olcu.size()], i + 1, 0});
            const ProfilPlani plan = kesimPlaniCoz(QStringLiteral("X"), 6500, p, a);
            planGecerli(plan, p, 6500, a, {});
            QVERIFY(plan.yeniBoySayisi() >= plan.altSinir);
            if (plan.yeniBoySayisi() == plan.altSinir)
                QVERIFY(plan.optimal);
        }
    }

    // Mixes where the simple bounds stay below the fewest bars (worked out by hand): the plan
    // still reaches them and proves it.
    void bilinenEnAz_data() {
        QTest::addColumn<Uzunluklar>("uzunluk");
        QTest::addColumn<int>("boySayisi");
        auto tekrar = [](std::initializer_list<std::pair<int, int>> l) {
            Uzunluklar u;
            for (auto [uz, n] : l)
                u.insert(u.end(), size_t(n), uz);
            return u;
        };
        // 26 long ones go at most two to a bar (13 bars) and never two beside a short one;
        // 10 short ones three to a bar: 17 (total length alone says 15).
        QTest::newRow("pairs and threes")
            << tekrar({{2901, 8}, {2864, 8}, {2761, 10}, {1900, 10}}) << 17;
        QTest::newRow("pairs and fours") << tekrar({{2847, 10}, {1610, 6}}) << 7;
        // 107 x 3044 pair up (53.5 bars); each of the 241 middle ones takes two short ones
        // (126 bars for the 252 short) or pairs with another middle one (57.5): 237.
        QTest::newRow("many of five sizes")
            << tekrar({{1873, 119}, {1889, 133}, {2326, 120}, {2354, 121}, {3044, 107}}) << 237;
    }
    void bilinenEnAz() {
        QFETCH(Uzunluklar, uzunluk);
        QFETCH(int, boySayisi);
        const KesimAyarlari a;
        const std::vector<Parca> p = parcalar(uzunluk);
        const ProfilPlani plan = kesimPlaniCoz(QStringLiteral("X"), 6500, p, a);
        planGecerli(plan, p, 6500, a, {});
        QCOMPARE(plan.yeniBoySayisi(), boySayisi);
        QCOMPARE(plan.altSinir, boySayisi);
        QVERIFY(plan.optimal);
        QVERIFY(kesimAltSiniri(uzunluk, 6500, a) < boySayisi); // the simple bounds alone
    }

    // The material list's count beside the plan: the total, unfit pieces included.
    void listeBoyu() {
        const ProfilPlani plan =
            kesimPlaniCoz(QStringLiteral("X"), 6500, parcalar({3250, 3250, 7000}), KesimAyarlari{});
        QCOMPARE(plan.listeBoyu, 3); // 13500 / 6500 rounded up
        QCOMPARE(plan.yeniBoySayisi(), 2);
        QCOMPARE(int(plan.sigmayan.size()), 1);
    }
};

QTEST_APPLESS_MAIN(TstKesimPlani)
#include "tst_kesimplani.moc"
