// Start-up and the main window: pages, navigation, controls, failure handling.
#include "app/Main.h"
#include "app/Startup.h"
#include "store/DMod.h"
#include "tests/support/MessageAnswers.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace vc;
using namespace vc::design;
using namespace vc::drawing;
using namespace vc::app;
using vc::test::MessageAnswers;
using vc::test::TempDb;

// Drives start-up and the main window through startProgram, with each test given its own TempDb
// and, where used, a MessageAnswers that records every message the program shows and supplies
// queued answers to its questions. The tests cover a normal start (first page, title, customer
// grid, a settings field), a database file that is absent or not a database, page changes by
// button, the named controls with their captions, the tool buttons that set SabitX, the system
// tabs, and the edit mode that ends when the current facade row moves. Controls are looked up by
// object name, so renaming a widget breaks these lookups.
class TestMain : public QObject {
    Q_OBJECT
private slots:
    void startsOnCustomerPageWithData();
    void missingDatabaseAsksToCreate_data();
    void missingDatabaseAsksToCreate();
    void unreadableDatabaseStillStarts();
    void navigation();
    void controlsAndCaptions_data();
    void controlsAndCaptions();
    void toolButtonsSetSabitX();
    void systemTabs();
    void facadeMoveEndsEditMode();
};

void TestMain::startsOnCustomerPageWithData() {
    TempDb t(true);
    QVERIFY2(t.ok(), qPrintable(t.error()));
    MessageAnswers answers;
    auto p = startProgram();
    QVERIFY(p->dm->IsOpen());
    // A database that opens normally shows no message at all.
    QCOMPARE(answers.count(), 0);
    QCOMPARE(p->mainWindow->windowTitle(), QStringLiteral("Verdal Cam Balkon Hesaplama - "));
    // The doubled apostrophe is SQL quoting; the grid cell compared below holds a single one.
    QVERIFY(p->dm->ExecQuery(
        QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'Ali''nin Evi')")));
    // The row is inserted behind the table's back, so the refresh is needed before the grid model
    // can see it.
    p->dm->T_Cari->refresh();
    p->mainWindow->show();
    QCOMPARE(p->mainWindow->CurrentPage(), 0);
    auto *grid = p->mainWindow->findChild<QTableView *>(QStringLiteral("cxGrid1"));
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Ünvan"));
    QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("Ali'nin Evi"));
    // The settings page shows the stored numbers.
    QCOMPARE(p->mainWindow->findChild<QLineEdit *>(QStringLiteral("cxDBTextEdit1"))->text(),
             QStringLiteral("12"));
}

void TestMain::missingDatabaseAsksToCreate_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes creates it") << true;
    QTest::newRow("No starts without data") << false;
}

// Runs once per row of the data function, with the answer to the create question taken from the
// "yes" column.
void TestMain::missingDatabaseAsksToCreate() {
    QFETCH(bool, yes);
    // These arguments leave no file at t.path(), which the No row confirms by finding the file
    // still absent afterwards.
    TempDb t(false, false);
    MessageAnswers answers;
    // The answer is queued before startProgram because the question is asked during start-up.
    answers.queue(yes);
    auto p = startProgram();
    QVERIFY(answers.count() >= 1);
    // The question shows the path with native separators, so the comparison converts it the same
    // way.
    QVERIFY2(answers.texts.first().contains(QDir::toNativeSeparators(t.path())),
             qPrintable(answers.texts.first()));
    QCOMPARE(p->dm->IsOpen(), yes);
    QCOMPARE(QFileInfo::exists(t.path()), yes);
    if (yes) {
        QCOMPARE(answers.count(), 1);
        // A freshly created database holds a CONTALI setting of six CRLF-separated lines.
        QCOMPARE(
            p->dm->T_Ayar->asString(QStringLiteral("CONTALI")).split(QStringLiteral("\r\n")).size(),
            6);
    } else {
        QCOMPARE(answers.count(), 2); // the question, then the client's error
        QCOMPARE(answers.kinds.back(), MessageKind::Error);
    }
    QVERIFY(p->mainWindow);
}

void TestMain::unreadableDatabaseStillStarts() {
    TempDb t(false, false);
    {
        // 70000 'z' bytes make a file that exists but is not a database, so start-up takes the
        // failure path rather than the missing-file question.
        QFile f(t.path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(70000, 'z'));
    }
    MessageAnswers answers;
    auto p = startProgram();
    // Exactly one error and no create question; the window still opens on page 0 with both grids
    // empty.
    QCOMPARE(answers.count(), 1);
    QCOMPARE(answers.kinds.front(), MessageKind::Error);
    QVERIFY2(answers.last().contains(QStringLiteral("veritabanı dosyası değil")),
             qPrintable(answers.last()));
    p->mainWindow->show();
    QCOMPARE(p->mainWindow->CurrentPage(), 0);
    QCOMPARE(p->mainWindow->findChild<QTableView *>(QStringLiteral("cxGrid1"))->model()->rowCount(),
             0);
    QCOMPARE(p->mainWindow->findChild<QTableView *>(QStringLiteral("cxGrid2"))->model()->rowCount(),
             0);
}

void TestMain::navigation() {
    TempDb t;
    auto p = startProgram();
    TFormMain *w = p->mainWindow.get();
    w->show();
    // The enabled check comes before the click, so a disabled button fails here with its name
    // instead of silently leaving the page unchanged.
    auto click = [w](const char *name) {
        auto *b = w->findChild<QPushButton *>(QLatin1String(name));
        QVERIFY2(b, name);
        QVERIFY2(b->isEnabled(), name);
        b->click();
    };
    // "Ayarlar" leads to page 2 and "Kapat" back to page 0.
    click("RzBitBtn1");
    QCOMPARE(w->CurrentPage(), 2);
    click("RzBitBtn5");
    QCOMPARE(w->CurrentPage(), 0);
    // Page 1 is shown directly, so the "Düzenle" and "Geri" buttons used next are reached without
    // opening a balcony.
    w->ShowPage(1);
    // "Düzenle" moves the left pages to 1 and RzBitBtn14 "Geri" back to 0; RzBitBtn2 "Geri" then
    // returns the main pages to 0.
    click("RzBitBtn13");
    QCOMPARE(w->CurrentLeftPage(), 1);
    click("RzBitBtn14");
    QCOMPARE(w->CurrentLeftPage(), 0);
    click("RzBitBtn2");
    QCOMPARE(w->CurrentPage(), 0);
}

void TestMain::controlsAndCaptions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    const char *rows[][2] = {
        {"RzBitBtn28", "Cari Ekle"},
        {"RzBitBtn30", "Balkon Ekle"},
        {"RzBitBtn6", "Seç"},
        {"RzBitBtn1", "Ayarlar"},
        {"RzBitBtn2", "Geri"},
        {"RzBitBtn7", "Cephe Ekle"},
        {"RzBitBtn8", "Temizle"},
        {"RzBitBtn20", "Cephe Sil"},
        {"RzBitBtn21", "Hepsini Temizle"},
        {"RzBitBtn3", "Sistem Ekle"},
        {"RzBitBtn13", "Düzenle"},
        {"RzBitBtn18", "PDF"},
        {"RzBitBtn4", "Siparişi Yazdır"},
        {"RzBitBtn10", "Cam Ölçüleri Yazdır"},
        {"RzBitBtn29", "Maaliyet Hesapla"},
        {"RzBitBtn37", "Üstten Görünüm"},
        {"RzBitBtn14", "Geri"},
        {"RzBitBtn16", "Delik Aç"},
        {"RzBitBtn15", "Yeniden Hesapla"},
        {"RzBitBtn9", "Sakla"},
        {"RzBitBtn11", "Seri Tanımları"},
        {"RzBitBtn12", "Genel Tanımlar"},
        {"RzBitBtn23", "Sipariş Raporu Tasarımı"},
        {"RzBitBtn24", "Cam Raporu Tasarımı"},
        {"RzBitBtn25", "Maliyet Raporu Tasarımı"},
        {"RzBitBtn27", "Güncelle"},
        {"RzBitBtn5", "Kapat"},
    };
    // Each row is named after the control's object name, so a failure names the button.
    for (auto &r : rows)
        QTest::newRow(r[0]) << QString::fromUtf8(r[0]) << QString::fromUtf8(r[1]);
}

void TestMain::controlsAndCaptions() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    TempDb t;
    auto p = startProgram();
    // Requiring exactly one match also catches two widgets sharing an object name.
    const auto found = p->mainWindow->findChildren<QPushButton *>(name);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first()->text(), caption);
    // These controls are checked only for existence, as any QWidget type.
    for (const char *other :
         {"cxTabControl1", "Image2", "Image3", "cxTextEdit10", "cxTextEdit12", "cxTextEdit13",
          "cxTextEdit9", "cxComboBox3", "cxComboBox4", "cxComboBox5", "cxTextEdit1", "cxGrid1",
          "cxGrid2", "RzPageControl2", "cxCheckBox1"})
        QVERIFY2(p->mainWindow->findChild<QWidget *>(QLatin1String(other)), other);
    // On a fresh start cxTextEdit9 shows "0", and Image3 and cxCheckBox1 start hidden.
    QCOMPARE(p->mainWindow->findChild<QLineEdit *>(QStringLiteral("cxTextEdit9"))->text(),
             QStringLiteral("0"));
    QVERIFY(p->mainWindow->findChild<QLabel *>(QStringLiteral("Image3"))->isHidden());
    QVERIFY(p->mainWindow->findChild<QCheckBox *>(QStringLiteral("cxCheckBox1"))->isHidden());
}

void TestMain::toolButtonsSetSabitX() {
    TempDb t;
    auto p = startProgram();
    TFormMain *w = p->mainWindow.get();
    QCOMPARE(w->SabitX, 0);
    const QPair<const char *, int> tools[] = {
        {"SolaKayar", 1}, {"SagaAcilir", 4}, {"Sabit", 9}, {"SiksikKulp", 13}, {"HorozKulp", 11}};
    // Each click sets SabitX to the number paired with that button, e.g. SiksikKulp gives 13, and
    // leaves that button checked.
    for (const auto &[name, tag] : tools) {
        auto *b = w->findChild<QToolButton *>(QLatin1String(name));
        QVERIFY(b);
        b->click();
        QCOMPARE(w->SabitX, tag);
        QVERIFY(b->isChecked());
    }
    // After the later buttons were clicked SolaKayar is no longer checked, so checking one tool
    // button releases the earlier one.
    QVERIFY(!w->findChild<QToolButton *>(QStringLiteral("SolaKayar"))->isChecked());
}

void TestMain::systemTabs() {
    TempDb t;
    auto p = startProgram();
    TFormMain *w = p->mainWindow.get();
    // Each tab is labelled "Sistem - n"; CurrentSistemNo follows the selected tab, so index 1
    // gives "3", and SistemNoList keeps the numbers in the order given.
    w->SetSistemTabs({QStringLiteral("1"), QStringLiteral("3")});
    QCOMPARE(w->cxTabControl1->count(), 2);
    QCOMPARE(w->cxTabControl1->tabText(1), QStringLiteral("Sistem - 3"));
    QCOMPARE(w->CurrentSistemNo(), QStringLiteral("1"));
    w->cxTabControl1->setCurrentIndex(1);
    QCOMPARE(w->CurrentSistemNo(), QStringLiteral("3"));
    QCOMPARE(w->SistemNoList, QStringList({QStringLiteral("1"), QStringLiteral("3")}));
}

void TestMain::facadeMoveEndsEditMode() {
    TempDb t;
    auto p = startProgram();
    TFormMain *w = p->mainWindow.get();
    auto *dm = p->dm.get();
    // Two facades are inserted so that next() on T_Cephe has a second row to move to.
    QVERIFY(dm->ExecQuery(QStringLiteral("INSERT INTO CARI (ID) VALUES (1)")));
    QVERIFY(dm->ExecQuery(QStringLiteral("INSERT INTO BALKON (ID, CARIID) VALUES (1, 1)")));
    QVERIFY(dm->ExecQuery(QStringLiteral("INSERT INTO CEPHE (ID, BALKONID) VALUES (1, 1)")));
    QVERIFY(dm->ExecQuery(QStringLiteral("INSERT INTO CEPHE (ID, BALKONID) VALUES (2, 1)")));
    dm->T_Cari->refresh();
    // Edit mode is entered by hand, flag and caption together, as the program would show it.
    w->SiparisDuzelt = true;
    auto *ekle = w->findChild<QPushButton *>(QStringLiteral("RzBitBtn7"));
    ekle->setText(QStringLiteral("Düzelt"));
    // Moving to another facade must clear SiparisDuzelt, restore "Cephe Ekle" and disable "Cephe
    // Sil".
    dm->T_Cephe->next();
    QVERIFY(!w->SiparisDuzelt);
    QCOMPARE(ekle->text(), QStringLiteral("Cephe Ekle"));
    QVERIFY(!w->findChild<QPushButton *>(QStringLiteral("RzBitBtn20"))->isEnabled());
}

QTEST_MAIN(TestMain)
#include "tst_main.moc"
