// The design adapters on real database rows: the calculation's refusals store nothing, the
// facade form's writes and deletes, and Turkish messages that name the facade and the list.
#include "design/db/CepheDM.h"
#include "design/db/HesapDM.h"
#include "store/Columns.h"
#include "store/DMod.h"
#include "tests/support/TestSupport.h"

#include <QtTest>

using namespace vc;
using namespace vc::design;
using vc::test::TempDb;

namespace {

// A sliding series with a wall cover and a straight-joint cover, one customer, balcony 1.
const QStringList kSeed = {
    QStringLiteral(
        "INSERT INTO SERI (ID, SIRANO, BASLIK, ACIKLAMA, BALKON, KASAPAYI, ORTADANACILIR, "
        "CAMDANDUS, KOLTUMDENDUS, FITILHESAPTIPI, CAMBOSLUK) VALUES (3, 3, 'T', 'Örnek', 0, "
        "15, 40, 2, 0, 6, 20)"),
    QStringLiteral(
        "INSERT INTO KAPAK (ID, SERIID, BASLANGICACI, BITISACI, SOLKAPAKETKALINLIGI, "
        "SAGKAPAKETKALINLIGI, SOLKAPAKICOLCU, SAGKAPAKICOLCU) VALUES (20, 3, 0, 0, 5, 5, 20, 20)"),
    QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'Deneme')"),
    QStringLiteral("INSERT INTO BALKON (ID, CARIID, BALKONID, ACIKLAMA) VALUES (1, 1, 3, "
                   "'Ön Balkon')"),
};

// Facade `id` of system 1 with a stored glass list that a run without Sifirla keeps and a run
// with it replaces.
QString facade(int id, int sirano, const QString &uzunluk, int sol, int sag,
               const QString &sabitCam = {}) {
    // Builds one CEPHE row for balcony 1 and system 1 with CAMUZUNLUK '111' and BAZAUZUNLUK '222',
    // so a later read shows whether a calculation wrote over them. The values are pasted in with
    // QString::arg: uzunluk goes in unquoted as a number, and sabitCam goes inside quotes, so the
    // default stores ''.
    return QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, YUKSEKLIK, "
                          "SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI, CAMUZUNLUK, "
                          "BAZAUZUNLUK, SABITCAM) VALUES (%1, 1, %2, 1, %3, 2000, %4, %5, 0, 3, "
                          "'111', '222', '%6')")
        .arg(id)
        .arg(sirano)
        .arg(uzunluk)
        .arg(sol)
        .arg(sag)
        .arg(sabitCam);
}

// Runs the shared series, cover, customer and balcony rows, then the caller's rows, and fails with
// the SQL text on the first statement ExecQuery rejects. It refreshes the series and customer
// datasets so they hold the inserted rows. It then leaves balcony 1 and series 3 as the current
// records before any design call.
void seed(store::TDM &dm, const QStringList &rows) {
    // kSeed comes first in the concatenation, so the balcony and series exist before any facade
    // row that names balcony 1.
    for (const QString &sql : kSeed + rows)
        QVERIFY2(dm.ExecQuery(sql), qPrintable(sql));
    dm.T_Seri->refresh();
    dm.T_Cari->refresh();
    QVERIFY(dm.T_Balkon->locate(QStringLiteral("ID"), 1));
    QVERIFY(dm.T_Seri->locate(QStringLiteral("ID"), 3));
}

// Reads one column of one CEPHE row through ExecSQL as a QString, so the checks below compare
// against text such as '111'. Column and id go into the SQL unquoted.
QString stored(store::TDM &dm, int id, const QString &column) {
    return dm.ExecSQL(QStringLiteral("SELECT %1 FROM CEPHE WHERE ID = %2").arg(column).arg(id));
}

} // namespace

// Each slot makes its own TempDb and a fresh TDM on its path, so no test sees another's rows.
class TestDesignDb : public QObject {
    Q_OBJECT
private slots:
    void refusedSystemStoresNothing_data();
    void refusedSystemStoresNothing();
    void missingSeriesIsRefused();
    void junkPanelCodeNamesFacadeAndList();
    void facadeSaveAndDeletes();
    void badValueLeavesNoRow();
};

// Each row pairs a sound first facade (length 2000, two left panels) with a second facade built
// from the row's values. It also gives the text the refusal must contain.
void TestDesignDb::refusedSystemStoresNothing_data() {
    QTest::addColumn<QString>("uzunluk");
    QTest::addColumn<int>("sol");
    QTest::addColumn<int>("sag");
    QTest::addColumn<QString>("sabitCam");
    QTest::addColumn<QString>("says");
    // The first facade of the system is sound; the second one is not.
    QTest::newRow("hand-set width leaves the others negative")
        << "3000" << 3 << 0 << "2999"
        << "2. cephe (sıra 2), 2. kanat: cam genişliği";
    // A negative length is expected to be reported against panel 1 of facade 2.
    QTest::newRow("negative length") << "-5000" << 4 << 0 << ""
                                     << "2. cephe (sıra 2), 1. kanat";
    // Here the expected message names the bad count itself, -3, rather than a facade and panel.
    QTest::newRow("negative left count") << "3000" << -3 << 5 << ""
                                         << "kanat sayısı geçersiz: -3";
}

// BalkonHesaplaDM on balcony '1' must throw, and afterwards both rows must still hold '111' and
// '222'. Because facade 1 is sound, this shows the refusal covers the whole system and no facade
// is stored on its own.
void TestDesignDb::refusedSystemStoresNothing() {
    QFETCH(QString, uzunluk);
    QFETCH(int, sol);
    QFETCH(int, sag);
    QFETCH(QString, sabitCam);
    QFETCH(QString, says);
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    store::TDM dm(t.path());
    seed(dm,
         {facade(1, 1, QStringLiteral("2000"), 2, 0), facade(2, 2, uzunluk, sol, sag, sabitCam)});
    // The dataset is refreshed after the inserts so it holds both seeded facades before the
    // calculation.
    dm.T_Cephe->refresh();
    try {
        design::BalkonHesaplaDM(dm, QStringLiteral("1"), true, u'.');
        QFAIL("the system was calculated");
    } catch (const Error &e) {
        // Every refusal must carry the fixed 'HATA: 0 - ' prefix as well as the row's own text.
        // The full message is printed on failure.
        QVERIFY2(e.text().startsWith(QStringLiteral("HATA: 0 - ")), qPrintable(e.text()));
        QVERIFY2(e.text().contains(says), qPrintable(e.text()));
    }
    // Neither facade was touched, not even cleared; the typed values stay.
    for (int id : {1, 2}) {
        QCOMPARE(stored(dm, id, QStringLiteral("CAMUZUNLUK")), QStringLiteral("111"));
        QCOMPARE(stored(dm, id, QStringLiteral("BAZAUZUNLUK")), QStringLiteral("222"));
    }
    // The typed length of facade 2 stays exactly as inserted, even when it is negative.
    QCOMPARE(stored(dm, 2, QStringLiteral("UZUNLUK")), uzunluk);

    // Once corrected, the same run stores both facades.
    QVERIFY(dm.ExecQuery(QStringLiteral("UPDATE CEPHE SET UZUNLUK = 3000, SOLKANATSAYISI = 3, "
                                        "SAGKANATSAYISI = 0, SABITCAM = NULL WHERE ID = 2")));
    // Refreshed again so the corrected row is what the second run works on.
    dm.T_Cephe->refresh();
    design::BalkonHesaplaDM(dm, QStringLiteral("1"), true, u'.');
    // A value starting with '9' instead of '111' shows this run wrote facade 2's CAMUZUNLUK.
    QVERIFY(stored(dm, 2, QStringLiteral("CAMUZUNLUK")).startsWith(QStringLiteral("9")));
}

// Series 4 is current while the balcony row still names series 3, which is deleted. The run must
// refuse rather than use the current series, and the message must name the missing series and the
// balcony description 'Ön Balkon'.
void TestDesignDb::missingSeriesIsRefused() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    store::TDM dm(t.path());
    seed(dm, {facade(1, 1, QStringLiteral("2000"), 2, 0),
              QStringLiteral("INSERT INTO SERI (ID, ACIKLAMA, BALKON, KASAPAYI) VALUES (4, "
                             "'Başka', 0, 99)")});
    // The balcony's series is deleted; another series is current.
    QVERIFY(dm.ExecQuery(QStringLiteral("DELETE FROM SERI WHERE ID = 3")));
    dm.T_Seri->refresh();
    // Series 4 is made the current record on purpose, so a calculation that used whatever series
    // is current would not fail here.
    QVERIFY(dm.T_Seri->locate(QStringLiteral("ID"), 4));
    dm.T_Cephe->refresh();
    try {
        design::BalkonHesaplaDM(dm, QStringLiteral("1"), true, u'.');
        QFAIL("calculated with another series");
    } catch (const Error &e) {
        QVERIFY2(e.text().contains(QStringLiteral("Seri bulunamadı")), qPrintable(e.text()));
        QVERIFY2(e.text().contains(QStringLiteral("Ön Balkon")), qPrintable(e.text()));
    }
    // The refusal left facade 1's stored glass value unchanged.
    QCOMPARE(stored(dm, 1, QStringLiteral("CAMUZUNLUK")), QStringLiteral("111"));
}

// Facade 2 gets SABIT '0a'. GetFitilBilgileriDM is expected to return a failed FitilResult rather
// than throw. Its message names facade 2 and panel 2, the position of 'a' in '0a', quotes the
// column and the bad character, and contains no 'valid' wording.
void TestDesignDb::junkPanelCodeNamesFacadeAndList() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    store::TDM dm(t.path());
    seed(dm,
         {facade(1, 1, QStringLiteral("2000"), 2, 0), facade(2, 2, QStringLiteral("2000"), 2, 0)});
    QVERIFY(dm.ExecQuery(QStringLiteral("UPDATE CEPHE SET SABIT = '0a' WHERE ID = 2")));
    dm.T_Cephe->refresh();
    const FitilResult r = design::GetFitilBilgileriDM(dm, QStringLiteral("1"));
    QVERIFY(!r.ok());
    QVERIFY2(r.message().contains(QStringLiteral("2. cephe (sıra 2), 2. kanat")),
             qPrintable(r.message()));
    QVERIFY2(r.message().contains(QStringLiteral("(SABIT) 'a'")), qPrintable(r.message()));
    QVERIFY(!r.message().contains(QStringLiteral("valid")));
}

// Two cepheKaydet calls with false as the last argument each add a row. The expectations show the
// first facade's 3 panels counted on the left and the second's 2 on the right. They also show
// BALKONSISTEMI 3 matching the current series, glass colour and RAL taken from gorunum, KOL
// starting as '0' and CAMUZUNLUK left empty.
void TestDesignDb::facadeSaveAndDeletes() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    store::TDM dm(t.path());
    seed(dm, {});
    const design::CepheGorunumu gorunum{QStringLiteral("4+4"), QStringLiteral("FÜME"),
                                        QStringLiteral("ELOKSAL"), QStringLiteral("7016")};
    design::cepheKaydet(dm, {"2400", "2100", "90", "3", "1"}, gorunum, false);
    design::cepheKaydet(dm, {"1800", "2100", "0", "2", "1"}, gorunum, false);
    QCOMPARE(dm.T_Cephe->recordCount(), 2);
    const std::vector<CepheRow> rows = design::cepheleriOku(*dm.T_Cephe);
    QCOMPARE(rows[0].SOLKANATSAYISI, 3); // first facade: panels on the left
    QCOMPARE(rows[1].SAGKANATSAYISI, 2); // second: on the right
    QCOMPARE(rows[1].SOLKANATSAYISI, 0);
    QCOMPARE(rows[0].BALKONSISTEMI, 3);
    QCOMPARE(rows[0].CAMRENGI, QStringLiteral("FÜME"));
    QCOMPARE(rows[0].RAL, QStringLiteral("7016"));
    QCOMPARE(rows[0].KOL, QStringLiteral("0"));
    QVERIFY(rows[0].CAMUZUNLUK.isEmpty());
    // The count is read with vc::test::committed on the database path, which expects both saved
    // rows there as committed.
    QCOMPARE(vc::test::committed(t.path(), QStringLiteral("SELECT COUNT(*) FROM CEPHE")),
             QStringLiteral("2"));

    // Changing the current facade keeps its key.
    QVERIFY(dm.T_Cephe->locate(QStringLiteral("ID"), rows[1].ID));
    design::cepheKaydet(dm, {"1900", "2100", "0", "2", "1"}, gorunum, true);
    QCOMPARE(stored(dm, rows[1].ID, QStringLiteral("UZUNLUK")), QStringLiteral("1900"));

    // Deleting a facade takes its vent holes, committed; the other facade's hole stays.
    for (const CepheRow &r : rows)
        QVERIFY(dm.ExecQuery(QStringLiteral("INSERT INTO MENFEZ (CEPHEID, KANATID) VALUES "
                                            "(%1, 1)")
                                 .arg(r.ID)));
    // Refreshed before locating facade 1, so cepheSil below acts on it as the current record.
    dm.T_Cephe->refresh();
    QVERIFY(dm.T_Cephe->locate(QStringLiteral("ID"), rows[0].ID));
    // Only the current facade goes: one CEPHE row is left, and MENFEZ lists only the other
    // facade's id.
    design::cepheSil(dm);
    QCOMPARE(vc::test::committed(t.path(), QStringLiteral("SELECT COUNT(*) FROM CEPHE")),
             QStringLiteral("1"));
    QCOMPARE(vc::test::committed(t.path(), QStringLiteral("SELECT LIST(CEPHEID) FROM MENFEZ")),
             QString::number(rows[1].ID));

    // cepheleriSil is expected to empty both CEPHE and MENFEZ, committed.
    design::cepheleriSil(dm);
    QCOMPARE(vc::test::committed(t.path(), QStringLiteral("SELECT COUNT(*) FROM CEPHE")),
             QStringLiteral("0"));
    QCOMPARE(vc::test::committed(t.path(), QStringLiteral("SELECT COUNT(*) FROM MENFEZ")),
             QStringLiteral("0"));
}

// A length of '24x0' must make cepheKaydet throw Error and leave T_Cephe out of edit mode.
// Committing dm's transaction afterwards and still counting zero rows shows no partly filled row
// was posted.
void TestDesignDb::badValueLeavesNoRow() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    store::TDM dm(t.path());
    seed(dm, {});
    QVERIFY_THROWS_EXCEPTION(Error,
                             design::cepheKaydet(dm, {"24x0", "2100", "0", "3", "1"}, {}, false));
    QVERIFY(!dm.T_Cephe->isEditing());
    dm.IBTr.CommitRetaining();
    QCOMPARE(vc::test::committed(t.path(), QStringLiteral("SELECT COUNT(*) FROM CEPHE")),
             QStringLiteral("0"));
}

// Runs the slots with a QCoreApplication and no GUI application object.
QTEST_GUILESS_MAIN(TestDesignDb)
#include "tst_design_db.moc"
