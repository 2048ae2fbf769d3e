// The facade form of the balcony page driven through the real main window: adding, changing
// and deleting facades, the length and angle rules, systems, and the choices common to all
// facades of a balcony.
#include "app/CizimResmi.h"
#include "app/Main.h"
#include "app/Startup.h"
#include "design/ui/CepheFormu.h"
#include "drawing/RAL.h"
#include "store/DMod.h"
#include "tests/support/MessageAnswers.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>

using namespace vc;
using namespace vc::design;
using namespace vc::drawing;
using namespace vc::app;
using vc::test::committed;
using vc::test::MessageAnswers;
using vc::test::TempDb;

namespace {

// The length refusal text; when it appears, lengthRule and leavingBoxesByFocus also check that the
// refused text is left selected in the length box.
const QString kOlcu = QStringLiteral("Cephe Ölçüsü 50 mm veya daha büyük girilmelidir.");

// Finds a named descendant or ends the run with qFatal, so a renamed control cannot surface as a
// null dereference.
template <class T> T *child(QWidget *w, const char *name) {
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// A facade row of balcony 1 (series `seri`) in system `sistem`.
QString facade(int id, int sistem, int uzunluk, int sol, int sag, int seri = 1,
               const QString &extraCols = {}, const QString &extraValues = {}) {
    // Placeholders are filled in call order: %1 extraCols, %2 the id (used for both ID and
    // SIRANO), %3 system, %4 length, %5 and %6 left and right panels, %7 the series into
    // BALKONSISTEMI, %8 extraValues; height is fixed at 1500 and angle at 0. Example: facade(2, 1,
    // 1400, 0, 2, 1, ", SABIT, KOL", ", '02', '11'") stores a 1400 mm facade with 2 right panels,
    // SABIT '02' and KOL '11'.
    return QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, "
                          "YUKSEKLIK, SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI, "
                          "CAMCINSI, CAMRENGI, SISTEM%1) VALUES (%2, 1, %2, %3, %4, 1500, %5, "
                          "%6, 0, %7, '8 MM TEMPER', 'ŞEFFAF', 'BEYAZ'%8)")
        .arg(extraCols)
        .arg(id)
        .arg(sistem)
        .arg(uzunluk)
        .arg(sol)
        .arg(sag)
        .arg(seri)
        .arg(extraValues);
}

// The demo catalogue, one customer with balcony 1 built with series `seri` and the given
// facades (committed), opened on page 1 with "Seç".
std::unique_ptr<Program> openBalkon(int seri, const QStringList &facades,
                                    const QStringList &extra = {}) {
    auto p = startProgram();
    auto *dm = p->dm.get();
    QStringList sql = {
        QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'A')"),
        QStringLiteral("INSERT INTO BALKON (ID, CARIID, BALKONID) VALUES (1, 1, %1)").arg(seri)};
    // Customer and balcony go in first, then the facades, then the extra rows, so vent holes in
    // extra can name facades already inserted.
    for (const QString &s : sql + facades + extra)
        if (!dm->ExecQuery(s))
            qFatal("seed failed: %s", qPrintable(s));
    dm->IBTr.CommitRetaining();
    dm->T_Cari->open();
    p->mainWindow->show();
    child<QPushButton>(p->mainWindow.get(), "RzBitBtn6")->click();
    return p;
}

// Reads through the program's own connection and so sees changes not yet committed;
// committed(t.path(), ...) is used where only committed data may count, and
// choicesCommonToAllFacades relies on the two giving 2 and 0.
QString sql(store::TDM &dm, const QString &query) {
    return dm.ExecSQL(query);
}

void setKanatUzunlugu(store::TDM &dm, const QString &value) {
    // The value is spliced into the SQL as a literal, so callers pass "NULL", "0" or "-700" as
    // well as numbers; refresh lets the program read the new setting.
    QVERIFY(dm.ExecQuery(QStringLiteral("UPDATE AYAR SET KANATUZUNLUK = %1").arg(value)));
    dm.T_Ayar->refresh();
}

} // namespace

class TestCepheFormu : public QObject {
    Q_OBJECT
private slots:
    void addFacadesAlternateSidesAndCalculate();
    void changeChosenFacade();
    void badInputStoresNothing_data();
    void badInputStoresNothing();
    void lengthRule_data();
    void lengthRule();
    void leavingBoxesByFocus();
    void angleRule_data();
    void angleRule();
    void deleteFacadeWithVentHoles();
    void clearAllSystems();
    void addSystem_data();
    void addSystem();
    void choicesCommonToAllFacades();
    void ralConfirmed();
};

void TestCepheFormu::addFacadesAlternateSidesAndCalculate() {
    TempDb t(true);
    MessageAnswers answers;
    auto p = openBalkon(1, {});
    TFormMain *w = p->mainWindow.get();
    auto *dm = p->dm.get();
    QCOMPARE(answers.count(), 0);
    auto *ekle = child<QPushButton>(w, "RzBitBtn7");
    // With a balcony open, add, clear, clear-all and add-system are enabled, while delete stays
    // disabled as no facade is chosen.
    for (const char *name : {"RzBitBtn7", "RzBitBtn8", "RzBitBtn21", "RzBitBtn3"})
        QVERIFY2(child<QPushButton>(w, name)->isEnabled(), name);
    QVERIFY(!child<QPushButton>(w, "RzBitBtn20")->isEnabled());
    // Index 1 of the glass colour combo is BRONZ.
    child<QComboBox>(w, "cxComboBox4")->setCurrentIndex(1); // BRONZ
    child<QLineEdit>(w, "cxTextEdit1")->setText(QStringLiteral("9016"));
    const int lengths[] = {2000, 1500, 3000};
    const int panels[] = {3, 2, 4};
    // Each pass overwrites length, height and panel count and presses "Cephe Ekle": 2000 mm with 3
    // panels, 1500 with 2, 3000 with 4.
    for (int i = 0; i < 3; ++i) {
        child<QLineEdit>(w, "cxTextEdit10")->setText(QString::number(lengths[i]));
        child<QLineEdit>(w, "cxTextEdit12")->setText(QStringLiteral("1800"));
        child<QLineEdit>(w, "cxTextEdit13")->setText(QString::number(panels[i]));
        ekle->click();
    }
    QCOMPARE(answers.count(), 0);
    // Keys and order numbers; the panel count alternates left, right, left.
    const QString rows = QStringLiteral(
        "SELECT LIST(ID || ':' || SIRANO || ':' || SOLKANATSAYISI || ':' || SAGKANATSAYISI || "
        "':' || BALKONSISTEMI || ':' || SISTEMNO || ':' || CAMCINSI || ':' || CAMRENGI || ':' || "
        "SISTEM || ':' || RAL || ':' || KOL, ' ') FROM (SELECT * FROM CEPHE ORDER BY ID)");
    // Per row: ID, SIRANO, left, right, series, system, glass type, glass colour, profile, RAL and
    // KOL; ELOKSAL and KOL 0 were not typed by the test, so they come from the form's own
    // defaults.
    const QString expected = QStringLiteral(
        "1:1:3:0:1:1:8 MM TEMPER:BRONZ:ELOKSAL:9016:0 2:2:0:2:1:1:8 MM TEMPER:BRONZ:ELOKSAL:9016:0 "
        "3:3:4:0:1:1:8 MM TEMPER:BRONZ:ELOKSAL:9016:0");
    QCOMPARE(committed(t.path(), rows), expected);
    // The calculation ran on every save and drew the system: 3 + 2 + 4 panels.
    QCOMPARE(sql(*dm, "SELECT COUNT(*) FROM CEPHE WHERE CAMUZUNLUK IS NOT NULL AND "
                      "BAZAUZUNLUK IS NOT NULL"),
             QStringLiteral("3"));
    // 9 panes drawn, 3 + 2 + 4.
    QCOMPARE(w->CamPosCount, 9);
    QVERIFY(!w->Image2->pixmap().isNull());
    QCOMPARE(ekle->text(), QStringLiteral("Cephe Ekle"));
    // Adding leaves the form in add mode, not change mode.
    QVERIFY(!w->SiparisDuzelt);
    // The boxes keep their values for the next facade; "Temizle" empties them.
    QCOMPARE(child<QLineEdit>(w, "cxTextEdit10")->text(), QStringLiteral("3000"));
    child<QPushButton>(w, "RzBitBtn8")->click();
    QCOMPARE(child<QLineEdit>(w, "cxTextEdit10")->text(), QString());
    QCOMPARE(child<QLineEdit>(w, "cxTextEdit12")->text(), QString());
    QCOMPARE(child<QLineEdit>(w, "cxTextEdit13")->text(), QString());
    // Clearing puts the angle box back to 0 rather than leaving it empty.
    QCOMPARE(child<QLineEdit>(w, "cxTextEdit9")->text(), QStringLiteral("0"));
}

void TestCepheFormu::changeChosenFacade() {
    TempDb t(true);
    MessageAnswers answers;
    // Facade 2 holds stale glass lines, an arm and a fixed panel.
    auto p = openBalkon(1, {facade(1, 1, 2000, 3, 0),
                            facade(2, 1, 1400, 0, 2, 1, QStringLiteral(", SABIT, KOL"),
                                   QStringLiteral(", '02', '11'")),
                            facade(3, 1, 1400, 2, 0)});
    TFormMain *w = p->mainWindow.get();
    auto *dm = p->dm.get();
    // An unknown key is refused and leaves the form in add mode.
    QVERIFY(!w->CepheForm->CepheSec(99));
    QVERIFY(!w->SiparisDuzelt);
    // Choosing facade 2 switches to change mode: the button reads "Düzelt", delete is enabled and
    // the boxes show its 1400 mm, 1500 mm and 2 panels.
    QVERIFY(w->CepheForm->CepheSec(2));
    QVERIFY(w->SiparisDuzelt);
    QCOMPARE(child<QPushButton>(w, "RzBitBtn7")->text(), QStringLiteral("Düzelt"));
    QVERIFY(child<QPushButton>(w, "RzBitBtn20")->isEnabled());
    QCOMPARE(child<QLineEdit>(w, "cxTextEdit10")->text(), QStringLiteral("1400"));
    QCOMPARE(child<QLineEdit>(w, "cxTextEdit12")->text(), QStringLiteral("1500"));
    QCOMPARE(child<QLineEdit>(w, "cxTextEdit13")->text(), QStringLiteral("2"));
    QCOMPARE(child<QComboBox>(w, "cxComboBox4")->currentText(), QStringLiteral("ŞEFFAF"));
    // Choosing showed the values and stored nothing.
    QCOMPARE(committed(t.path(), "SELECT KOL FROM CEPHE WHERE ID = 2"), QStringLiteral("11"));

    // Only length and panel count are changed before saving.
    child<QLineEdit>(w, "cxTextEdit10")->setText(QStringLiteral("2100"));
    child<QLineEdit>(w, "cxTextEdit13")->setText(QStringLiteral("3"));
    child<QPushButton>(w, "RzBitBtn7")->click();
    QCOMPARE(answers.count(), 0);
    // Three facades: the changed one keeps its panels on the right, whichever it is.
    QCOMPARE(committed(t.path(), "SELECT COUNT(*) FROM CEPHE"), QStringLiteral("3"));
    // Expected 2100:0:3:0:02: the 3 panels stay on the right, KOL goes from '11' to 0 and SABIT
    // '02' is kept.
    QCOMPARE(committed(t.path(), "SELECT UZUNLUK || ':' || SOLKANATSAYISI || ':' || "
                                 "SAGKANATSAYISI || ':' || KOL || ':' || SABIT FROM CEPHE "
                                 "WHERE ID = 2"),
             QStringLiteral("2100:0:3:0:02"));
    // Recalculated from scratch: three glass lines now.
    QCOMPARE(sql(*dm, "SELECT CHAR_LENGTH(CAMUZUNLUK) - CHAR_LENGTH(REPLACE(CAMUZUNLUK, "
                      "ASCII_CHAR(10), '')) FROM CEPHE WHERE ID = 2"),
             QStringLiteral("3"));
    // After the save the form is back in add mode with delete disabled.
    QVERIFY(!w->SiparisDuzelt);
    QCOMPARE(child<QPushButton>(w, "RzBitBtn7")->text(), QStringLiteral("Cephe Ekle"));
    QVERIFY(!child<QPushButton>(w, "RzBitBtn20")->isEnabled());
    // Deitir1Click chooses the current facade row.
    dm->T_Cephe->last();
    // Takes whatever row the facade table's cursor is on; the expected 2 matches facade 3's two
    // panels, not the 3 just stored on facade 2.
    w->Deitir1Click();
    QCOMPARE(child<QLineEdit>(w, "cxTextEdit13")->text(), QStringLiteral("2"));
    QVERIFY(w->SiparisDuzelt);
}

void TestCepheFormu::badInputStoresNothing_data() {
    QTest::addColumn<bool>("duzelt");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");              // part of the message shown
    const char *tamsayi = "geçerli bir tamsayı değil"; // the data layer's conversion error
    const char *olcu = "Cephe Ölçüsü 50 mm veya daha büyük girilmelidir.";
    const char *yukseklik = "Yükseklik 0 mm'den büyük girilmelidir.";
    const char *kanat = "Kanat Sayısı 1 ile 100 arasında girilmelidir.";
    // Each case names the box, the text typed and a part of the message; 99999999999 does not fit
    // an integer and is reported out of range, while empty, 49 and -2000 lengths fail the 50 mm
    // rule, and panel counts must lie between 1 and 100.
    const char *cases[][3] = {
        {"cxTextEdit10", "12a", tamsayi},    {"cxTextEdit12", "yüksek", tamsayi},
        {"cxTextEdit13", "2,5", tamsayi},    {"cxTextEdit9", "x", tamsayi},
        {"cxTextEdit1", "RAL9016", tamsayi}, {"cxTextEdit10", "99999999999", "aralığın dışında"},
        {"cxTextEdit10", "", olcu},          {"cxTextEdit10", "49", olcu},
        {"cxTextEdit10", "-2000", olcu},     {"cxTextEdit12", "", yukseklik},
        {"cxTextEdit12", "0", yukseklik},    {"cxTextEdit13", " ", kanat},
        {"cxTextEdit13", "0", kanat},        {"cxTextEdit13", "101", kanat},
        {"cxTextEdit13", "10001", kanat}};
    // Every case runs once adding a new facade and once changing facade 1, 30 rows in all.
    for (bool duzelt : {false, true})
        for (const auto &c : cases)
            QTest::addRow("%s %s '%s'", duzelt ? "change" : "add", c[0], c[1])
                << duzelt << QString::fromLatin1(c[0]) << QString::fromUtf8(c[1])
                << QString::fromUtf8(c[2]);
}

void TestCepheFormu::badInputStoresNothing() {
    QFETCH(bool, duzelt);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    TempDb t(true);
    MessageAnswers answers;
    auto p = openBalkon(1, {facade(1, 1, 2000, 3, 0)});
    TFormMain *w = p->mainWindow.get();
    auto *dm = p->dm.get();
    // In change mode facade 1's stored values fill the boxes; in add mode length and height are
    // typed, so in both only the box under test is wrong.
    if (duzelt) {
        QVERIFY(w->CepheForm->CepheSec(1));
    } else {
        child<QLineEdit>(w, "cxTextEdit10")->setText(QStringLiteral("1500"));
        child<QLineEdit>(w, "cxTextEdit12")->setText(QStringLiteral("1800"));
    }
    // A valid panel count of 2, so other boxes' cases fail only on their own box; the panel count
    // cases overwrite it on the next line.
    child<QLineEdit>(w, "cxTextEdit13")->setText(QStringLiteral("2"));
    w->findChild<QLineEdit *>(box)->setText(text);
    child<QPushButton>(w, "RzBitBtn7")->click();
    // Exactly one message per refused save.
    QCOMPARE(answers.count(), 1);
    QVERIFY2(answers.last().contains(message), qPrintable(answers.last()));
    QVERIFY(!dm->T_Cephe->isEditing());
    // A later commit stores nothing of the refused save.
    dm->IBTr.CommitRetaining();
    // A single group 1:2000:3 means facade 1 is unchanged and no second row was added, in either
    // mode.
    QCOMPARE(committed(t.path(), "SELECT COUNT(*) || ':' || UZUNLUK || ':' || SOLKANATSAYISI "
                                 "FROM CEPHE GROUP BY UZUNLUK, SOLKANATSAYISI"),
             QStringLiteral("1:2000:3"));
    // A refusal neither leaves change mode nor enters it.
    QCOMPARE(w->SiparisDuzelt, duzelt);
}

void TestCepheFormu::lengthRule_data() {
    QTest::addColumn<QString>("kanat"); // AYAR.KANATUZUNLUK (SQL literal)
    QTest::addColumn<QString>("old");   // length text on entering
    QTest::addColumn<QString>("text");  // length text on leaving
    QTest::addColumn<QString>("count"); // panel count box afterwards (typed "7" before)
    QTest::addColumn<QString>("message");
    const char *olcu = "Cephe Ölçüsü 50 mm veya daha büyük girilmelidir.";
    const char *sifir = "Kanat sayısı önerilemedi";
    struct Row {
        const char *name, *kanat, *old, *text, *count, *message;
    };
    // With a 700 mm setting the table pins the proposal's edges: 1166 gives 1 panel and 1167 gives
    // 2, 1866 gives 2 and 1867 gives 3, 2566 still 3, 100 gives 1. An unchanged length keeps the
    // typed 7, a NULL setting keeps it silently, a zero or negative setting keeps it with "Kanat
    // sayısı önerilemedi". Lengths below 50, non-numbers and overflowing numbers show the 50 mm
    // message and leave 1; 50 passes, and emptying the box gives 1 with no message.
    const Row rows[] = {
        {"1166", "700", "", "1166", "1", ""},
        {"1167", "700", "", "1167", "2", ""},
        {"1866", "700", "", "1866", "2", ""},
        {"1867", "700", "", "1867", "3", ""},
        {"2566", "700", "1000", "2566", "3", ""},
        {"100 raised to 1", "700", "", "100", "1", ""},
        {"unchanged keeps typed", "700", "1867", "1867", "7", ""},
        {"empty setting", "NULL", "", "1867", "7", ""},
        {"zero setting", "0", "", "1867", "7", sifir},
        {"negative setting", "-700", "", "1867", "7", sifir},
        {"below 50", "700", "", "49", "1", olcu},
        {"not a number", "700", "", "abc", "1", olcu},
        {"too big for a number", "700", "", "99999999999", "1", olcu},
        {"50", "700", "", "50", "1", ""},
        {"emptied", "700", "1000", "", "1", ""},
    };
    for (const Row &r : rows)
        QTest::newRow(r.name) << QString::fromUtf8(r.kanat) << QString::fromUtf8(r.old)
                              << QString::fromUtf8(r.text) << QString::fromUtf8(r.count)
                              << QString::fromUtf8(r.message);
}

void TestCepheFormu::lengthRule() {
    QFETCH(QString, kanat);
    QFETCH(QString, old);
    QFETCH(QString, text);
    QFETCH(QString, count);
    QFETCH(QString, message);
    TempDb t(true);
    MessageAnswers answers;
    auto p = openBalkon(1, {});
    TFormMain *w = p->mainWindow.get();
    // The setting is changed before entering the box, so the proposal on leaving uses it.
    setKanatUzunlugu(*p->dm, kanat);
    auto *uzunluk = child<QLineEdit>(w, "cxTextEdit10");
    uzunluk->setText(old);
    // Enter and Exit are called directly instead of moving focus; Enter records the length on
    // entry in OldUzunluk, which the unchanged-length case relies on.
    w->CepheForm->cxTextEdit10Enter();
    QCOMPARE(w->OldUzunluk, old);
    // 7 is typed after entering, so a 7 still there afterwards shows no proposal overwrote it.
    child<QLineEdit>(w, "cxTextEdit13")->setText(QStringLiteral("7"));
    uzunluk->setText(text);
    w->CepheForm->cxTextEdit10Exit();
    QCOMPARE(child<QLineEdit>(w, "cxTextEdit13")->text(), count);
    if (message.isEmpty()) {
        QCOMPARE(answers.count(), 0);
    } else {
        QCOMPARE(answers.count(), 1);
        QVERIFY2(answers.last().startsWith(message), qPrintable(answers.last()));
    }
    if (message == kOlcu)
        QCOMPARE(uzunluk->selectedText(), text);
    // Leaving the box stores nothing.
    QCOMPARE(p->dm->ExecSQL(QStringLiteral("SELECT COUNT(*) FROM CEPHE")), QStringLiteral("0"));
}

void TestCepheFormu::leavingBoxesByFocus() {
    TempDb t(true);
    MessageAnswers answers;
    auto p = openBalkon(2, {}); // sliding series
    TFormMain *w = p->mainWindow.get();
    // Makes the window active so key clicks move real keyboard focus and the leave handlers run as
    // they would for a user.
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto *uzunluk = child<QLineEdit>(w, "cxTextEdit10");
    auto *kanat = child<QLineEdit>(w, "cxTextEdit13");
    auto *aci = child<QLineEdit>(w, "cxTextEdit9");
    // Focus order: length, height, panel count, angle, "Cephe Ekle".
    const char *order[] = {"cxTextEdit10", "cxTextEdit12", "cxTextEdit13", "cxTextEdit9",
                           "RzBitBtn7"};
    child<QWidget>(w, order[0])->setFocus(Qt::TabFocusReason);
    // Each Tab from the focused widget must land on the next name in the list.
    for (size_t i = 0; i + 1 < std::size(order); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, order[i + 1]));
    }

    uzunluk->setFocus(Qt::TabFocusReason);
    QVERIFY(uzunluk->hasFocus());
    // With the sliding series, leaving 2000 mm proposes 3 panels.
    QTest::keyClicks(uzunluk, QStringLiteral("2000"));
    QTest::keyClick(uzunluk, Qt::Key_Tab);
    QCOMPARE(kanat->text(), QStringLiteral("3"));
    QCOMPARE(answers.count(), 0);
    // A length below 50 mm: the message, and the focus back in the length box.
    uzunluk->setFocus(Qt::TabFocusReason);
    uzunluk->selectAll();
    // 30 is below 50: one message equal to kOlcu, focus back in the length box with 30 selected.
    QTest::keyClicks(uzunluk, QStringLiteral("30"));
    QTest::keyClick(uzunluk, Qt::Key_Tab);
    QCOMPARE(answers.count(), 1);
    QCOMPARE(answers.last(), kOlcu);
    QVERIFY(uzunluk->hasFocus());
    QCOMPARE(uzunluk->selectedText(), QStringLiteral("30"));
    // Typing a panel count by hand and passing the unchanged length keeps it.
    kanat->setText(QStringLiteral("5"));
    uzunluk->selectAll();
    QTest::keyClicks(uzunluk, QStringLiteral("2000"));
    QTest::keyClick(uzunluk, Qt::Key_Tab);
    // The length changed from 30 to 2000, so the hand-typed 5 is replaced by the proposal 3.
    QCOMPARE(kanat->text(), QStringLiteral("3"));
    kanat->setText(QStringLiteral("5"));
    uzunluk->setFocus(Qt::TabFocusReason);
    QTest::keyClick(uzunluk, Qt::Key_Tab);
    // Passing through the length box without changing it keeps the hand-typed 5 and shows no
    // message.
    QCOMPARE(kanat->text(), QStringLiteral("5"));
    QCOMPARE(answers.count(), 1);
    // Leaving the angle box of a sliding series.
    aci->setFocus(Qt::TabFocusReason);
    aci->selectAll();
    QTest::keyClicks(aci, QStringLiteral("45"));
    QTest::keyClick(aci, Qt::Key_Tab);
    // A sliding series refuses 45 and puts 0 back, with no message.
    QCOMPARE(aci->text(), QStringLiteral("0"));
    // Closing the program with a refused length in the box leaves quietly.
    uzunluk->setFocus(Qt::TabFocusReason);
    uzunluk->setText(QStringLiteral("30"));
    // Destroys the program while a refused 30 sits in the focused length box; the count staying at
    // 1 shows no message was raised on the way out.
    p.reset();
    QCOMPARE(answers.count(), 1);
}

void TestCepheFormu::angleRule_data() {
    QTest::addColumn<int>("seri"); // 1 folding, 2 sliding
    QTest::addColumn<QString>("angle");
    QTest::addColumn<QString>("kept");
    // Sliding keeps only 0 and 90 and resets other angles, -90 included, to 0; folding keeps -90
    // and 135.
    QTest::newRow("sliding 45") << 2 << "45"
                                << "0";
    QTest::newRow("sliding -90") << 2 << "-90"
                                 << "0";
    QTest::newRow("sliding 90") << 2 << "90"
                                << "90";
    QTest::newRow("sliding 0") << 2 << "0"
                               << "0";
    QTest::newRow("folding -90") << 1 << "-90"
                                 << "-90";
    QTest::newRow("folding 135") << 1 << "135"
                                 << "135";
}

void TestCepheFormu::angleRule() {
    QFETCH(int, seri);
    QFETCH(QString, angle);
    QFETCH(QString, kept);
    TempDb t(true);
    MessageAnswers answers;
    auto p = openBalkon(seri, {});
    TFormMain *w = p->mainWindow.get();
    auto *aci = child<QLineEdit>(w, "cxTextEdit9");
    aci->setText(angle);
    // Calls the angle box's leave handler directly, without moving focus.
    w->CepheForm->cxTextEdit9Exit();
    QCOMPARE(aci->text(), kept);
    QCOMPARE(answers.count(), 0);
}

void TestCepheFormu::deleteFacadeWithVentHoles() {
    TempDb t(true);
    MessageAnswers answers;
    // Facade 1 has two vent holes and facade 2 one, so the check can tell that deletion takes only
    // the chosen facade's holes.
    auto p = openBalkon(1, {facade(1, 1, 2000, 3, 0), facade(2, 1, 1400, 0, 2)},
                        {QStringLiteral("INSERT INTO MENFEZ (CEPHEID, KANATID) VALUES (1, 1)"),
                         QStringLiteral("INSERT INTO MENFEZ (CEPHEID, KANATID) VALUES (1, 2)"),
                         QStringLiteral("INSERT INTO MENFEZ (CEPHEID, KANATID) VALUES (2, 1)")});
    TFormMain *w = p->mainWindow.get();
    auto *sil = child<QPushButton>(w, "RzBitBtn20");
    QVERIFY(w->CepheForm->CepheSec(1));
    // false answers the confirmation with no: nothing is deleted and delete stays enabled, as
    // facade 1 is still chosen.
    answers.queue(false);
    sil->click();
    QCOMPARE(answers.last(), QStringLiteral("Cephe Silinecek\r\nEmin misiniz?"));
    QCOMPARE(answers.kinds.back(), MessageKind::YesNoWarning);
    QCOMPARE(committed(t.path(), "SELECT COUNT(*) FROM CEPHE"), QStringLiteral("2"));
    QVERIFY(sil->isEnabled());
    // With nothing queued the second confirmation gets the default answer, which lets the delete
    // through; the count of 2 shows it was still asked.
    sil->click();
    QCOMPARE(answers.count(), 2);
    // Facade 1 and both its vent holes are gone; facade 2 and its hole remain.
    QCOMPARE(committed(t.path(), "SELECT LIST(ID) FROM CEPHE"), QStringLiteral("2"));
    QCOMPARE(committed(t.path(), "SELECT LIST(CEPHEID) FROM MENFEZ"), QStringLiteral("2"));
    // Deleting returns the form to add mode and disables delete.
    QVERIFY(!sil->isEnabled());
    QVERIFY(!w->SiparisDuzelt);
    // The system was recalculated and drawn without the deleted facade.
    QCOMPARE(w->CamPosCount, 2);
}

void TestCepheFormu::clearAllSystems() {
    TempDb t(true);
    MessageAnswers answers;
    // Facades in systems 1 and 2 of balcony 1, plus facade 4 of balcony 2, so clearing must cover
    // every system of the balcony and stop at its edge.
    auto p = openBalkon(
        1, {facade(1, 1, 2000, 3, 0), facade(2, 2, 1400, 0, 2), facade(3, 1, 1400, 2, 0)},
        {QStringLiteral("INSERT INTO MENFEZ (CEPHEID, KANATID) VALUES (2, 1)"),
         QStringLiteral("INSERT INTO MENFEZ (CEPHEID, KANATID) VALUES (3, 1)"),
         // A facade of another balcony and its vent hole stay.
         QStringLiteral("INSERT INTO CEPHE (ID, BALKONID) VALUES (4, 2)"),
         QStringLiteral("INSERT INTO MENFEZ (CEPHEID, KANATID) VALUES (4, 1)")});
    TFormMain *w = p->mainWindow.get();
    child<QLineEdit>(w, "cxTextEdit10")->setText(QStringLiteral("1000"));
    child<QLineEdit>(w, "cxTextEdit9")->setText(QStringLiteral("90"));
    auto *hepsi = child<QPushButton>(w, "RzBitBtn21");
    // Declining keeps every facade and the typed 1000 in the length box.
    answers.queue(false);
    hepsi->click();
    QCOMPARE(answers.last(), QStringLiteral("Kayıt Silinecek\r\nEmin misiniz?"));
    QCOMPARE(child<QLineEdit>(w, "cxTextEdit10")->text(), QStringLiteral("1000"));
    QCOMPARE(committed(t.path(), "SELECT COUNT(*) FROM CEPHE"), QStringLiteral("4"));
    // Accepting removes balcony 1's facades and vent holes, empties the length box, puts the angle
    // back to 0 and leaves nothing drawn.
    hepsi->click();
    QCOMPARE(answers.count(), 2);
    QCOMPARE(committed(t.path(), "SELECT LIST(ID) FROM CEPHE"), QStringLiteral("4"));
    QCOMPARE(committed(t.path(), "SELECT LIST(CEPHEID) FROM MENFEZ"), QStringLiteral("4"));
    QCOMPARE(child<QLineEdit>(w, "cxTextEdit10")->text(), QString());
    QCOMPARE(child<QLineEdit>(w, "cxTextEdit9")->text(), QStringLiteral("0"));
    QCOMPARE(w->CamPosCount, 0);
}

void TestCepheFormu::addSystem_data() {
    QTest::addColumn<QStringList>("facades");
    QTest::addColumn<QStringList>("tabs");
    // Even without facades there is a system 1 tab, so adding gives 2; with systems 1 and 2 the
    // new one is 3, and with 1 and 3 it is 4, not the free 2.
    QTest::newRow("no facade") << QStringList{} << QStringList{"1", "2"};
    QTest::newRow("systems 1 and 2")
        << QStringList{facade(1, 1, 2000, 3, 0), facade(2, 2, 1400, 2, 0)}
        << QStringList{"1", "2", "3"};
    // A gap: the new system takes a number no facade carries.
    QTest::newRow("systems 1 and 3")
        << QStringList{facade(1, 1, 2000, 3, 0), facade(2, 3, 1400, 2, 0)}
        << QStringList{"1", "3", "4"};
}

void TestCepheFormu::addSystem() {
    QFETCH(QStringList, facades);
    QFETCH(QStringList, tabs);
    TempDb t(true);
    MessageAnswers answers;
    auto p = openBalkon(1, facades);
    TFormMain *w = p->mainWindow.get();
    // Opening drew the seeded facades; with none there is nothing to draw.
    QVERIFY(w->CamPosCount > 0 || facades.isEmpty());
    child<QPushButton>(w, "RzBitBtn3")->click();
    QCOMPARE(answers.count(), 0);
    // The new number is appended to SistemNoList, gets a "Sistem - N" tab and becomes the current
    // tab and system.
    QCOMPARE(w->SistemNoList, tabs);
    QCOMPARE(w->cxTabControl1->count(), tabs.size());
    QCOMPARE(w->cxTabControl1->currentIndex(), tabs.size() - 1);
    QCOMPARE(w->cxTabControl1->tabText(tabs.size() - 1), QStringLiteral("Sistem - ") + tabs.last());
    QCOMPARE(w->CurrentSistemNo(), tabs.last());
    // The new, empty system was drawn; a facade added now belongs to it.
    QCOMPARE(w->CamPosCount, 0);
    child<QLineEdit>(w, "cxTextEdit10")->setText(QStringLiteral("1500"));
    child<QLineEdit>(w, "cxTextEdit12")->setText(QStringLiteral("1800"));
    child<QLineEdit>(w, "cxTextEdit13")->setText(QStringLiteral("2"));
    // A facade saved now takes the new system's number and is the only one drawn: 2 panes.
    child<QPushButton>(w, "RzBitBtn7")->click();
    QCOMPARE(answers.count(), 0);
    QCOMPARE(committed(t.path(), "SELECT SISTEMNO FROM CEPHE WHERE ID = (SELECT MAX(ID) FROM "
                                 "CEPHE)"),
             tabs.last());
    QCOMPARE(w->CamPosCount, 2);
}

void TestCepheFormu::choicesCommonToAllFacades() {
    TempDb t(true);
    MessageAnswers answers;
    auto p = openBalkon(1, {facade(1, 1, 2000, 3, 0), facade(2, 2, 1400, 2, 0)});
    TFormMain *w = p->mainWindow.get();
    auto *dm = p->dm.get();
    auto *renk = child<QComboBox>(w, "cxComboBox4");
    auto *profil = child<QComboBox>(w, "cxComboBox5");
    // Tab index 1 is system 2 in this balcony of systems 1 and 2.
    w->cxTabControl1->setCurrentIndex(1); // system 2
    // Choosing a facade fills the boxes and stores nothing.
    QVERIFY(w->CepheForm->CepheSec(2));
    QCOMPARE(sql(*dm, "SELECT COUNT(*) FROM CEPHE WHERE CAMRENGI = 'ŞEFFAF'"), QStringLiteral("2"));

    const int bronz = renk->findText(QStringLiteral("BRONZ"));
    renk->setCurrentIndex(bronz);
    // setCurrentIndex does not emit activated, which Qt raises only for user choices, so the test
    // emits it to run the form's handler.
    emit renk->activated(bronz);
    QCOMPARE(answers.count(), 0);
    // Both systems' facades take the colour; the walk does not commit.
    QCOMPARE(sql(*dm, "SELECT COUNT(*) FROM CEPHE WHERE CAMRENGI = 'BRONZ' AND CAMCINSI = '8 MM "
                      "TEMPER' AND SISTEM = 'BEYAZ'"),
             QStringLiteral("2"));
    // BRONZ reached both facades across both systems through the program's connection, while the
    // committed read still finds none.
    QCOMPARE(committed(t.path(), "SELECT COUNT(*) FROM CEPHE WHERE CAMRENGI = 'BRONZ'"),
             QStringLiteral("0"));
    QCOMPARE(w->CamRengi, RenkBul(QStringLiteral("BRONZ")));
    QCOMPARE(w->ProfilRengi, RenkBul(QStringLiteral("BEYAZ")));
    // The calculation ran for the box texts.
    QCOMPARE(w->CamRengiIndex, QStringLiteral("BRONZ"));

    // Typing completes to an entry; a text of no entry falls back to the entry shown.
    profil->setFocus();
    // The profile combo is editable: lowercase "siyah" matches the entry SİYAH, which is written
    // to both facades; "KIRMIZI" matches no entry, so the box falls back to SİYAH.
    profil->lineEdit()->setText(QStringLiteral("siyah"));
    emit profil->lineEdit()->editingFinished();
    QCOMPARE(profil->currentText(), QStringLiteral("SİYAH"));
    QCOMPARE(sql(*dm, "SELECT COUNT(*) FROM CEPHE WHERE SISTEM = 'SİYAH'"), QStringLiteral("2"));
    profil->lineEdit()->setText(QStringLiteral("KIRMIZI"));
    emit profil->lineEdit()->editingFinished();
    QCOMPARE(profil->currentText(), QStringLiteral("SİYAH"));

    // Away from page 1 the colours follow the row, nothing is written.
    w->ShowPage(0);
    // On page 0 choosing FÜME writes nothing: both facades stay BRONZ.
    const int fume = renk->findText(QStringLiteral("FÜME"));
    renk->setCurrentIndex(fume);
    emit renk->activated(fume);
    QCOMPARE(sql(*dm, "SELECT COUNT(*) FROM CEPHE WHERE CAMRENGI = 'BRONZ'"), QStringLiteral("2"));
    QCOMPARE(answers.count(), 0);
}

void TestCepheFormu::ralConfirmed() {
    TempDb t(true);
    MessageAnswers answers;
    auto p = openBalkon(1, {facade(1, 1, 2000, 3, 0), facade(2, 2, 1400, 2, 0)});
    TFormMain *w = p->mainWindow.get();
    auto *dm = p->dm.get();
    auto *ral = child<QLineEdit>(w, "cxTextEdit1");
    // Return confirms the RAL box: 3000 is written to both facades and the profile colour becomes
    // RalRenkBul("3000").
    ral->setFocus();
    QTest::keyClicks(ral, QStringLiteral("3000"));
    QTest::keyClick(ral, Qt::Key_Return);
    QCOMPARE(answers.count(), 0);
    QCOMPARE(sql(*dm, "SELECT LIST(RAL) FROM CEPHE"), QStringLiteral("3000,3000"));
    QCOMPARE(w->ProfilRengi, RalRenkBul(QStringLiteral("3000")));
    // A text that is no number stops at the first facade: nothing changes, no calculation.
    w->CamRengiIndex.clear();
    // CamRengiIndex was emptied just before as a marker; it stays empty only if no calculation
    // runs.
    ral->selectAll();
    QTest::keyClicks(ral, QStringLiteral("30x"));
    QTest::keyClick(ral, Qt::Key_Return);
    // "30x" gives one integer conversion message, the table leaves edit mode and both RAL values
    // stay 3000.
    QCOMPARE(answers.count(), 1);
    QVERIFY2(answers.last().contains(QStringLiteral("tamsayı")), qPrintable(answers.last()));
    QVERIFY(!dm->T_Cephe->isEditing());
    QCOMPARE(sql(*dm, "SELECT LIST(RAL) FROM CEPHE"), QStringLiteral("3000,3000"));
    QCOMPARE(w->CamRengiIndex, QString());
    // A text set by the program is no confirmation.
    ral->setText(QStringLiteral("9016"));
    emit ral->editingFinished();
    QCOMPARE(answers.count(), 1);
    QCOMPARE(sql(*dm, "SELECT LIST(RAL) FROM CEPHE"), QStringLiteral("3000,3000"));
}

QTEST_MAIN(TestCepheFormu)
#include "tst_cepheformu.moc"
