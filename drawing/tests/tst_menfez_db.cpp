// Vent holes on real database rows: placement by the facade's own series and covers, one hole
// per panel, a changed hole that keeps its old row until the new one is stored, the dialog
// "Delik Aç" through its controls, and verdalcam-cli hole.
#include "core/Error.h"
#include "drawing/Menfez.h"
#include "drawing/db/MenfezDM.h"
#include "store/DMod.h"
#include "tests/support/MessageAnswers.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

using namespace vc;
using namespace vc::drawing;
using vc::test::committed;
using vc::test::MessageAnswers;
using vc::test::TempDb;

namespace {

// Balcony 1 has facade 7 (position 1, series 4: only a straight cover, B = 20) with panes of
// 800, 800, 800 and facade 9 (position 2, series 3: a 0° cover of 25, KASAPAYI 6, B = 20)
// with panes of 900, 900. Balcony 2 has facade 20 with a hole of its own.
const QStringList kSeed = {
    QStringLiteral("INSERT INTO SERI (ID, SIRANO, BASLIK, ACIKLAMA, BALKON, KASAPAYI, "
                   "ORTADANACILIR, CAMDANDUS, KOLTUMDENDUS, FITILHESAPTIPI, CAMBOSLUK) VALUES "
                   "(3, 3, 'T', 'Katlanır', 1, 6, 40, 2, 0, 6, 45)"),
    QStringLiteral("INSERT INTO SERI (ID, SIRANO, BASLIK, ACIKLAMA, BALKON, KASAPAYI, "
                   "ORTADANACILIR, CAMDANDUS, KOLTUMDENDUS, FITILHESAPTIPI, CAMBOSLUK) VALUES "
                   "(4, 4, 'T', 'Sürme', 1, 6, 40, 2, 0, 6, 45)"),
    QStringLiteral("INSERT INTO KAPAK (ID, SERIID, BASLANGICACI, BITISACI, SOLKAPAKETKALINLIGI, "
                   "SAGKAPAKETKALINLIGI, SOLKAPAKICOLCU, SAGKAPAKICOLCU) VALUES "
                   "(30, 3, 0, 0, 25, 0, 20, 20)"),
    QStringLiteral("INSERT INTO KAPAK (ID, SERIID, BASLANGICACI, BITISACI, SOLKAPAKETKALINLIGI, "
                   "SAGKAPAKETKALINLIGI, SOLKAPAKICOLCU, SAGKAPAKICOLCU) VALUES "
                   "(31, 3, 170, 190, 10, 10, 20, 20)"),
    QStringLiteral("INSERT INTO KAPAK (ID, SERIID, BASLANGICACI, BITISACI, SOLKAPAKETKALINLIGI, "
                   "SAGKAPAKETKALINLIGI, SOLKAPAKICOLCU, SAGKAPAKICOLCU) VALUES "
                   "(40, 4, 180, 180, 10, 10, 20, 20)"),
    QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'Deneme')"),
    QStringLiteral("INSERT INTO BALKON (ID, CARIID, BALKONID, ACIKLAMA) VALUES (1, 1, 3, 'Ön')"),
    QStringLiteral("INSERT INTO BALKON (ID, CARIID, BALKONID, ACIKLAMA) VALUES (2, 1, 3, 'Arka')"),
    QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, YUKSEKLIK, "
                   "SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI, CAMUZUNLUK, "
                   "BAZAUZUNLUK) VALUES (7, 1, 1, 1, 2500, 2000, 3, 0, 90, 4, "
                   "'800' || ASCII_CHAR(13) || ASCII_CHAR(10) || '800' || ASCII_CHAR(13) || "
                   "ASCII_CHAR(10) || '800' || ASCII_CHAR(13) || ASCII_CHAR(10), '810')"),
    QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, YUKSEKLIK, "
                   "SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI, CAMUZUNLUK, "
                   "BAZAUZUNLUK) VALUES (9, 1, 2, 1, 1900, 2000, 0, 2, 0, 3, "
                   "'900' || ASCII_CHAR(13) || ASCII_CHAR(10) || '900' || ASCII_CHAR(13) || "
                   "ASCII_CHAR(10), '910')"),
    QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, YUKSEKLIK, "
                   "SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI, CAMUZUNLUK, "
                   "BAZAUZUNLUK) VALUES (20, 2, 1, 1, 1000, 2000, 1, 0, 0, 3, '1000', '1000')"),
    QStringLiteral("INSERT INTO MENFEZ (CEPHEID, KANATID, CAP, USTMESAFE, SOLMESAFE, YON) "
                   "VALUES (20, 1, 100, 300, 0, 1)"),
};

// The data module on balcony 1 of the seeded database.
struct Fixture {
    // Owns the temporary database; dm stays null when it could not be made, so each test checks
    // t.ok() before touching dm.
    TempDb t;
    std::unique_ptr<store::TDM> dm;

    // Runs kSeed and any extra rows through the data module, aborting the whole run on a failed
    // statement, then commits with CommitRetaining so committed() can read the seed, reloads the
    // series and account tables, locates balcony 1 and only then refreshes the facades.
    explicit Fixture(const QStringList &extra = {}) {
        if (!t.ok())
            return;
        dm = std::make_unique<store::TDM>(t.path());
        for (const QString &sql : kSeed + extra)
            if (!dm->ExecQuery(sql))
                qFatal("seed failed: %s", qPrintable(sql));
        dm->IBTr.CommitRetaining();
        dm->T_Seri->refresh();
        dm->T_Cari->refresh();
        dm->T_Balkon->locate(QStringLiteral("ID"), 1);
        dm->T_Cephe->refresh();
    }
    // Every committed hole as CEPHEID:KANATID:CAP:USTMESAFE:SOLMESAFE:MERKEZUZAKLIK:YON.
    QString holes() const {
        // Nulls print as '-', so balcony 2's hole reads "20:1:100:300:0:-:1"; ordering by CEPHEID
        // puts that row last, since 20 is the largest facade key seeded, which is why every test
        // appends kBalkon2 at the end.
        return committed(
            t.path(),
            QStringLiteral("SELECT LIST(R, ' ') FROM (SELECT CEPHEID || ':' || KANATID || ':' "
                           "|| COALESCE(CAP, '-') || ':' || COALESCE(USTMESAFE, '-') || ':' || "
                           "COALESCE(SOLMESAFE, '-') || ':' || COALESCE(MERKEZUZAKLIK, '-') || "
                           "':' || COALESCE(YON, '-') AS R FROM MENFEZ ORDER BY CEPHEID, "
                           "KANATID, CAP)"));
    }
};

// Builds the typed input for a facade position, with diameter 120 and top distance 300 unless
// given; all values are text so tests can feed entries that are not numbers.
MenfezGirdisi girdi(int cepheNo, bool soldan, const QString &uzaklik,
                    const QString &cap = QStringLiteral("120"),
                    const QString &ust = QStringLiteral("300")) {
    MenfezGirdisi g;
    g.CepheNo = cepheNo;
    g.Yon = soldan ? MenfezYonu::Soldan : MenfezYonu::Sagdan;
    g.Uzaklik = uzaklik;
    g.Cap = cap;
    g.UstMesafe = ust;
    return g;
}

// Balcony 2's seeded hole, which every check expects to stay untouched.
const QString kBalkon2 = QStringLiteral("20:1:100:300:0:-:1");

// Aborts the run on a missing control name, so a renamed widget fails loudly instead of being
// dereferenced as null.
template <class T> T *child(QWidget *w, const char *name) {
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

} // namespace

class TstMenfezDb : public QObject {
    Q_OBJECT
private slots:
    void placesByFacadeSeries_data();
    void placesByFacadeSeries();
    void secondHoleReplacesFirst();
    void changeMovesHole();
    void failedChangeKeepsOldHole_data();
    void failedChangeKeepsOldHole();
    void facadeWithoutWidths();
    void dialogShowsBalconyHoles();
    void dialogChangeSelectsPosition();
    void dialogFailuresKeepTyping();
    void dialogDeleteAsksFirst();
    void dialogCloseRecalculates();
    void cliHole();
};

// row is the full committed hole as holes() prints it: MERKEZUZAKLIK keeps the typed distance,
// SOLMESAFE the distance inside the panel, YON 1 for left and 2 for right. Position 2 is facade 9,
// whose series brings the 25/6 cover: 100 - 30 = 70, and 1000 - 30 - (900 + 20) = 50 on panel 2.
void TstMenfezDb::placesByFacadeSeries_data() {
    QTest::addColumn<int>("pos");
    QTest::addColumn<bool>("soldan");
    QTest::addColumn<QString>("uzaklik");
    QTest::addColumn<QString>("row");
    QTest::newRow("left, B 20") << 1 << true << "1000"
                                << "7:2:120:300:180:1000:1";
    QTest::newRow("right, B 20") << 1 << false << "1000"
                                 << "7:2:120:300:180:1000:2";
    QTest::newRow("25/6 cover, left") << 2 << true << "100"
                                      << "9:1:120:300:70:100:1";
    QTest::newRow("25/6 cover, right") << 2 << false << "100"
                                       << "9:2:120:300:70:100:2";
    QTest::newRow("25/6 cover, next pane") << 2 << true << "1000"
                                           << "9:2:120:300:50:1000:1";
}

// The returned facade key, panel and SOLMESAFE must match the stored row, and the committed list
// must hold only that row plus balcony 2's.
void TstMenfezDb::placesByFacadeSeries() {
    QFETCH(int, pos);
    QFETCH(bool, soldan);
    QFETCH(QString, uzaklik);
    QFETCH(QString, row);
    Fixture f;
    QVERIFY2(f.t.ok(), qPrintable(f.t.error()));
    const QString seriBefore = f.dm->T_Seri->asString(QStringLiteral("ID"));
    const int cepheBefore = f.dm->T_Cephe->recNo();
    const MenfezKaydi k = menfezKaydet(*f.dm, girdi(pos, soldan, uzaklik));
    QCOMPARE(QStringLiteral("%1:%2").arg(k.CEPHEID).arg(k.KANATID), row.section(u':', 0, 1));
    QCOMPARE(QString::number(k.SOLMESAFE), row.section(u':', 4, 4));
    QCOMPARE(f.holes(), row + u' ' + kBalkon2);
    // Placing a hole moves neither the current series nor the current facade.
    QCOMPARE(f.dm->T_Seri->asString(QStringLiteral("ID")), seriBefore);
    QCOMPARE(f.dm->T_Cephe->recNo(), cepheBefore);
}

void TstMenfezDb::secondHoleReplacesFirst() {
    // An older version left two rows on panel 2 of facade 7.
    Fixture f({QStringLiteral("INSERT INTO MENFEZ (CEPHEID, KANATID, CAP) VALUES (7, 2, 50)"),
               QStringLiteral("INSERT INTO MENFEZ (CEPHEID, KANATID, CAP) VALUES (7, 2, 60)")});
    QVERIFY2(f.t.ok(), qPrintable(f.t.error()));
    // Both old rows on panel 2 give way to one row with diameter 80.
    menfezKaydet(*f.dm, girdi(1, true, QStringLiteral("1000"), QStringLiteral("80")));
    QCOMPARE(f.holes(), QStringLiteral("7:2:80:300:180:1000:1 ") + kBalkon2);
    // From the right, 900 - (800 + 20) = 80, again on panel 2 of facade 7, so its row is replaced
    // rather than added.
    menfezKaydet(*f.dm, girdi(1, false, QStringLiteral("900"), QStringLiteral("90")));
    QCOMPARE(f.holes(), QStringLiteral("7:2:90:300:80:900:2 ") + kBalkon2);
    // The data module's list of the current facade's holes sees the change.
    QVERIFY(f.dm->T_Cephe->locate(QStringLiteral("ID"), 7));
    QCOMPARE(f.dm->T_Menfez->recordCount(), 1);
    QCOMPARE(f.dm->T_Menfez->asInt(QStringLiteral("CAP")), 90);
}

// MenfezAnahtari names the hole being changed by facade key and panel.
void TstMenfezDb::changeMovesHole() {
    Fixture f({QStringLiteral("INSERT INTO MENFEZ (CEPHEID, KANATID, CAP, USTMESAFE, SOLMESAFE, "
                              "MERKEZUZAKLIK, YON) VALUES (7, 1, 90, 250, 400, 400, 1)")});
    QVERIFY2(f.t.ok(), qPrintable(f.t.error()));
    // Changed into another facade's panel: the old row goes once the new one is stored.
    menfezKaydet(*f.dm, girdi(2, false, QStringLiteral("100")), MenfezAnahtari{7, 1});
    QCOMPARE(f.holes(), QStringLiteral("9:2:120:300:70:100:2 ") + kBalkon2);
    // Changed within its own panel: the row is changed in place.
    menfezKaydet(*f.dm, girdi(2, false, QStringLiteral("200")), MenfezAnahtari{9, 2});
    QCOMPARE(f.holes(), QStringLiteral("9:2:120:300:170:200:2 ") + kBalkon2);
}

// Each row names a piece the message must contain; this fixture gives balcony 1 facades only at
// positions 1 and 2, so position 3 is unknown.
void TstMenfezDb::failedChangeKeepsOldHole_data() {
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("uzaklik");
    QTest::addColumn<QString>("cap");
    QTest::addColumn<QString>("ust");
    QTest::addColumn<QString>("says");
    QTest::newRow("distance empty") << 1 << ""
                                    << "120"
                                    << "300"
                                    << "uzaklığı";
    QTest::newRow("distance not whole") << 1 << "1000mm"
                                        << "120"
                                        << "300"
                                        << "'1000mm'";
    QTest::newRow("diameter not whole") << 1 << "1000"
                                        << "12.5"
                                        << "300"
                                        << "çapı '12.5'";
    QTest::newRow("diameter zero") << 1 << "1000"
                                   << "0"
                                   << "300"
                                   << "sıfırdan büyük";
    QTest::newRow("top not whole") << 1 << "1000"
                                   << "120"
                                   << "üç"
                                   << "üstten uzaklığı 'üç'";
    // Refused by the column when the row is written, over the target panel's own hole.
    QTest::newRow("top too large") << 1 << "1000"
                                   << "120"
                                   << "99999"
                                   << "USTMESAFE";
    // 40000 from the left runs past the facade to 40000 - 2·820 = 38360 on panel 3, which the
    // SOLMESAFE column refuses.
    QTest::newRow("distance beyond the column") << 1 << "40000"
                                                << "120"
                                                << "300"
                                                << "SOLMESAFE";
    QTest::newRow("no such facade") << 3 << "1000"
                                    << "120"
                                    << "300"
                                    << "Cephe No 3";
}

// The change starts from hole 7:1, and position 1 left 1000 targets 7:2, a panel that already
// holds a hole, so a failure must keep both rows.
void TstMenfezDb::failedChangeKeepsOldHole() {
    QFETCH(int, pos);
    QFETCH(QString, uzaklik);
    QFETCH(QString, cap);
    QFETCH(QString, ust);
    QFETCH(QString, says);
    Fixture f({QStringLiteral("INSERT INTO MENFEZ (CEPHEID, KANATID, CAP, USTMESAFE, SOLMESAFE, "
                              "MERKEZUZAKLIK, YON) VALUES (7, 1, 90, 250, 400, 400, 1)"),
               QStringLiteral("INSERT INTO MENFEZ (CEPHEID, KANATID, CAP, USTMESAFE, SOLMESAFE, "
                              "YON) VALUES (7, 2, 60, 200, 0, 1)")});
    QVERIFY2(f.t.ok(), qPrintable(f.t.error()));
    const QString before = f.holes();
    try {
        menfezKaydet(*f.dm, girdi(pos, true, uzaklik, cap, ust), MenfezAnahtari{7, 1});
        QFAIL("stored");
    } catch (const Error &e) {
        QVERIFY2(e.text().startsWith(QStringLiteral("Girilen Veriler Hatalı\n")),
                 qPrintable(e.text()));
        QVERIFY2(e.text().contains(says), qPrintable(e.text()));
    }
    // Nothing half-written waits for the next commit.
    f.dm->IBTr.CommitRetaining();
    QCOMPARE(f.holes(), before);
    // Pins the starting state, so a broken or empty holes() cannot make the comparison above pass.
    QCOMPARE(before, QStringLiteral("7:1:90:250:400:400:1 7:2:60:200:0:-:1 ") + kBalkon2);
    // Corrected, the same change goes through.
    menfezKaydet(*f.dm, girdi(1, true, QStringLiteral("1000")), MenfezAnahtari{7, 1});
    QCOMPARE(f.holes(), QStringLiteral("7:2:120:300:180:1000:1 ") + kBalkon2);
}

// Facade 11 is added at position 3 with no CAMUZUNLUK.
void TstMenfezDb::facadeWithoutWidths() {
    Fixture f({QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, "
                              "YUKSEKLIK, SOLKANATSAYISI, SAGKANATSAYISI, BALKONSISTEMI) VALUES "
                              "(11, 1, 3, 1, 2000, 2000, 2, 0, 3)")});
    QVERIFY2(f.t.ok(), qPrintable(f.t.error()));
    try {
        menfezKaydet(*f.dm, girdi(3, true, QStringLiteral("500")));
        QFAIL("stored");
    } catch (const Error &e) {
        QVERIFY2(e.text().startsWith(QStringLiteral("Girilen Veriler Hatalı\n3 numaralı cephenin "
                                                    "cam ölçüleri hesaplanmamış")),
                 qPrintable(e.text()));
    }
    // Nothing was stored for the refused facade.
    QCOMPARE(f.holes(), kBalkon2);
}

void TstMenfezDb::dialogShowsBalconyHoles() {
    Fixture f({QStringLiteral("INSERT INTO MENFEZ (CEPHEID, KANATID, CAP, USTMESAFE, SOLMESAFE, "
                              "YON) VALUES (9, 2, 60, 200, 0, 1)")});
    QVERIFY2(f.t.ok(), qPrintable(f.t.error()));
    // The dialog takes a parent, a recalculation callback (empty here) and the data module.
    TFormMenfez w(nullptr, {}, f.dm.get());
    // Text typed before FormShow must be cleared by it, along with the defaults 120 and 300, the
    // left direction and position 1.
    child<QLineEdit>(&w, "cxTextEdit1")->setText(QStringLiteral("left over"));
    w.FormShow();
    auto *box = child<QComboBox>(&w, "cxComboBox1");
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->itemText(1), QStringLiteral("2"));
    QCOMPARE(box->currentText(), QStringLiteral("1"));
    QVERIFY(child<QLineEdit>(&w, "cxTextEdit1")->text().isEmpty());
    QCOMPARE(child<QLineEdit>(&w, "cxTextEdit2")->text(), QStringLiteral("120"));
    QCOMPARE(child<QLineEdit>(&w, "cxTextEdit3")->text(), QStringLiteral("300"));
    QVERIFY(child<QRadioButton>(&w, "cxRadioButton1")->isChecked());
    // Only the open balcony's holes, with an empty distance for the panel editor's hole.
    auto *grid = child<QTableView>(&w, "cxGrid3");
    // Balcony 2's hole is not listed, and the distance cell is empty because that row's
    // MERKEZUZAKLIK is null.
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(grid->model()->columnCount(), 5);
    QCOMPARE(grid->model()->headerData(4, Qt::Horizontal).toString(),
             QStringLiteral("Merkeze Olan Uzaklık"));
    QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("9"));
    QCOMPARE(grid->model()->index(0, 1).data().toString(), QStringLiteral("2"));
    QCOMPARE(grid->model()->index(0, 4).data().toString(), QString());

    // "Delik Aç" at once: the distance is empty.
    MessageAnswers answers;
    int hesap = 0;
    TFormMenfez w2(
        nullptr, [&] { ++hesap; }, f.dm.get());
    w2.FormShow();
    w2.RzBitBtn3Click();
    QCOMPARE(answers.count(), 1);
    QVERIFY2(answers.last().startsWith(QStringLiteral("Girilen Veriler Hatalı")),
             qPrintable(answers.last()));
    // A refused save neither calls back nor accepts the dialog.
    QCOMPARE(hesap, 0);
    QCOMPARE(w2.result(), 0);

    // A hole from the right of facade 1: stored, recalculated once, the list shows it.
    child<QRadioButton>(&w2, "cxRadioButton2")->setChecked(true);
    child<QLineEdit>(&w2, "cxTextEdit1")->setText(QStringLiteral("1000"));
    w2.RzBitBtn3Click();
    QCOMPARE(answers.count(), 1);
    QCOMPARE(hesap, 1);
    QCOMPARE(w2.result(), int(QDialog::Accepted));
    QCOMPARE(f.holes(), QStringLiteral("7:2:120:300:180:1000:2 9:2:60:200:0:-:1 ") + kBalkon2);
    // The dialog's own hole list now holds the new row and the seeded 9:2.
    QCOMPARE(w2.T_Menfez()->recordCount(), 2);
}

void TstMenfezDb::dialogChangeSelectsPosition() {
    Fixture f({QStringLiteral("INSERT INTO MENFEZ (CEPHEID, KANATID, CAP, USTMESAFE, SOLMESAFE, "
                              "MERKEZUZAKLIK, YON) VALUES (9, 2, 60, 200, 70, 100, 2)")});
    QVERIFY2(f.t.ok(), qPrintable(f.t.error()));
    int hesap = 0;
    TFormMenfez w(
        nullptr, [&] { ++hesap; }, f.dm.get());
    w.FormShow();
    auto *grid = child<QTableView>(&w, "cxGrid3");
    // Row 0 is the only listed hole, 9:2.
    grid->selectRow(0);
    w.findChild<QAction *>(QStringLiteral("Deitir1"))->trigger(); // the grid menu's "Değiştir"
    // Facade key 9 is the balcony's second facade.
    QCOMPARE(child<QComboBox>(&w, "cxComboBox1")->currentText(), QStringLiteral("2"));
    QVERIFY(child<QRadioButton>(&w, "cxRadioButton2")->isChecked());
    QCOMPARE(child<QLineEdit>(&w, "cxTextEdit1")->text(), QStringLiteral("100"));
    QCOMPARE(child<QLineEdit>(&w, "cxTextEdit2")->text(), QStringLiteral("60"));
    QCOMPARE(child<QLineEdit>(&w, "cxTextEdit3")->text(), QStringLiteral("200"));
    // Duzelt and the stored old key mark the dialog as changing hole 9:2, so the next save removes
    // that row.
    QVERIFY(w.Duzelt);
    QCOMPARE(w.CepheID, QStringLiteral("9"));
    QCOMPARE(w.KanatID, QStringLiteral("2"));

    // Moved to the first facade from the left: one hole, in its new place.
    child<QComboBox>(&w, "cxComboBox1")->setCurrentIndex(0);
    child<QRadioButton>(&w, "cxRadioButton1")->setChecked(true);
    child<QLineEdit>(&w, "cxTextEdit1")->setText(QStringLiteral("1000"));
    MessageAnswers answers;
    // Clicking the button itself, not calling its slot, checks its wiring; no message and one
    // callback mean the move went through and 9:2 is gone.
    child<QPushButton>(&w, "RzBitBtn3")->click();
    QCOMPARE(answers.count(), 0);
    QCOMPARE(hesap, 1);
    QCOMPARE(f.holes(), QStringLiteral("7:2:60:200:180:1000:1 ") + kBalkon2);
}

void TstMenfezDb::dialogFailuresKeepTyping() {
    Fixture f({QStringLiteral("INSERT INTO MENFEZ (CEPHEID, KANATID, CAP, USTMESAFE, SOLMESAFE, "
                              "MERKEZUZAKLIK, YON) VALUES (7, 1, 90, 250, 400, 400, 1)"),
               QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, "
                              "YUKSEKLIK, SOLKANATSAYISI, SAGKANATSAYISI, BALKONSISTEMI) VALUES "
                              "(11, 1, 3, 1, 2000, 2000, 2, 0, 3)")});
    QVERIFY2(f.t.ok(), qPrintable(f.t.error()));
    MessageAnswers answers;
    int hesap = 0;
    TFormMenfez w(
        nullptr, [&] { ++hesap; }, f.dm.get());
    w.FormShow();
    // Row 0 is hole 7:1; facade 11 adds a third facade without widths.
    child<QTableView>(&w, "cxGrid3")->selectRow(0);
    w.Deitir1Click();
    QVERIFY(w.Duzelt);
    // A diameter the column cannot hold: refused, the old hole stays, the dialog keeps it all.
    child<QLineEdit>(&w, "cxTextEdit2")->setText(QStringLiteral("70000"));
    w.RzBitBtn3Click();
    QCOMPARE(answers.count(), 1);
    QVERIFY2(answers.last().startsWith(QStringLiteral("Girilen Veriler Hatalı")),
             qPrintable(answers.last()));
    QVERIFY2(answers.last().contains(QStringLiteral("CAP")), qPrintable(answers.last()));
    QCOMPARE(hesap, 0);
    // The dialog stays in change mode, so a corrected retry still replaces 7:1.
    QVERIFY(w.Duzelt);
    QCOMPARE(child<QLineEdit>(&w, "cxTextEdit2")->text(), QStringLiteral("70000"));
    f.dm->IBTr.CommitRetaining(); // whatever the main window commits next
    QCOMPARE(f.holes(), QStringLiteral("7:1:90:250:400:400:1 ") + kBalkon2);
    // The third facade has no computed widths: no panel for the hole, said plainly.
    child<QLineEdit>(&w, "cxTextEdit2")->setText(QStringLiteral("90"));
    child<QComboBox>(&w, "cxComboBox1")->setCurrentIndex(2);
    w.RzBitBtn3Click();
    QCOMPARE(answers.count(), 2);
    QVERIFY2(answers.last().contains(QStringLiteral("3 numaralı cephenin cam ölçüleri "
                                                    "hesaplanmamış")),
             qPrintable(answers.last()));
    QCOMPARE(f.holes(), QStringLiteral("7:1:90:250:400:400:1 ") + kBalkon2);
    // Corrected: the change is stored.
    child<QComboBox>(&w, "cxComboBox1")->setCurrentIndex(0);
    // 1700 from the left on facade 7 is 1700 - 2·820 = 60 on panel 3; the diameter is the
    // corrected 90 and the top distance the 250 loaded from the hole.
    child<QLineEdit>(&w, "cxTextEdit1")->setText(QStringLiteral("1700"));
    w.RzBitBtn3Click();
    QCOMPARE(answers.count(), 2);
    QCOMPARE(hesap, 1);
    QCOMPARE(f.holes(), QStringLiteral("7:3:90:250:60:1700:1 ") + kBalkon2);
}

void TstMenfezDb::dialogDeleteAsksFirst() {
    Fixture f({QStringLiteral("INSERT INTO MENFEZ (CEPHEID, KANATID, CAP, USTMESAFE, SOLMESAFE, "
                              "MERKEZUZAKLIK, YON) VALUES (7, 1, 90, 250, 400, 400, 1)"),
               QStringLiteral("INSERT INTO MENFEZ (CEPHEID, KANATID, CAP, USTMESAFE, SOLMESAFE, "
                              "YON) VALUES (9, 2, 60, 200, 0, 1)")});
    QVERIFY2(f.t.ok(), qPrintable(f.t.error()));
    MessageAnswers answers;
    TFormMenfez w(nullptr, {}, f.dm.get());
    w.FormShow();
    auto *grid = child<QTableView>(&w, "cxGrid3");
    // Row 1 is hole 9:2, as the row left after deletion shows.
    grid->selectRow(1);
    w.Deitir1Click();
    // The next question is answered No, so nothing is deleted and change mode stays on.
    answers.queue(false);
    w.MenuItem4Click();
    QCOMPARE(answers.count(), 1);
    QCOMPARE(answers.last(), QStringLiteral("Seçili Kayıt Silinecek\r\nEmin misiniz?"));
    QCOMPARE(answers.kinds.back(), MessageKind::YesNoWarning);
    QCOMPARE(f.holes(), QStringLiteral("7:1:90:250:400:400:1 9:2:60:200:0:-:1 ") + kBalkon2);
    QVERIFY(w.Duzelt);
    // Yes this time, and deletion goes through the grid menu's action rather than the slot.
    answers.queue(true);
    w.findChild<QAction *>(QStringLiteral("MenuItem4"))->trigger(); // the grid menu's "Sil"
    QCOMPARE(answers.count(), 2);
    QCOMPARE(f.holes(), QStringLiteral("7:1:90:250:400:400:1 ") + kBalkon2);
    QCOMPARE(grid->model()->rowCount(), 1);
    // The hole being changed is gone: the next save adds a hole, deleting nothing.
    QVERIFY(!w.Duzelt);
    child<QLineEdit>(&w, "cxTextEdit1")->setText(QStringLiteral("100"));
    w.RzBitBtn3Click();
    // The form still holds the deleted hole's values, position 2, left, diameter 60 and top 200,
    // so 100 - 30 = 70 lands on 9:1 as a new row.
    QCOMPARE(f.holes(), QStringLiteral("7:1:90:250:400:400:1 9:1:60:200:70:100:1 ") + kBalkon2);
}

// Every way of closing calls the callback once, saving with Enter, the RzBitBtn2 button and
// Escape, so hesap climbs to 1, 2, 3.
void TstMenfezDb::dialogCloseRecalculates() {
    Fixture f;
    QVERIFY2(f.t.ok(), qPrintable(f.t.error()));
    int hesap = 0;
    TFormMenfez w(
        nullptr, [&] { ++hesap; }, f.dm.get());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(child<QComboBox>(&w, "cxComboBox1")->count(), 2); // shown: reset for the balcony
    // The distance box has the focus; Enter saves.
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&w, "cxTextEdit1"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1000"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(hesap, 1);
    QVERIFY(!w.isVisible());
    QCOMPARE(f.holes(), QStringLiteral("7:2:120:300:180:1000:1 ") + kBalkon2);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Showing the dialog again clears the distance typed the time before.
    QVERIFY(child<QLineEdit>(&w, "cxTextEdit1")->text().isEmpty());
    child<QPushButton>(&w, "RzBitBtn2")->click();
    QCOMPARE(hesap, 2);
    QVERIFY(!w.isVisible());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::keyClick(&w, Qt::Key_Escape);
    QCOMPARE(hesap, 3);
    QVERIFY(!w.isVisible());
}

// The data module lives only in the following block and commits with Commit, so it is destroyed
// before the command-line tool opens the database.
void TstMenfezDb::cliHole() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    {
        store::TDM dm(t.path());
        for (const QString &sql : kSeed)
            QVERIFY2(dm.ExecQuery(sql), qPrintable(sql));
        QVERIFY(dm.ExecQuery(QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, "
                                            "UZUNLUK, YUKSEKLIK, SOLKANATSAYISI, "
                                            "SAGKANATSAYISI, BALKONSISTEMI) VALUES (11, 1, 3, 2, "
                                            "2000, 2000, 2, 0, 3)")));
        dm.IBTr.Commit();
    }
    // VERDALCAM_CLI is a compile-time path to the tool; every call names the database and balcony
    // 1, and more adds the rest.
    auto hole = [&](const QStringList &more) {
        return vc::test::runProcess(QStringLiteral(VERDALCAM_CLI),
                                    QStringList{QStringLiteral("hole"), QStringLiteral("--db"),
                                                t.path(), QStringLiteral("--balcony"),
                                                QStringLiteral("1")} +
                                        more);
    };
    auto r = hole({"--facade-pos", "1", "--from", "right", "--distance", "1000", "--diameter", "80",
                   "--top", "250"});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // The tool prints the chosen panel and the distance inside it, the same 180 as the dialog test
    // and the 70 of the 25/6 cover.
    QCOMPARE(r.out, QStringLiteral("KANATID=2 SOLMESAFE=180\n"));
    r = hole({"--facade-pos", "2", "--from", "left", "--distance", "100", "--diameter", "80",
              "--top", "250"});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(r.out, QStringLiteral("KANATID=1 SOLMESAFE=70\n"));
    // CEPHEID < 20 leaves out balcony 2's seeded hole; diameter 80 and top 250 come from the
    // command line.
    QCOMPARE(committed(t.path(), QStringLiteral("SELECT LIST(CEPHEID || ':' || KANATID || ':' || "
                                                "CAP || ':' || USTMESAFE || ':' || YON) FROM "
                                                "(SELECT * FROM MENFEZ WHERE CEPHEID < 20 ORDER "
                                                "BY CEPHEID)")),
             QStringLiteral("7:2:80:250:2,9:1:80:250:1"));

    // A facade without computed widths: refused with the reason, exit 1, nothing stored.
    r = hole({"--facade-pos", "3", "--from", "left", "--distance", "100"});
    // Exit code 1 is for input the placement refuses.
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("Girilen Veriler Hatalı")), qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("hesaplanmamış")), qPrintable(r.err));
    QCOMPARE(committed(t.path(), QStringLiteral("SELECT COUNT(*) FROM MENFEZ WHERE CEPHEID = 11")),
             QStringLiteral("0"));
    // Command lines that cannot run.
    r = hole({"--facade-pos", "1", "--from", "up", "--distance", "100"});
    // Exit code 2 is for command lines that cannot run, and the message names the bad option: here
    // a direction other than left or right.
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains(QStringLiteral("--from")), qPrintable(r.err));
    // Without --facade-pos the tool refuses to run at all.
    r = hole({"--from", "left", "--distance", "100"});
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains(QStringLiteral("--facade-pos")), qPrintable(r.err));
}

QTEST_MAIN(TstMenfezDb)
#include "tst_menfez_db.moc"
