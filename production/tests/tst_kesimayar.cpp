// The cut settings: typed values checked before anything is stored, the defaults where nothing
// is stored, and what is stored read back by another connection and after a restart.
#include "production/db/KesimAyarDM.h"
#include "store/DMod.h"
#include "tests/support/TestSupport.h"

#include <QtTest>

using namespace vc::production;
using vc::store::TDM;
using vc::test::TempDb;

// Each slot here is paired with a slot of the same name ending in _data; QtTest runs the slot once
// per row that the _data slot adds, and QFETCH reads that row's columns by name.
class TestKesimAyar : public QObject {
    Q_OBJECT
private slots:
    void coz_data();
    void coz();
    void varsayilanlar_data();
    void varsayilanlar();
    void saklanirVeOkunur();
    void reddedilenHicbirSeySaklamaz_data();
    void reddedilenHicbirSeySaklamaz();
};

// Each row gives three raw texts in the order testere, kirpma, enKisa. A non-empty beklenen is the
// parsed triple. An empty one means the texts must be refused with a message containing
// mesajParcasi.
void TestKesimAyar::coz_data() {
    QTest::addColumn<QString>("testere");
    QTest::addColumn<QString>("kirpma");
    QTest::addColumn<QString>("enKisa");
    QTest::addColumn<QList<int>>("beklenen"); // empty: refused
    QTest::addColumn<QString>("mesajParcasi");
    QTest::newRow("defaults typed") << "4"
                                    << "10"
                                    << "500" << QList<int>{4, 10, 500} << "";
    // Blanks around a number are accepted and ignored, and zero is a valid value for every field.
    QTest::newRow("zeros and blanks") << " 0 "
                                      << "0"
                                      << "0 " << QList<int>{0, 0, 0} << "";
    // 20000 is the largest value accepted; the "too large" row shows that 20001 is refused.
    QTest::newRow("largest") << "20000"
                             << "1"
                             << "20000" << QList<int>{20000, 1, 20000} << "";
    QTest::newRow("negative blade") << "-1"
                                    << "10"
                                    << "500" << QList<int>{} << "eksi";
    QTest::newRow("negative trim") << "4"
                                   << "-10"
                                   << "500" << QList<int>{} << "kırpma";
    QTest::newRow("negative remnant") << "4"
                                      << "10"
                                      << "-500" << QList<int>{} << "artık";
    QTest::newRow("letters") << "dört"
                             << "10"
                             << "500" << QList<int>{} << "tam sayı değil";
    QTest::newRow("decimal comma") << "3,5"
                                   << "10"
                                   << "500" << QList<int>{} << "tam sayı değil";
    QTest::newRow("decimal point") << "4"
                                   << "10.5"
                                   << "500" << QList<int>{} << "tam sayı değil";
    QTest::newRow("number and unit") << "4"
                                     << "10"
                                     << "500 mm" << QList<int>{} << "tam sayı";
    QTest::newRow("empty") << ""
                           << "10"
                           << "500" << QList<int>{} << "boş";
    QTest::newRow("too large") << "4"
                               << "20001"
                               << "500" << QList<int>{} << "en çok";
    // A number too long for 64 bits is refused as not an integer, with no range message.
    QTest::newRow("beyond 64 bits") << "4"
                                    << "10"
                                    << "99999999999999999999" << QList<int>{} << "tam sayı değil";
    // 4294967300 fits in 64 bits but not in 32. It must be refused by the range check rather than
    // wrapped into a small accepted int.
    QTest::newRow("beyond 32 bits") << "4294967300"
                                    << "10"
                                    << "500" << QList<int>{} << "en çok";
}

// The two branches check each other: a row that parses must have a non-empty beklenen, and a row
// that throws must have an empty one. A row therefore cannot pass by taking the wrong path.
void TestKesimAyar::coz() {
    QFETCH(QString, testere);
    QFETCH(QString, kirpma);
    QFETCH(QString, enKisa);
    QFETCH(QList<int>, beklenen);
    QFETCH(QString, mesajParcasi);
    try {
        const KesimAyarlari a = kesimAyarlariCoz(testere, kirpma, enKisa);
        QVERIFY2(!beklenen.isEmpty(), "a refused value was accepted");
        QCOMPARE((QList<int>{a.testere, a.kirpma, a.enKisaArtik}), beklenen);
    } catch (const vc::Error &e) {
        QVERIFY2(beklenen.isEmpty(), qPrintable(e.message()));
        QVERIFY2(e.text().contains(mesajParcasi), qPrintable(e.text()));
        // Every refusal, whatever its cause, must also contain this fragment, in addition to the
        // row's own fragment.
        QVERIFY2(e.text().contains(QStringLiteral("saklanmadı")), qPrintable(e.text()));
    }
}

// Rows test the defaults 4, 10 and 500, which apply per column. Null columns and a missing row get
// the defaults. A stored 0 is kept, as in "partly set". A negative value falls back to the default
// in that column only, while the other columns of the same row are still used.
void TestKesimAyar::varsayilanlar_data() {
    QTest::addColumn<QString>("sql"); // run on the upgraded file; empty: nothing
    QTest::addColumn<QList<int>>("beklenen");
    QTest::newRow("no row") << "" << QList<int>{4, 10, 500};
    QTest::newRow("row of nulls") << "INSERT INTO KESIMAYAR (TESTERE) VALUES (NULL)"
                                  << QList<int>{4, 10, 500};
    QTest::newRow("partly set") << "INSERT INTO KESIMAYAR (KIRPMA) VALUES (0)"
                                << QList<int>{4, 0, 500};
    // Written by hand outside the program: a negative value is not used.
    QTest::newRow("negative by hand")
        << "INSERT INTO KESIMAYAR (TESTERE, KIRPMA, ENKISAARTIK) VALUES (-3, 12, 300)"
        << QList<int>{4, 12, 300};
}

// A fresh database is opened through TDM, the optional SQL runs on that same connection, and the
// settings are read back through it.
void TestKesimAyar::varsayilanlar() {
    QFETCH(QString, sql);
    QFETCH(QList<int>, beklenen);
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    TDM dm(t.path()); // the upgrade creates KESIMAYAR
    QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
    if (!sql.isEmpty())
        dm.ExecQuery(sql);
    const KesimAyarlari a = kesimAyarlariOku(dm);
    QCOMPARE((QList<int>{a.testere, a.kirpma, a.enKisaArtik}), beklenen);
}

// Settings are saved, then checked from a separate connection while the first is still open. They
// are saved again, then read after the database is opened anew.
void TestKesimAyar::saklanirVeOkunur() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    {
        // This connection lives only inside the block, so it is closed before the file is reopened
        // below.
        TDM dm(t.path());
        QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
        kesimAyarlariYaz(
            dm, kesimAyarlariCoz(QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("750")));
        // Committed at once: another connection sees it while this one is open.
        QCOMPARE(vc::test::committed(t.path(),
                                     QStringLiteral("SELECT TESTERE || '/' || KIRPMA || '/' || "
                                                    "ENKISAARTIK FROM KESIMAYAR")),
                 QStringLiteral("3/0/750"));
        // A second save changes the one row.
        KesimAyarlari b;
        b.testere = 5;
        b.kirpma = 15;
        // A stored 0 must come back as 0 and must not be replaced by the default 500.
        b.enKisaArtik = 0;
        kesimAyarlariYaz(dm, b);
    }
    TDM dm(t.path());
    QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
    // After two saves there is still exactly one row, so a save replaces the stored values rather
    // than adding a row.
    QCOMPARE(dm.ExecSQL(QStringLiteral("SELECT COUNT(*) FROM KESIMAYAR")), QStringLiteral("1"));
    const KesimAyarlari a = kesimAyarlariOku(dm);
    QCOMPARE((QList<int>{a.testere, a.kirpma, a.enKisaArtik}), (QList<int>{5, 15, 0}));
}

// These are already-typed values that never pass through kesimAyarlariCoz. The write call itself
// must therefore refuse them.
void TestKesimAyar::reddedilenHicbirSeySaklamaz_data() {
    QTest::addColumn<QList<int>>("degerler");
    QTest::newRow("negative blade") << QList<int>{-1, 10, 500};
    QTest::newRow("negative trim") << QList<int>{4, -1, 500};
    QTest::newRow("negative remnant") << QList<int>{4, 10, -500};
    QTest::newRow("too large") << QList<int>{4, 10, 20001};
}

// A valid set 2/8/400 is stored first. Then a refused write must throw and must leave that stored
// set unchanged.
void TestKesimAyar::reddedilenHicbirSeySaklamaz() {
    QFETCH(QList<int>, degerler);
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    TDM dm(t.path());
    QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
    KesimAyarlari onceki;
    onceki.testere = 2;
    onceki.kirpma = 8;
    onceki.enKisaArtik = 400;
    kesimAyarlariYaz(dm, onceki);
    KesimAyarlari a;
    a.testere = degerler[0];
    a.kirpma = degerler[1];
    a.enKisaArtik = degerler[2];
    QVERIFY_THROWS_EXCEPTION(vc::Error, kesimAyarlariYaz(dm, a));
    // Committing here makes visible any change the failed write might have left pending. The check
    // below would otherwise pass even if a partial write had happened.
    dm.IBTr.CommitRetaining();
    QCOMPARE(vc::test::committed(t.path(), QStringLiteral("SELECT TESTERE || '/' || KIRPMA || "
                                                          "'/' || ENKISAARTIK FROM KESIMAYAR")),
             QStringLiteral("2/8/400"));
}

// The tests need no widgets, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TestKesimAyar)
#include "tst_kesimayar.moc"
