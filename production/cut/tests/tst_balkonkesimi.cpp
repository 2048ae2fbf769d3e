// The cut plan of a balcony against its material list: the same items, names and bar counts,
// the pieces totalling the list's sums to the millimetre; its JSON; stock given out once.
#include "core/Error.h"
#include "production/cut/BalkonKesimi.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <random>
#include <set>

using namespace vc::production;
using namespace vc::reports::cost;

namespace {

MaliyetGirdisi rastgeleBalkon(std::mt19937 &r, const QString &seri) {
    MaliyetGirdisi g;
    g.seriAdi = seri;
    const int m = 1 + int(r() % 6);
    int derz = 0;
    for (int i = 0; i < m; ++i) {
        const int s = int(r() % 7), sag = s == 0 ? 1 + int(r() % 6) : int(r() % 7);
        g.cepheler.push_back(
            {500 + int(r() % 7500), 500 + int(r() % 2500), s, sag, (r() % 2) ? 90 : 0, 40 + i});
        derz += s + sag - 1;
    }
    g.fitilPayi = int(r() % 50);
    g.acilirKanat = int(r() % (derz + 1));
    return g;
}

long long parcaToplami(const ProfilPlani &p) {
    long long t = 0;
    for (const KesimBoyu &b : p.boylar)
        for (const Parca &x : b.parcalar)
            t += x.uzunluk;
    for (const Parca &x : p.sigmayan)
        t += x.uzunluk;
    return t;
}

} // namespace

class TstBalkonKesimi : public QObject {
    Q_OBJECT
private slots:
    // Every bar row of the printed list has its plan, in the same order, with the same name and
    // bar count; the plan's pieces total the list's sum.
    void listeyleAyni_data() {
        QTest::addColumn<QString>("seri");
        QTest::newRow("folding") << QStringLiteral("PRO KATLANIR");
        QTest::newRow("insulated") << QStringLiteral("PRO ISICAM");
        QTest::newRow("threshold") << QString::fromUtf8("PRO EŞİKLİ");
        QTest::newRow("sliding") << QString::fromUtf8("SÜRME");
    }
    void listeyleAyni() {
        QFETCH(QString, seri);
        std::mt19937 r(qHash(seri));
        for (int vaka = 0; vaka < 200; ++vaka) {
            const MaliyetGirdisi g = rastgeleBalkon(r, seri);
            const std::vector<ProfilPlani> planlar = balkonKesimPlani(g, KesimAyarlari{});
            QString OldS;
            const MalzemeListesi liste = malzemeListesiHazirla(g, u',', OldS);
            QStringList boyluSatirlar, planSatirlari;
            for (const MalzemeSatiri &s : liste.satirlar)
                if (s.ADET.endsWith(QLatin1String(" BOY")) && !s.KILO.isEmpty())
                    boyluSatirlar << s.ACIKLAMA + u'|' + s.ADET;
            const SeriAnahtarlari a = SeriAnahtarlari::oku(seri);
            size_t k = 0;
            for (const MalzemeKalemi &kalem : malzemeKalemleri(a)) {
                if (birimi(kalem.tur) != Birim::Boy)
                    continue;
                QVERIFY(k < planlar.size());
                const ProfilPlani &p = planlar[k++];
                planSatirlari << p.ad + u'|' + QString::number(p.listeBoyu) +
                                     QStringLiteral(" BOY");
                QCOMPARE(parcaToplami(p), (long long)malzemeToplami(kalem.tur, g, a));
                QCOMPARE(p.boyUzunlugu, boyUzunlugu(kalem.tur, a.isicam));
                QVERIFY(p.yeniBoySayisi() >= p.altSinir);
            }
            QCOMPARE(k, planlar.size());
            QCOMPARE(planSatirlari, boyluSatirlar);
        }
    }

    // One small balcony written out: names, settings, pieces in cutting order with facade and
    // panel, remnants, the unfit piece.
    void json() {
        MaliyetGirdisi g;
        g.seriAdi = QString::fromUtf8("SÜRME");
        // Facade 5: 7000 long (its rails do not fit a bar), 2400 high, 2 panels.
        g.cepheler = {{7000, 2400, 1, 1, 0, 5}};
        const KesimAyarlari ayar{3, 12, 500};
        const QJsonObject kok =
            QJsonDocument::fromJson(kesimPlaniJson(balkonKesimPlani(g, ayar))).object();
        const QJsonArray profiller = kok.value(QStringLiteral("profiles")).toArray();
        QStringList adlar;
        for (const QJsonValue &v : profiller)
            adlar << v.toObject().value(QStringLiteral("name")).toString();
        QCOMPARE(adlar, QStringList()
                            << QString::fromUtf8("KUTU") << QString::fromUtf8("ÜST RAY")
                            << QString::fromUtf8("ALT RAY") << QString::fromUtf8("DİKME")
                            << QString::fromUtf8("BAZA") << QString::fromUtf8("ARA FİTİL"));
        // The box: 7000 does not fit; 2400, 2400 share one bar: 6500 - 12 - 2 x 2403 = 1682.
        const QJsonObject kutu = profiller[0].toObject();
        QCOMPARE(kutu.value(QStringLiteral("bar_length")).toInt(), 6500);
        QCOMPARE(kutu.value(QStringLiteral("blade")).toInt(), 3);
        QCOMPARE(kutu.value(QStringLiteral("trim")).toInt(), 12);
        QCOMPARE(kutu.value(QStringLiteral("unfit")).toArray(),
                 (QJsonArray{QJsonArray{7000, 5, 0}}));
        const QJsonArray boylar = kutu.value(QStringLiteral("bars")).toArray();
        QCOMPARE(boylar.size(), 1);
        QCOMPARE(boylar[0].toObject().value(QStringLiteral("pieces")).toArray(),
                 (QJsonArray{QJsonArray{2400, 5, 0}, QJsonArray{2400, 5, 0}}));
        QCOMPARE(boylar[0].toObject().value(QStringLiteral("remnant")).toInt(), 1682);
        QVERIFY(!boylar[0].toObject().contains(QStringLiteral("stock_id")));
        // The joint seal names the panel before it.
        const QJsonObject fitil = profiller[5].toObject();
        QCOMPARE(fitil.value(QStringLiteral("bars"))
                     .toArray()[0]
                     .toObject()
                     .value(QStringLiteral("pieces"))
                     .toArray(),
                 (QJsonArray{QJsonArray{2400, 5, 1}}));
    }

    // A remnant offered under two profiles is cut for one of them only.
    void stokBirKez() {
        MaliyetGirdisi g;
        g.seriAdi = QStringLiteral("PRO KATLANIR");
        // KASA and BAZA: 2 x 3300 each, two new bars without the remnant, one with it.
        g.cepheler = {{3300, 2400, 2, 2, 0, 8}};
        const ArtikStogu stok{{QStringLiteral("KASA"), {{77, 3400}}},
                              {QStringLiteral("BAZA"), {{77, 3400}}}};
        const std::vector<ProfilPlani> planlar = balkonKesimPlani(g, KesimAyarlari{}, stok);
        int kullanim = 0;
        for (const ProfilPlani &p : planlar)
            for (const KesimBoyu &b : p.boylar)
                kullanim += b.stokId == 77 ? 1 : 0;
        QCOMPARE(kullanim, 1);
        QCOMPARE(planlar[0].ad, QStringLiteral("KASA"));
        QCOMPARE(planlar[0].boylar.size(), size_t(2)); // the remnant and one new bar
        QCOMPARE(planlar[0].boylar[0].stokId, 77);
        // In the JSON the remnant's bar says which remnant it is and how long.
        const QJsonObject kasa = QJsonDocument::fromJson(kesimPlaniJson(planlar))
                                     .object()
                                     .value(QStringLiteral("profiles"))
                                     .toArray()[0]
                                     .toObject();
        const QJsonObject ilk = kasa.value(QStringLiteral("bars")).toArray()[0].toObject();
        QCOMPARE(ilk.value(QStringLiteral("stock_id")).toInt(), 77);
        QCOMPARE(ilk.value(QStringLiteral("length")).toInt(), 3400);
        QCOMPARE(ilk.value(QStringLiteral("remnant")).toInt(), 3400 - 10 - 3300 - 4);
    }

    // A mistyped panel count stops the plan with a message instead of millions of pieces.
    void asiriKanat_data() {
        QTest::addColumn<int>("sol");
        QTest::addColumn<int>("acilir");
        QTest::newRow("panels") << 2000000 << 0;
        QTest::newRow("negative") << -3 << 0;
        QTest::newRow("opening") << 2 << 1000000;
    }
    void asiriKanat() {
        QFETCH(int, sol);
        QFETCH(int, acilir);
        MaliyetGirdisi g;
        g.seriAdi = QStringLiteral("PRO KATLANIR");
        g.cepheler = {{2000, 2400, sol, 0, 0, 8}};
        g.acilirKanat = acilir;
        try {
            balkonKesimPlani(g, KesimAyarlari{});
            QFAIL("no error");
        } catch (const vc::Error &e) {
            QVERIFY(e.text().startsWith(QString::fromUtf8("Kesim planı çıkarılamadı")));
        }
    }
};

QTEST_APPLESS_MAIN(TstBalkonKesimi)
#include "tst_balkonkesimi.moc"
