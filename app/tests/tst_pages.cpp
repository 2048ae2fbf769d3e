// The customer, balcony and settings work wired into the main window: start-up dialogs, opening
// a balcony with the real calculation, the settings dialogs shown modally.
#include "app/Main.h"
#include "app/Startup.h"
#include "catalogue/SeriTanim.h"
#include "catalogue/Tanimlar.h"
#include "records/BalkonEkle.h"
#include "records/CariEkle.h"
#include "store/DMod.h"
#include "store/Schema.h"
#include "tests/support/MessageAnswers.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace vc;
using namespace vc::design;
using namespace vc::drawing;
using namespace vc::app;
using vc::test::committed;
using vc::test::MessageAnswers;
using vc::test::TempDb;

namespace {

// Runs f once the modal dialog is up (inside its exec loop).
void whenShown(QWidget *dialog, std::function<void()> f) {
    // Posts f with a zero-delay timer tied to the dialog; while the dialog is not yet visible it
    // posts itself again, so f runs inside the dialog's exec loop. It must be set up before the
    // click that opens the dialog, because that click does not return until the dialog closes. Qt
    // drops the call if the dialog is destroyed first.
    QTimer::singleShot(0, dialog, [dialog, f] {
        if (dialog->isVisible())
            f();
        else
            whenShown(dialog, f);
    });
}

// Looks a child up by its object name; yields nullptr when no child of type T has that name.
template <class T> T *child(QWidget *w, const char *name) {
    return w->findChild<T *>(QLatin1String(name));
}

} // namespace

// Each test starts the program on its own TempDb, so data from one test never reaches another.
class TestPages : public QObject {
    Q_OBJECT
private slots:
    void startupCreatesDialogsAndWiresControls();
    void openingKeepsStoredFacades();
    void settingsListsTakeEffectAtNextOpening();
    void seriesDialogIsModalAndCommits();
    void movingEndsEditModes();
    void deletingFromTheShownGrid();
};

void TestPages::startupCreatesDialogsAndWiresControls() {
    TempDb t(true);
    MessageAnswers answers;
    auto p = startProgram();
    TFormMain *w = p->mainWindow.get();
    // The four dialogs are created at start-up but stay hidden until a button opens them.
    QVERIFY(w->FormSeriTanim && w->FormTanimlar && w->FormCariEkle && w->FormBalkonEkle);
    for (QWidget *d : std::initializer_list<QWidget *>{w->FormSeriTanim, w->FormTanimlar,
                                                       w->FormCariEkle, w->FormBalkonEkle})
        QVERIFY(d->isHidden());
    QCOMPARE(w->FormSeriTanim->windowTitle(), QStringLiteral("Seri Tanımları"));
    QCOMPARE(w->FormBalkonEkle->windowTitle(), QStringLiteral("Balkon Ekle"));
    for (const char *name :
         {"RzBitBtn28", "RzBitBtn30", "RzBitBtn6", "RzBitBtn9", "RzBitBtn11", "RzBitBtn12"})
        QVERIFY2(child<QPushButton>(w, name)->isEnabled(), name);
    for (const char *name : {"Dzenle1", "Sil1", "MenuItem1", "MenuItem2"})
        QVERIFY2(child<QAction>(w, name)->isEnabled(), name);
    QVERIFY(child<QLineEdit>(w, "cxDBTextEdit1")->isEnabled());
    // cxDBTextEdit2 shows 700 from the new database's settings row.
    QCOMPARE(child<QLineEdit>(w, "cxDBTextEdit2")->text(), QStringLiteral("700"));
    // "Sakla" posts a changed delivery-days value into the settings row.
    auto *gun = child<QLineEdit>(w, "cxDBTextEdit1");
    // selectAll makes the typed text replace the current value instead of being added to it.
    gun->selectAll();
    QTest::keyClicks(gun, QStringLiteral("15"));
    child<QPushButton>(w, "RzBitBtn9")->click();
    // ExecSQL reads through the program's own connection, right after the "Sakla" click.
    QCOMPARE(p->dm->ExecSQL(QStringLiteral("SELECT TESLIMGUNSURE FROM AYAR")),
             QStringLiteral("15"));
    QCOMPARE(answers.count(), 0);
}

// Two facades of balcony 1 are stored with systems 1 and 3 and fixed glass, colour, system and RAL
// values; opening must show these values without writing over them.
void TestPages::openingKeepsStoredFacades() {
    TempDb t(true);
    MessageAnswers answers;
    auto p = startProgram();
    TFormMain *w = p->mainWindow.get();
    auto *dm = p->dm.get();
    QVERIFY(dm->ExecQuery("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'A')"));
    QVERIFY(dm->ExecQuery("INSERT INTO BALKON (ID, CARIID, BALKONID) VALUES (1, 1, 1)"));
    const char *facade = "INSERT INTO CEPHE (ID, BALKONID, SIRANO, UZUNLUK, YUKSEKLIK, "
                         "SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI, CAMCINSI, "
                         "CAMRENGI, SISTEM, RAL, SISTEMNO) VALUES (%1, 1, %1, 2000, 1500, 3, 0, "
                         "0, 1, '10 MM TEMPER', 'KIRMIZI', 'BEYAZ', 9016, %2)";
    // %1 fills ID and SIRANO and %2 fills SISTEMNO: the first facade gets ID 1 and system 1, the
    // second ID 2 and system 3, which gives the tabs "Sistem - 1" and "Sistem - 3".
    QVERIFY(dm->ExecQuery(QString::fromLatin1(facade).arg(1).arg(1)));
    QVERIFY(dm->ExecQuery(QString::fromLatin1(facade).arg(2).arg(3)));
    dm->IBTr.CommitRetaining();
    // T_Cari is opened after the inserts so that customer 1 is current when RzBitBtn6 opens its
    // balcony.
    dm->T_Cari->open();
    w->show();
    child<QPushButton>(w, "RzBitBtn6")->click();
    QCOMPARE(answers.count(), 0);
    QCOMPARE(w->CurrentPage(), 1);
    QCOMPARE(w->CurrentLeftPage(), 0);
    QCOMPARE(w->cxTabControl1->count(), 2);
    QCOMPARE(w->cxTabControl1->tabText(0), QStringLiteral("Sistem - 1"));
    QCOMPARE(w->cxTabControl1->tabText(1), QStringLiteral("Sistem - 3"));
    QCOMPARE(w->SistemNoList, QStringList({"1", "3"}));
    QCOMPARE(w->cxTabControl1->currentIndex(), 0);
    // The first system was calculated: its facade holds its glass lines.
    QVERIFY(!dm->ExecSQL("SELECT CAMUZUNLUK FROM CEPHE WHERE ID = 1").isEmpty());
    QCOMPARE(child<QComboBox>(w, "cxComboBox3")->currentText(), QStringLiteral("10 MM TEMPER"));
    // The stored colour is shown with no selection instead of being replaced by an item of the
    // list.
    QCOMPARE(child<QComboBox>(w, "cxComboBox4")->currentIndex(), -1);
    // Opening showed the values; it changed none of them.
    const QString stored = "SELECT COUNT(*) FROM CEPHE WHERE CAMCINSI = '10 MM TEMPER' AND "
                           "CAMRENGI = 'KIRMIZI' AND SISTEM = 'BEYAZ' AND RAL = 9016";
    // Both facades still carry all four stored values in the committed file.
    QCOMPARE(committed(t.path(), stored), QStringLiteral("2"));
    // Opening again (a calculation has run) keeps them as well.
    w->ShowPage(0);
    child<QPushButton>(w, "RzBitBtn6")->click();
    QCOMPARE(committed(t.path(), stored), QStringLiteral("2"));
    QVERIFY(!child<QPushButton>(w, "RzBitBtn20")->isEnabled());
}

// A colour list saved in FormTanimlar changes the balcony combo only at the next opening: 5 items
// before, still 5 right after saving, 3 after reopening.
void TestPages::settingsListsTakeEffectAtNextOpening() {
    TempDb t(true);
    MessageAnswers answers;
    auto p = startProgram();
    TFormMain *w = p->mainWindow.get();
    QVERIFY(p->dm->ExecQuery("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'A')"));
    QVERIFY(p->dm->ExecQuery("INSERT INTO BALKON (ID, CARIID, BALKONID) VALUES (1, 1, 2)"));
    p->dm->T_Cari->open();
    auto *renk = child<QComboBox>(w, "cxComboBox4");
    child<QPushButton>(w, "RzBitBtn6")->click();
    QCOMPARE(renk->count(), 5);
    auto *tanimlar = w->FormTanimlar;
    // Queued before the click on RzBitBtn12, which shows FormTanimlar modally and returns only
    // once the dialog is hidden again.
    whenShown(tanimlar, [tanimlar] {
        child<QPlainTextEdit>(tanimlar, "Memo_CAMRENGI")
            ->setPlainText(QStringLiteral("BRONZ\nFÜME\nMAVİ"));
        child<QPushButton>(tanimlar, "RzBitBtn9")->click();
    });
    w->ShowPage(2);
    child<QPushButton>(w, "RzBitBtn12")->click();
    QVERIFY(tanimlar->isHidden());
    QCOMPARE(renk->count(), 5); // the open balcony keeps its lists
    child<QPushButton>(w, "RzBitBtn6")->click();
    // The saved text "BRONZ\nFÜME\nMAVİ" has three lines, so the reopened combo has 3 items and
    // FÜME at index 1.
    QCOMPARE(renk->count(), 3);
    QCOMPARE(renk->itemText(1), QStringLiteral("FÜME"));
    QCOMPARE(answers.count(), 0);
}

// The series dialog is opened modally, edited, saved and closed from inside its own loop;
// afterwards the main window's label and the committed row both carry the new name.
void TestPages::seriesDialogIsModalAndCommits() {
    TempDb t(true);
    MessageAnswers answers;
    auto p = startProgram();
    TFormMain *w = p->mainWindow.get();
    auto *seri = w->FormSeriTanim;
    bool modal = false;
    // modal is captured by reference; it stays valid because the click on RzBitBtn11 returns only
    // after the lambda has run and the dialog has closed.
    whenShown(seri, [seri, &modal] {
        modal = seri->isModal();
        auto *ad = child<QLineEdit>(seri, "Seri_ACIKLAMA");
        ad->selectAll();
        ad->insert(QStringLiteral("Katlanır Yeni"));
        child<QPushButton>(seri, "SeriKaydet")->click();
        // RzBitBtn1 closes the dialog, which ends the exec loop and lets the click on RzBitBtn11
        // return.
        child<QPushButton>(seri, "RzBitBtn1")->click();
    });
    child<QPushButton>(w, "RzBitBtn11")->click();
    QVERIFY(modal);
    QVERIFY(seri->isHidden());
    QCOMPARE(child<QLabel>(w, "SeriAciklamaLabel")->text(), QStringLiteral("Katlanır Yeni"));
    QCOMPARE(committed(t.path(), "SELECT ACIKLAMA FROM SERI WHERE ID = 1"),
             QStringLiteral("Katlanır Yeni"));
    QCOMPARE(answers.count(), 0);
}

void TestPages::movingEndsEditModes() {
    TempDb t(true);
    auto p = startProgram();
    TFormMain *w = p->mainWindow.get();
    auto *dm = p->dm.get();
    for (const char *sql : {"INSERT INTO CARI (ID, UNVAN) VALUES (1, 'A')",
                            "INSERT INTO CARI (ID, UNVAN) VALUES (2, 'B')",
                            "INSERT INTO BALKON (ID, CARIID) VALUES (1, 2)",
                            "INSERT INTO BALKON (ID, CARIID) VALUES (2, 2)"})
        QVERIFY(dm->ExecQuery(QString::fromLatin1(sql)));
    dm->T_Cari->open();
    // Both edit flags and both button captions are set by hand, as if both forms were already
    // editing.
    w->CariDuzelt = w->BalkonDuzelt = true;
    w->FormCariEkle->RzBitBtn1->setText(QStringLiteral("Düzelt"));
    w->FormBalkonEkle->RzBitBtn4->setText(QStringLiteral("Düzelt"));
    // Moving the balcony table ends only the balcony edit mode: CariDuzelt stays true and the
    // balcony button gets its add caption back.
    dm->T_Balkon->first();
    QVERIFY(w->CariDuzelt);
    QVERIFY(!w->BalkonDuzelt);
    QCOMPARE(w->FormBalkonEkle->RzBitBtn4->text(), QStringLiteral("Balkon Ekle"));
    // Moving the customer table to its last row ends the customer edit mode as well.
    dm->T_Cari->last();
    QVERIFY(!w->CariDuzelt);
    QCOMPARE(w->FormCariEkle->RzBitBtn1->text(), QStringLiteral("Cari Ekle"));
}

// Customer 2 owns balconies 1 and 2 and customer 1 owns balcony 3; deleting customer 2 from the
// grid takes its two balconies with it, so CARI goes from 3 to 2 rows and BALKON from 3 to 1.
void TestPages::deletingFromTheShownGrid() {
    TempDb t(true);
    MessageAnswers answers;
    auto p = startProgram();
    TFormMain *w = p->mainWindow.get();
    auto *dm = p->dm.get();
    for (const char *sql : {"INSERT INTO CARI (ID, UNVAN) VALUES (1, 'A')",
                            "INSERT INTO CARI (ID, UNVAN) VALUES (2, 'B')",
                            "INSERT INTO CARI (ID, UNVAN) VALUES (3, 'C')",
                            "INSERT INTO BALKON (ID, CARIID) VALUES (1, 2)",
                            "INSERT INTO BALKON (ID, CARIID) VALUES (2, 2)",
                            "INSERT INTO BALKON (ID, CARIID) VALUES (3, 1)"})
        QVERIFY(dm->ExecQuery(QString::fromLatin1(sql)));
    dm->T_Cari->open();
    w->show();
    auto *grid = child<QTableView>(w, "cxGrid1");
    // Choosing row 1 of the grid makes customer 2 current in T_Cari, as the next check confirms.
    grid->setCurrentIndex(grid->model()->index(1, 0)); // card 2, the middle row
    QCOMPARE(dm->T_Cari->asInt(QStringLiteral("ID")), 2);
    // The queued true answers the delete confirmation; a count of 1 shows only that one box was
    // asked.
    answers.queue(true);
    child<QAction>(w, "Sil1")->trigger();
    QCOMPARE(answers.count(), 1);
    QCOMPARE(committed(t.path(), "SELECT COUNT(*) FROM CARI WHERE ID = 2"), QStringLiteral("0"));
    QCOMPARE(committed(t.path(), "SELECT COUNT(*) FROM BALKON"), QStringLiteral("1"));
    QCOMPARE(committed(t.path(), "SELECT COUNT(*) FROM CARI"), QStringLiteral("2"));
    // The grid and the table agree on the current card, and its balcony is listed.
    const int id = dm->T_Cari->asInt(QStringLiteral("ID"));
    // recNo counts from 1 and the grid row from 0, hence the +1.
    QCOMPARE(grid->currentIndex().row() + 1, dm->T_Cari->recNo());
    // Customer 1 still owns balcony 3, so cxGrid2 lists one row for it and none for customer 3.
    QCOMPARE(child<QTableView>(w, "cxGrid2")->model()->rowCount(), id == 1 ? 1 : 0);
}

// QTEST_MAIN builds the application object and runs the six private slots in the order they are
// declared.
QTEST_MAIN(TestPages)
#include "tst_pages.moc"
