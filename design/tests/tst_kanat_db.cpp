// The panel editor's store on real database rows: the saved lists and the recalculation of the
// facade's own system, a failed calculation that keeps the panel, a refused row that stores
// nothing, and the panel's one vent hole.
#include "design/db/CepheDM.h"
#include "design/db/HesapDM.h"
#include "design/db/KanatDM.h"
#include "store/DMod.h"
#include "tests/support/TestSupport.h"

#include <QtTest>

using namespace vc;
using namespace vc::design;
using vc::test::TempDb;

namespace {

// A folding series (5) and a gasketed one (6), covers for straight joints and walls, balcony 1
// of series 5 with facade 1 (six panels, system 1) and facade 2 (one panel, system 2).
const QStringList kSeed = {
    QStringLiteral("INSERT INTO SERI (ID, SIRANO, BASLIK, ACIKLAMA, BALKON, KASAPAYI, CAMDANDUS, "
                   "KOLTUMDENDUS, FITILHESAPTIPI, CAMBOSLUK, KOLBOSLUK, KOLBOSLUK2, "
                   "KOLBOSLUKTEK) VALUES (5, 1, 'K', 'KATLANIR', 1, 15, 10, 0, 6, 20, 35, 20, "
                   "50)"),
    QStringLiteral("INSERT INTO SERI (ID, SIRANO, BASLIK, ACIKLAMA, BALKON, KASAPAYI, CAMDANDUS, "
                   "KOLBOSLUK, KOLBOSLUK2, KOLBOSLUKTEK) VALUES (6, 2, 'K', 'CONTALI ISICAM', 1, "
                   "15, 10, 99, 98, 97)"),
    QStringLiteral(
        "INSERT INTO KAPAK (ID, SERIID, BASLANGICACI, BITISACI, SOLKAPAKETKALINLIGI, "
        "SAGKAPAKETKALINLIGI, SOLKAPAKICOLCU, SAGKAPAKICOLCU) VALUES (20, 5, 0, 0, 5, 5, 20, 20)"),
    QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'Deneme')"),
    QStringLiteral("INSERT INTO BALKON (ID, CARIID, BALKONID, ACIKLAMA) VALUES (1, 1, 5, 'Ön')"),
    QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, YUKSEKLIK, "
                   "SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI, KOL) VALUES (1, 1, 1, "
                   "1, 4800, 2000, 6, 0, 0, 5, '0')"),
    QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, YUKSEKLIK, "
                   "SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI, KOL) VALUES (2, 1, 2, "
                   "2, 900, 2000, 1, 0, 0, 5, '0')"),
};

// Runs every seed statement through dm's own connection, then refreshes the series and customer
// cursors so they see the new rows. It positions balcony 1 and series 5 as the current rows and
// commits, so each test starts from the same stored state with those two rows selected.
void seed(store::TDM &dm) {
    for (const QString &sql : kSeed)
        QVERIFY2(dm.ExecQuery(sql), qPrintable(sql));
    // Rows added by ExecQuery stay invisible to an already open cursor until it is refreshed;
    // locate on series 5 below depends on this.
    dm.T_Seri->refresh();
    dm.T_Cari->refresh();
    QVERIFY(dm.T_Balkon->locate(QStringLiteral("ID"), 1));
    QVERIFY(dm.T_Seri->locate(QStringLiteral("ID"), 5));
    // CommitRetaining keeps the transaction open for the test's later work on the same dm.
    dm.IBTr.CommitRetaining();
}

// The query goes through vc::test::committed on the database path rather than through dm, so the
// checks read stored rows and not dm's cursors or buffers.
QString committed(const TempDb &t, int cephe, const QString &column) {
    return vc::test::committed(
        t.path(), QStringLiteral("SELECT %1 FROM CEPHE WHERE ID = %2").arg(column).arg(cephe));
}

// Only facade 1 is queried, and `what` is pasted in as the select list, so callers can pass
// COUNT(*) or a concatenated expression.
QString holes(const TempDb &t, const QString &what, int kanat) {
    return vc::test::committed(
        t.path(), QStringLiteral("SELECT %1 FROM MENFEZ WHERE CEPHEID = 1 AND KANATID = %2")
                      .arg(what)
                      .arg(kanat));
}

// Builds the input for panel `kanat` of `toplam` on facade `cephe`, with a sliding panel as the
// default type that each test overrides as it needs.
KanatGirdisi girdi(int cephe, int kanat, int toplam) {
    KanatGirdisi g;
    g.Cephe = cephe;
    g.Kanat = kanat;
    g.ToplamKanat = toplam;
    g.kanatTipi = KanatKayar;
    return g;
}

// A list written with a line break after every entry splits into one more element than it has
// entries, because the last element is empty. Six glass widths therefore give seven parts.
QStringList lines(const QString &text) {
    return text.split(QStringLiteral("\r\n"));
}

} // namespace

// Each test gets a fresh temporary database and a new TDM on it. init seeds it and cleanup
// destroys dm before the file, so the connection closes before its database goes away.
class TestKanatDb : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void savesListsAndRecalculatesItsSystem();
    void onePanelFacadeOfAnotherSystem();
    void handSetWidthShownUnchanged();
    void failedCalculationKeepsThePanel();
    void refusedRowStoresNothing();
    void unknownFacadeIsReported();
    void seriesOfTheFacade();
    void ventHoleReplacesThePanelsHole();
    void ventHoleRemoved();

private:
    std::unique_ptr<TempDb> t;
    std::unique_ptr<store::TDM> dm;
};

// QVERIFY2 returns from init on failure, so dm is never built on a database that failed to open.
void TestKanatDb::init() {
    t = std::make_unique<TempDb>();
    QVERIFY2(t->ok(), qPrintable(t->error()));
    dm = std::make_unique<store::TDM>(t->path());
    seed(*dm);
}

// The order matters: dm still holds a connection to t's file.
void TestKanatDb::cleanup() {
    dm.reset();
    t.reset();
}

// Panel 3 of six, opening left with the arm ticked, has a marker at position 3 in SABIT and KOL.
// Its arm allowance follows the seeded series 5: panel 3 gets KOLBOSLUK (35) and its right
// neighbour, panel 4, gets KOLBOSLUK2 (20). Every other line stays empty.
void TestKanatDb::savesListsAndRecalculatesItsSystem() {
    KanatGirdisi g = girdi(1, 3, 6);
    g.kanatTipi = KanatAcilir;
    g.sola = true;
    g.kolKullan = true;
    g.KanatKullanDegisti = true;
    const KanatKaydi k = kanatKaydet(*dm, g, u'.');
    // The message shows the calculation error's text when hesapHatasi is set, so a failure is
    // readable.
    QVERIFY2(!k.hesapHatasi, qPrintable(k.hesapHatasi ? k.hesapHatasi->text() : QString()));
    // Per-panel marker strings are only as long as the panel number: the type sits at position 3
    // with zeros before it.
    QCOMPARE(committed(*t, 1, QStringLiteral("SABIT")), QStringLiteral("003"));
    QCOMPARE(committed(*t, 1, QStringLiteral("KOL")), QStringLiteral("001"));
    // KANATDEGISTIR has one flag per panel for all six, and none is set because no width was
    // typed.
    QCOMPARE(committed(*t, 1, QStringLiteral("KANATDEGISTIR")), QStringLiteral("000000"));
    QCOMPARE(committed(*t, 1, QStringLiteral("KOLBOSLUK")),
             QStringLiteral("\r\n\r\n35\r\n20\r\n\r\n\r\n"));
    // No panel had a width typed, so all six SABITCAM lines are empty.
    QCOMPARE(committed(*t, 1, QStringLiteral("SABITCAM")), QStringLiteral("\r\n").repeated(6));
    // Recalculated and committed: six glass widths and six base lengths.
    QCOMPARE(lines(committed(*t, 1, QStringLiteral("CAMUZUNLUK"))).size(), 7);
    QCOMPARE(lines(committed(*t, 1, QStringLiteral("BAZAUZUNLUK"))).size(), 7);
    // The other system is not calculated.
    QCOMPARE(committed(*t, 2, QStringLiteral("CAMUZUNLUK")), QString());
}

// Facade 2 has a single panel, so its arm allowance is the series' KOLBOSLUKTEK (50) rather than
// KOLBOSLUK. It also belongs to system 2, so only that system is recalculated and facade 1 stays
// uncalculated.
void TestKanatDb::onePanelFacadeOfAnotherSystem() {
    KanatGirdisi g = girdi(2, 1, 1);
    g.kanatTipi = KanatAcilir;
    g.kolKullan = true;
    g.KanatKullanDegisti = true;
    const KanatKaydi k = kanatKaydet(*dm, g, u'.');
    QVERIFY(!k.hesapHatasi);
    QCOMPARE(committed(*t, 2, QStringLiteral("KOLBOSLUK")), QStringLiteral("50\r\n"));
    QCOMPARE(committed(*t, 2, QStringLiteral("SABIT")), QStringLiteral("4"));
    // Its own system (2) is the one recalculated.
    QCOMPARE(lines(committed(*t, 2, QStringLiteral("CAMUZUNLUK"))).size(), 2);
    QCOMPARE(committed(*t, 1, QStringLiteral("CAMUZUNLUK")), QString());
}

// The whole balcony is calculated first, to get panel 2's computed glass width w. That value is
// then typed back as panel 2's panel width.
void TestKanatDb::handSetWidthShownUnchanged() {
    BalkonHesaplaDM(*dm, QStringLiteral("1"), true, u'.');
    dm->IBTr.CommitRetaining();
    const QStringList before = lines(committed(*t, 1, QStringLiteral("CAMUZUNLUK")));
    QCOMPARE(before.size(), 7);
    // Index 1 is panel 2, because the list is zero-based.
    const int w = before[1].toInt();
    QVERIFY(w > 0);

    KanatGirdisi g = girdi(1, 2, 6);
    g.olcuDegistir = true;
    g.uzunluk = QString::number(w);
    QVERIFY(!kanatKaydet(*dm, g, u'.').hesapHatasi);
    const QStringList after = lines(committed(*t, 1, QStringLiteral("CAMUZUNLUK")));
    QCOMPARE(after.size(), 7);
    // The typed number is the panel's width: its glass loses CAMDANDUS (10), the others share it.
    QCOMPARE(after[1].toInt(), w - 10);
    // A narrower panel 2 frees length along the fixed 4800 facade, so every other panel's glass is
    // expected to grow.
    for (int p : {0, 2, 3, 4, 5})
        QVERIFY2(after[p].toInt() > before[p].toInt(), qPrintable(after.join(u' ')));
    // Only panel 2 carries the hand-set flag.
    QCOMPARE(committed(*t, 1, QStringLiteral("KANATDEGISTIR")), QStringLiteral("010000"));
}

// 4700 of the 4800 facade leaves 100 for five panels, so the recalculation fails. The save itself
// still goes through.
void TestKanatDb::failedCalculationKeepsThePanel() {
    KanatGirdisi g = girdi(1, 2, 6);
    g.olcuDegistir = true;
    g.uzunluk = QStringLiteral("4700"); // leaves nothing for the other five panels
    const KanatKaydi k = kanatKaydet(*dm, g, u'.');
    // The error is returned in the result rather than thrown.
    QVERIFY(k.hesapHatasi);
    QVERIFY2(k.hesapHatasi->text().startsWith(QStringLiteral("HATA: 0 - ")),
             qPrintable(k.hesapHatasi->text()));
    // What was typed is stored and committed, the facade still marked for recalculation.
    QCOMPARE(committed(*t, 1, QStringLiteral("SABITCAM")),
             QStringLiteral("\r\n4700\r\n\r\n\r\n\r\n\r\n"));
    // The failed run wrote no glass widths.
    QCOMPARE(committed(*t, 1, QStringLiteral("CAMUZUNLUK")), QString());
    // The facade cursor is left out of edit mode after the failed calculation.
    QVERIFY(!dm->T_Cephe->isEditing());
}

// A fixed panel whose typed width is too long for the SABITCAM column makes kanatKaydet throw. The
// earlier calculation's results must survive.
void TestKanatDb::refusedRowStoresNothing() {
    BalkonHesaplaDM(*dm, QStringLiteral("1"), true, u'.');
    dm->IBTr.CommitRetaining();
    const QString cam = committed(*t, 1, QStringLiteral("CAMUZUNLUK"));
    KanatGirdisi g = girdi(1, 2, 6);
    g.kanatTipi = KanatSabit;
    g.olcuDegistir = true;
    g.uzunluk = QString(1001, u'9'); // longer than the column
    QVERIFY_THROWS_EXCEPTION(Error, kanatKaydet(*dm, g, u'.'));
    // The refused write is cancelled, so the cursor is not left editing a half-written row.
    QVERIFY(!dm->T_Cephe->isEditing());
    // Nothing of it reaches the database, not even with the next commit.
    dm->IBTr.CommitRetaining();
    // SABIT would have been written in the same row as the refused width, and it stays empty.
    QCOMPARE(committed(*t, 1, QStringLiteral("SABIT")), QString());
    QCOMPARE(committed(*t, 1, QStringLiteral("CAMUZUNLUK")), cam);
}

// Facade 2 is made current first. Asking for facade 99 must then fail with the named message
// instead of writing to whichever facade the cursor is on.
void TestKanatDb::unknownFacadeIsReported() {
    QVERIFY(dm->T_Cephe->locate(QStringLiteral("ID"), 2));
    try {
        kanatKaydet(*dm, girdi(99, 1, 6), u'.');
        QFAIL("a facade that does not exist was saved");
    } catch (const Error &e) {
        QVERIFY2(e.text().contains(QStringLiteral("Cephe bulunamadı")), qPrintable(e.text()));
    }
    // The current facade was not written in its place.
    dm->IBTr.CommitRetaining();
    // Neither existing facade received a SABIT value.
    QCOMPARE(committed(*t, 2, QStringLiteral("SABIT")), QString());
    QCOMPARE(committed(*t, 1, QStringLiteral("SABIT")), QString());
}

// Facade 2 is moved to the gasketed series 6, and facade 1 is made the current row. kanatSerisi
// must then find each facade's series by its BALKONSISTEMI without moving the series or facade
// cursors.
void TestKanatDb::seriesOfTheFacade() {
    QVERIFY(dm->ExecQuery(QStringLiteral("UPDATE CEPHE SET BALKONSISTEMI = 6 WHERE ID = 2")));
    // The update went through ExecQuery, so the cursor needs a refresh before it sees series 6.
    dm->T_Cephe->refresh();
    QVERIFY(dm->T_Cephe->locate(QStringLiteral("ID"), 1));
    const int seriRec = dm->T_Seri->recNo();
    const std::optional<SeriRow> s = kanatSerisi(*dm, 2);
    QVERIFY(s);
    QCOMPARE(s->ACIKLAMA, QStringLiteral("CONTALI ISICAM"));
    QCOMPARE(s->KOLBOSLUKTEK, 97);
    QCOMPARE(kanatSerisi(*dm, 1)->KOLBOSLUK, 35);
    // Read in place: neither cursor moved.
    QCOMPARE(dm->T_Seri->recNo(), seriRec);
    QCOMPARE(dm->T_Cephe->asInt(QStringLiteral("ID")), 1);
    // A facade that does not exist yields no series.
    QVERIFY(!kanatSerisi(*dm, 99));
    // A facade that points at a series with no row also yields nothing.
    QVERIFY(dm->ExecQuery(QStringLiteral("UPDATE CEPHE SET BALKONSISTEMI = 77 WHERE ID = 2")));
    dm->T_Cephe->refresh();
    QVERIFY(!kanatSerisi(*dm, 2));
}

// menfezAc leaves exactly one hole on the given panel, replacing all of that panel's earlier
// holes. The new hole has the given diameter and top distance, left distance 0, direction 1 and no
// centre distance. Other panels' holes are left alone.
void TestKanatDb::ventHoleReplacesThePanelsHole() {
    // Panel 2 holds two holes from older data; panel 3 one.
    for (const char *sql :
         {"INSERT INTO MENFEZ (CEPHEID, KANATID, CAP, USTMESAFE, SOLMESAFE, MERKEZUZAKLIK, YON) "
          "VALUES (1, 2, 100, 200, 50, 1000, 2)",
          "INSERT INTO MENFEZ (CEPHEID, KANATID, CAP, USTMESAFE, SOLMESAFE, MERKEZUZAKLIK, YON) "
          "VALUES (1, 2, 110, 210, 60, 1100, 2)",
          "INSERT INTO MENFEZ (CEPHEID, KANATID, CAP, USTMESAFE) VALUES (1, 3, 120, 220)"})
        QVERIFY(dm->ExecQuery(QString::fromLatin1(sql)));
    // The holes are committed and the facade cursor refreshed, so menfezAc starts from stored
    // data.
    dm->IBTr.CommitRetaining();
    dm->T_Cephe->refresh();

    menfezAc(*dm, 1, 2, QStringLiteral("160"), QStringLiteral("300"));
    QCOMPARE(holes(*t, QStringLiteral("COUNT(*)"), 2), QStringLiteral("1"));
    QCOMPARE(
        holes(*t, QStringLiteral("CAP || '/' || USTMESAFE || '/' || SOLMESAFE || '/' || YON"), 2),
        QStringLiteral("160/300/0/1"));
    // COALESCE turns a null centre distance into -1, because a null would otherwise read back as
    // an empty string.
    QCOMPARE(holes(*t, QStringLiteral("COALESCE(MERKEZUZAKLIK, -1)"), 2), QStringLiteral("-1"));
    // Panel 3's hole is untouched.
    QCOMPARE(holes(*t, QStringLiteral("CAP"), 3), QStringLiteral("120"));

    // A panel without a hole gets one.
    menfezAc(*dm, 1, 4, QStringLiteral("140"), QStringLiteral("250"));
    QCOMPARE(holes(*t, QStringLiteral("CAP || '/' || USTMESAFE"), 4), QStringLiteral("140/250"));

    // A diameter the column refuses leaves the old hole as it was.
    QVERIFY_THROWS_EXCEPTION(Error,
                             menfezAc(*dm, 1, 2, QStringLiteral("abc"), QStringLiteral("300")));
    // After the thrown error the hole cursor is no longer in edit mode, and the next commit still
    // shows the previous hole.
    QVERIFY(!dm->T_Menfez->isEditing());
    dm->IBTr.CommitRetaining();
    QCOMPARE(holes(*t, QStringLiteral("CAP"), 2), QStringLiteral("160"));
    QCOMPARE(holes(*t, QStringLiteral("COUNT(*)"), 2), QStringLiteral("1"));

    // An unknown facade is refused with an exception.
    QVERIFY_THROWS_EXCEPTION(Error,
                             menfezAc(*dm, 99, 1, QStringLiteral("160"), QStringLiteral("300")));
}

// menfezSil returns whether it deleted anything. It deletes only the given panel's holes, so a
// second call on the same panel returns false.
void TestKanatDb::ventHoleRemoved() {
    for (const char *sql : {"INSERT INTO MENFEZ (CEPHEID, KANATID, CAP) VALUES (1, 2, 100)",
                            "INSERT INTO MENFEZ (CEPHEID, KANATID, CAP) VALUES (1, 3, 120)"})
        QVERIFY(dm->ExecQuery(QString::fromLatin1(sql)));
    dm->IBTr.CommitRetaining();
    dm->T_Cephe->refresh();
    // Panel 5 has no hole, so the call returns false.
    QVERIFY(!menfezSil(*dm, 1, 5));
    QVERIFY(menfezSil(*dm, 1, 2));
    QCOMPARE(holes(*t, QStringLiteral("COUNT(*)"), 2), QStringLiteral("0"));
    QCOMPARE(holes(*t, QStringLiteral("COUNT(*)"), 3), QStringLiteral("1"));
    QVERIFY(!menfezSil(*dm, 1, 2));
}

QTEST_GUILESS_MAIN(TestKanatDb)
#include "tst_kanat_db.moc"
