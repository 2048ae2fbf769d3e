// The pieces behind the material list's bar items: one piece per term, naming its facade and
// panel, and their total equal to the sum the list has always printed.
#include "reports/cost/Maliyet.h"

#include <QTest>
#include <algorithm>
#include <limits>
#include <random>

using namespace vc::reports::cost;

namespace {

// The bar sums written out term by term, as the list counts them: the reference the pieces
// must add up to.
long long eskiToplam(int tur, const MaliyetGirdisi &g, const SeriAnahtarlari &a) {
    long long t = 0, derz = 0;
    for (const MaliyetCephesi &c : g.cepheler) {
        const long long L = c.UZUNLUK, H = c.YUKSEKLIK, n = c.SOLKANATSAYISI + c.SAGKANATSAYISI;
        derz += n - 1;
        if (tur == 1)
            t += a.esikli ? 2 * (L + H) : L + 2 * H;
        if (tur == 2)
            t += L;
        if (tur == 5 || tur == 11)
            t += 2 * L;
        if (tur == 6)
            t += (n - 1) * H;
        if (tur == 15 && c.ACISI >= 1)
            t += H;
    }
    const long long Hs = g.cepheler.empty() ? 0 : g.cepheler.back().YUKSEKLIK;
    const long long F = g.fitilPayi, K = g.acilirKanat;
    if (tur == 3 || tur == 12)
        t += 2 * Hs;
    if (tur == 13)
        t = (Hs - F) * (K * 2);
    if (tur == 14)
        t = (Hs - F) * (derz - K);
    if (tur == 16)
        t = derz * (Hs - F);
    return t;
}

const int barKinds[] = {1, 2, 3, 5, 6, 11, 12, 13, 14, 15, 16};

using Parcalar = QList<QList<int>>; // {length, facade ID, panel}

Parcalar parcalar(const MalzemeParcalari &p) {
    Parcalar out;
    for (const MalzemeParcasi &x : p.parcalar)
        out << QList<int>{x.uzunluk, x.cepheId, x.kanat};
    return out;
}

} // namespace

Q_DECLARE_METATYPE(MaliyetGirdisi)

class TstMalzemeParcalari : public QObject {
    Q_OBJECT
private slots:
    // The terms split into pieces, each with its facade and panel.
    void terimler_data() {
        QTest::addColumn<QString>("seri");
        QTest::addColumn<int>("tur");
        QTest::addColumn<Parcalar>("beklenen");

        // Facade 7: 3000 x 2400, 2 + 1 panels, turning; facade 9: 2000 x 2300, 0 + 2 panels.
        // Seal allowance 30, 2 opening panels.
        QTest::newRow("frame L + 2H")
            << "PRO KATLANIR" << 1 << Parcalar{{3000, 7, 0}, {2400, 7, 0}, {2400, 7, 0},
                                               {2000, 9, 0}, {2300, 9, 0}, {2300, 9, 0}};
        QTest::newRow("frame all round")
            << QString::fromUtf8("PRO EŞİKLİ SÜRME") << 1
            << Parcalar{{3000, 7, 0}, {3000, 7, 0}, {2400, 7, 0}, {2400, 7, 0},
                        {2000, 9, 0}, {2000, 9, 0}, {2300, 9, 0}, {2300, 9, 0}};
        QTest::newRow("rail L") << QString::fromUtf8("SÜRME") << 2
                                << Parcalar{{3000, 7, 0}, {2000, 9, 0}};
        QTest::newRow("2 x L") << "PRO KATLANIR" << 11
                               << Parcalar{{3000, 7, 0}, {3000, 7, 0}, {2000, 9, 0}, {2000, 9, 0}};
        QTest::newRow("post 2 x Hs")
            << "PRO KATLANIR" << 12 << Parcalar{{2300, 9, 0}, {2300, 9, 0}};
        // (n - 1) x H: one seal per joint, naming the panel before it.
        QTest::newRow("joints") << QString::fromUtf8("SÜRME") << 6
                                << Parcalar{{2400, 7, 1}, {2400, 7, 2}, {2300, 9, 1}};
        // (Hs - F) x 2K: opening panels belong to no single facade.
        QTest::newRow("(Hs - F) x 2K")
            << "PRO KATLANIR" << 13
            << Parcalar{{2270, 0, 0}, {2270, 0, 0}, {2270, 0, 0}, {2270, 0, 0}};
        // (Hs - F) x (joints - K): 3 joints, 2 opening panels.
        QTest::newRow("(Hs - F) x (joints - K)") << "PRO KATLANIR" << 14 << Parcalar{{2270, 0, 0}};
        QTest::newRow("turning facade H") << "PRO KATLANIR" << 15 << Parcalar{{2400, 7, 0}};
        QTest::newRow("joints x (Hs - F)")
            << "PRO ISICAM" << 16 << Parcalar{{2270, 7, 1}, {2270, 7, 2}, {2270, 9, 1}};
        QTest::newRow("not a bar item") << "PRO KATLANIR" << 17 << Parcalar{};
    }
    void terimler() {
        QFETCH(QString, seri);
        QFETCH(int, tur);
        QFETCH(Parcalar, beklenen);
        MaliyetGirdisi g;
        g.seriAdi = seri;
        g.cepheler = {{3000, 2400, 2, 1, 90, 7}, {2000, 2300, 0, 2, 0, 9}};
        g.fitilPayi = 30;
        g.acilirKanat = 2;
        const MalzemeParcalari p = malzemeParcalari(tur, g, SeriAnahtarlari::oku(seri));
        QCOMPARE(parcalar(p), beklenen);
        QCOMPARE(p.duzeltme, 0LL);
    }

    // For random balconies, every bar item: pieces plus correction give the list's sum; the
    // correction stays 0 unless the input cannot be built.
    void toplamAyni_data() {
        QTest::addColumn<bool>("kurulabilir"); // panels on every facade, allowance under height
        QTest::newRow("buildable") << true;
        QTest::newRow("any input") << false;
    }
    void toplamAyni() {
        QFETCH(bool, kurulabilir);
        std::mt19937 r(kurulabilir ? 11 : 12);
        const QString seriler[] = {QStringLiteral("PRO KATLANIR"), QStringLiteral("PRO ISICAM"),
                                   QString::fromUtf8("PRO EŞİKLİ ISICAM"),
                                   QString::fromUtf8("SÜRME"), QString::fromUtf8("EŞİKLİ SÜRME")};
        for (int vaka = 0; vaka < 2000; ++vaka) {
            MaliyetGirdisi g;
            g.seriAdi = seriler[r() % 5];
            const int m = int(r() % 7);
            int derz = 0;
            for (int i = 0; i < m; ++i) {
                MaliyetCephesi c;
                c.UZUNLUK = 500 + int(r() % 7500);
                c.YUKSEKLIK = kurulabilir ? 500 + int(r() % 3000) : int(r() % 3000) - 100;
                c.SOLKANATSAYISI = int(r() % 7);
                c.SAGKANATSAYISI = int(r() % 7);
                if (kurulabilir && c.SOLKANATSAYISI + c.SAGKANATSAYISI == 0)
                    c.SAGKANATSAYISI = 1;
                c.ACISI = (r() % 3) ? 0 : 90;
                c.ID = 100 + i;
                derz += c.SOLKANATSAYISI + c.SAGKANATSAYISI - 1;
                g.cepheler.push_back(c);
            }
            g.fitilPayi = kurulabilir ? int(r() % 60) : int(r() % 4000);
            g.acilirKanat = kurulabilir ? int(r() % (derz + 1)) : int(r() % 20);
            const SeriAnahtarlari a = SeriAnahtarlari::oku(g.seriAdi);
            for (int tur : barKinds) {
                const MalzemeParcalari p = malzemeParcalari(tur, g, a);
                long long t = p.duzeltme;
                for (const MalzemeParcasi &x : p.parcalar) {
                    QVERIFY(x.uzunluk > 0);
                    t += x.uzunluk;
                }
                const long long eski = eskiToplam(tur, g, a);
                QCOMPARE(t, eski);
                QCOMPARE(malzemeToplami(tur, g, a),
                         int(std::clamp<long long>(eski, 0, std::numeric_limits<int>::max())));
                if (kurulabilir)
                    QCOMPARE(p.duzeltme, 0LL);
            }
        }
    }

    // A mistyped panel count does not turn into millions of pieces; the list still counts it.
    void asiriKanat() {
        MaliyetGirdisi g;
        g.seriAdi = QString::fromUtf8("SÜRME");
        g.cepheler = {{3000, 2400, 2000000000, 0, 0, 5}};
        const SeriAnahtarlari a = SeriAnahtarlari::oku(g.seriAdi);
        const MalzemeParcalari p = malzemeParcalari(6, g, a);
        QVERIFY(p.parcalar.empty());
        QCOMPARE(p.duzeltme, 1999999999LL * 2400);
        QCOMPARE(malzemeToplami(6, g, a), std::numeric_limits<int>::max());
    }
};

QTEST_APPLESS_MAIN(TstMalzemeParcalari)
#include "tst_malzemeparcalari.moc"
