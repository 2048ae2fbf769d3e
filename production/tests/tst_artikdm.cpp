// The remnant stock over a real database: the remnants a plan may use, and "Kesime Gönder"
// taking the used remnants out and putting the new ones in as one step, never taking a remnant
// twice, whoever took it first.
#include "production/db/ArtikDM.h"
#include "store/DMod.h"
#include "store/Schema.h"
#include "tests/support/TestSupport.h"

#include <QtTest>

using namespace vc::production;
using vc::store::Database;
using vc::store::LocalDb;
using vc::store::TDM;
using vc::test::TempDb;

namespace {

const QString P1 = QStringLiteral("KASA PROFİLİ");
const QString P2 = QStringLiteral("KANAT PROFİLİ");
const QString Beyaz = QStringLiteral("BEYAZ");

// Remnants 1..5: three of P1 in white (1200, 3000, 800), one of P1 in bronze, one of P2 in
// white, and one of P1 without a colour.
void stokKoy(TDM &dm) {
    const QStringList sql = {
        QStringLiteral("INSERT INTO ARTIK (ID, PROFIL, UZUNLUK, RENK, TARIH, BALKONID) VALUES "
                       "(1, 'KASA PROFİLİ', 1200, 'BEYAZ', '2026-01-05', 7)"),
        QStringLiteral("INSERT INTO ARTIK (ID, PROFIL, UZUNLUK, RENK, TARIH, BALKONID) VALUES "
                       "(2, 'KASA PROFİLİ', 3000, 'BEYAZ', '2026-01-06', 7)"),
        QStringLiteral("INSERT INTO ARTIK (ID, PROFIL, UZUNLUK, RENK, TARIH, BALKONID) VALUES "
                       "(3, 'KASA PROFİLİ', 800, 'BEYAZ', '2026-01-07', 8)"),
        QStringLiteral("INSERT INTO ARTIK (ID, PROFIL, UZUNLUK, RENK, TARIH, BALKONID) VALUES "
                       "(4, 'KASA PROFİLİ', 2500, 'BRONZ', '2026-01-07', 8)"),
        QStringLiteral("INSERT INTO ARTIK (ID, PROFIL, UZUNLUK, RENK, TARIH, BALKONID) VALUES "
                       "(5, 'KANAT PROFİLİ', 2000, 'BEYAZ', '2026-01-07', 8)"),
        QStringLiteral("INSERT INTO ARTIK (ID, PROFIL, UZUNLUK, RENK, TARIH, BALKONID) VALUES "
                       "(6, 'KASA PROFİLİ', 1500, NULL, '2026-01-07', 8)")};
    for (const QString &s : sql)
        dm.ExecQuery(s);
    dm.IBTr.CommitRetaining();
}

// The committed stock as "ID:LENGTH" in key order.
QString stok(const QString &path) {
    return vc::test::committed(path, QStringLiteral("SELECT LIST(ID || ':' || UZUNLUK, ' ') FROM "
                                                    "(SELECT ID, UZUNLUK FROM ARTIK ORDER BY ID)"));
}

KesimBoyu boy(int uzunluk, int stokId, int artik, std::vector<int> parcalar = {}) {
    KesimBoyu b;
    b.uzunluk = uzunluk;
    b.stokId = stokId;
    b.artik = artik;
    for (int p : parcalar)
        b.parcalar.push_back(Parca{p, 1, 0});
    return b;
}

ProfilPlani plan(const QString &ad, std::vector<KesimBoyu> boylar, int enKisaArtik = 500) {
    ProfilPlani p;
    p.ad = ad;
    p.boyUzunlugu = 6500;
    p.ayar.enKisaArtik = enKisaArtik;
    p.boylar = std::move(boylar);
    return p;
}

QList<int> idler(const std::vector<ArtikRow> &rows) {
    QList<int> out;
    for (const ArtikRow &r : rows)
        out << r.ID;
    return out;
}

} // namespace

class TestArtikDM : public QObject {
    Q_OBJECT
private slots:
    void uygunArtiklar_data();
    void uygunArtiklar();
    void kesimeGonder();
    void stokaGirenArtik_data();
    void stokaGirenArtik();
    void ikinciPlanAyniArtigiAlamaz_data();
    void ikinciPlanAyniArtigiAlamaz();
    void baskaBaglantiArtigiAliyor();
    void baskaBaglantiAyniAnahtariYaziyor();
    void cozumStoguOnceKullanir();
};

void TestArtikDM::uygunArtiklar_data() {
    QTest::addColumn<QString>("profil");
    QTest::addColumn<QString>("renk");
    QTest::addColumn<QList<int>>("beklenen");
    QTest::newRow("profile and colour, longest first") << P1 << Beyaz << QList<int>{2, 1, 3};
    QTest::newRow("other colour") << P1 << "BRONZ" << QList<int>{4};
    QTest::newRow("other profile") << P2 << Beyaz << QList<int>{5};
    QTest::newRow("no colour matches no colour") << P1 << "" << QList<int>{6};
    QTest::newRow("colour is matched exactly") << P1 << "beyaz" << QList<int>{};
    QTest::newRow("unknown profile") << "YOK" << Beyaz << QList<int>{};
}

void TestArtikDM::uygunArtiklar() {
    QFETCH(QString, profil);
    QFETCH(QString, renk);
    QFETCH(QList<int>, beklenen);
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    TDM dm(t.path());
    QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
    stokKoy(dm);
    QCOMPARE(idler(artiklariOku(dm, profil, renk)), beklenen);
    const std::vector<StokArtik> s = stokArtiklari(dm, profil, renk);
    QCOMPARE(int(s.size()), beklenen.size());
    if (!s.empty() && profil == P1 && renk == Beyaz) {
        QCOMPARE(s[0].id, 2);
        QCOMPARE(s[0].uzunluk, 3000);
    }
}

void TestArtikDM::kesimeGonder() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    TDM dm(t.path());
    QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
    stokKoy(dm);
    // P1: stock remnant 2 (3000) cut to a 700 remnant, a new bar leaving 900; P2: remnant 5 cut
    // to nothing, a new bar leaving 120 (waste).
    const std::vector<ProfilPlani> planlar = {
        plan(P1, {boy(3000, 2, 700, {2290}), boy(6500, 0, 900, {5586})}),
        plan(P2, {boy(2000, 5, 0, {1990}), boy(6500, 0, 120, {6366})})};
    const KesimKaydi k = vc::production::kesimeGonder(dm, planlar, Beyaz, 42, QDate(2026, 12, 13));
    QCOMPARE(k.alinan, 2);
    QCOMPARE(k.eklenen, 2);
    // Committed: remnants 2 and 5 gone, 700 and 900 in under new keys.
    QCOMPARE(stok(t.path()), QStringLiteral("1:1200 3:800 4:2500 6:1500 7:700 8:900"));
    QCOMPARE(vc::test::committed(t.path(), QStringLiteral("SELECT PROFIL || '|' || RENK || '|' || "
                                                          "TARIH || '|' || BALKONID FROM ARTIK "
                                                          "WHERE ID = 8")),
             P1 + QStringLiteral("|BEYAZ|2026-12-13|42"));
    QCOMPARE(idler(artiklariOku(dm, P1, Beyaz)), (QList<int>{1, 8, 3, 7}));
}

void TestArtikDM::stokaGirenArtik_data() {
    QTest::addColumn<int>("enKisa");
    QTest::addColumn<int>("artik");
    QTest::addColumn<bool>("girer");
    QTest::newRow("longer") << 500 << 501 << true;
    QTest::newRow("exactly the shortest") << 500 << 500 << true;
    QTest::newRow("one short") << 500 << 499 << false;
    QTest::newRow("keep all, nothing left") << 0 << 0 << false;
    QTest::newRow("keep all") << 0 << 1 << true;
}

void TestArtikDM::stokaGirenArtik() {
    QFETCH(int, enKisa);
    QFETCH(int, artik);
    QFETCH(bool, girer);
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    TDM dm(t.path());
    QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
    const ProfilPlani p = plan(P1, {boy(6500, 0, artik)}, enKisa);
    QCOMPARE(stokaGirer(p, p.boylar[0]), girer);
    vc::production::kesimeGonder(dm, {p}, Beyaz, 1, QDate(2026, 12, 13));
    QCOMPARE(stok(t.path()), girer ? QStringLiteral("1:%1").arg(artik) : QString());
}

// A plan computed from a stock that another plan has changed since: every remnant it used
// must still be there exactly as it was read, or nothing of it is stored.
void TestArtikDM::ikinciPlanAyniArtigiAlamaz_data() {
    QTest::addColumn<int>("stokId");
    QTest::addColumn<int>("uzunluk");
    QTest::addColumn<QString>("once"); // run and committed before the second plan is sent
    QTest::newRow("taken by the first plan") << 2 << 3000 << "";
    QTest::newRow("taken, key given to a new remnant")
        << 2 << 3000
        << "INSERT INTO ARTIK (ID, PROFIL, UZUNLUK, RENK) VALUES (2, 'KASA PROFİLİ', "
           "900, 'BEYAZ')";
    QTest::newRow("twice in one plan") << 1 << 1200 << "";
}

void TestArtikDM::ikinciPlanAyniArtigiAlamaz() {
    QFETCH(int, stokId);
    QFETCH(int, uzunluk);
    QFETCH(QString, once);
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    TDM dm(t.path());
    QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
    stokKoy(dm);
    std::vector<ProfilPlani> ilk = {plan(P1, {boy(3000, 2, 0, {2990})})};
    if (stokId == 1) // the same remnant twice in the plan being sent
        ilk = {};
    vc::production::kesimeGonder(dm, ilk, Beyaz, 1, QDate(2026, 12, 13));
    if (!once.isEmpty()) {
        dm.ExecQuery(once);
        dm.IBTr.CommitRetaining();
    }
    const QString oncesi = stok(t.path());

    // The second plan takes remnant 3 first, then the contested one, and leaves a remnant.
    std::vector<KesimBoyu> boylar = {boy(800, 3, 0, {790}), boy(uzunluk, stokId, 0, {1000}),
                                     boy(6500, 0, 2000, {4486})};
    if (stokId == 1)
        boylar.push_back(boy(1200, 1, 0, {1190}));
    try {
        vc::production::kesimeGonder(dm, {plan(P1, boylar)}, Beyaz, 2, QDate(2026, 12, 14));
        QFAIL("a remnant no longer in stock was taken");
    } catch (const vc::Error &e) {
        QVERIFY2(e.text().contains(QStringLiteral("yeniden hesaplat")), qPrintable(e.text()));
        QVERIFY2(e.text().contains(QStringLiteral("no %1").arg(stokId)), qPrintable(e.text()));
    }
    // Nothing of the second plan stored: remnant 3 still there, no 2000 remnant.
    QCOMPARE(stok(t.path()), oncesi);
    QVERIFY(oncesi.contains(QStringLiteral("3:800")));
    // And the data module goes on working.
    QCOMPARE(dm.ExecSQL(QStringLiteral("SELECT COUNT(*) FROM ARTIK WHERE ID = 3")),
             QStringLiteral("1"));
}

// Another office (a second connection) is taking the same remnant and has not committed yet.
void TestArtikDM::baskaBaglantiArtigiAliyor() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    TDM dm(t.path());
    QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
    stokKoy(dm);
    Database obur;
    obur.attach(t.path(), LocalDb::user(), LocalDb::password());
    obur.startTransaction();
    obur.exec(QStringLiteral("DELETE FROM ARTIK WHERE ID = 2"));

    const QString oncesi = stok(t.path());
    try {
        vc::production::kesimeGonder(
            dm, {plan(P1, {boy(800, 3, 0, {790}), boy(3000, 2, 1000, {1990})})}, Beyaz, 2,
            QDate(2026, 12, 14));
        QFAIL("a remnant held by another connection was taken");
    } catch (const vc::Error &e) {
        QVERIFY2(e.text().contains(QStringLiteral("yeniden hesaplat")), qPrintable(e.text()));
        QVERIFY(!e.detail().isEmpty()); // the engine's words kept for whoever reads the log
    }
    obur.commit();
    obur.detach();
    // The other office's removal of 2 stands; nothing of ours: 3 still in, no 1000 remnant.
    QCOMPARE(stok(t.path()), QStringLiteral("1:1200 3:800 4:2500 5:2000 6:1500"));
    QVERIFY(oncesi.contains(QStringLiteral("2:3000")));
}

// Another office stores a remnant under the key this one is about to use.
void TestArtikDM::baskaBaglantiAyniAnahtariYaziyor() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    TDM dm(t.path());
    QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
    stokKoy(dm);
    Database obur;
    obur.attach(t.path(), LocalDb::user(), LocalDb::password());
    obur.startTransaction();
    obur.exec(QStringLiteral("INSERT INTO ARTIK (ID, PROFIL, UZUNLUK) VALUES (7, 'X', 999)"));
    QVERIFY_THROWS_EXCEPTION(
        vc::Error, vc::production::kesimeGonder(
                       dm, {plan(P1, {boy(800, 3, 0, {790}), boy(6500, 0, 1000, {5476})})}, Beyaz,
                       2, QDate(2026, 12, 14)));
    obur.commit();
    obur.detach();
    // Remnant 3 is back in stock (the removal was rolled back); only the other office's row
    // was added.
    QCOMPARE(stok(t.path()), QStringLiteral("1:1200 2:3000 3:800 4:2500 5:2000 6:1500 7:999"));
}

// The solver on the stock as read: the remnant is used before a new bar, and once sent it is
// not offered again.
void TestArtikDM::cozumStoguOnceKullanir() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    TDM dm(t.path());
    QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
    stokKoy(dm);
    const std::vector<Parca> parcalar = {{1400, 1, 1}, {1400, 1, 2}};
    const KesimAyarlari ayar;
    const ProfilPlani ilk = kesimPlaniCoz(P1, 6500, parcalar, ayar, stokArtiklari(dm, P1, Beyaz));
    QCOMPARE(ilk.yeniBoySayisi(), 0);
    QCOMPARE(ilk.boylar.size(), size_t(1));
    QCOMPARE(ilk.boylar[0].stokId, 2); // the 3000 remnant holds both
    vc::production::kesimeGonder(dm, {ilk}, Beyaz, 9, QDate(2026, 12, 13));

    const ProfilPlani ikinci =
        kesimPlaniCoz(P1, 6500, parcalar, ayar, stokArtiklari(dm, P1, Beyaz));
    for (const KesimBoyu &b : ikinci.boylar)
        QVERIFY(b.stokId != 2);
    QCOMPARE(ikinci.yeniBoySayisi(), 1); // 1200 and 800 and 1500 (other colour) do not hold 1400
}

QTEST_GUILESS_MAIN(TestArtikDM)
#include "tst_artikdm.moc"
