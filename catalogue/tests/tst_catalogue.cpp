// The series dialog, the definitions dialog and the settings page through their real controls.
#include "catalogue/Ayarlar.h"
#include "catalogue/FieldBinder.h"
#include "catalogue/SeriTanim.h"
#include "catalogue/Tanimlar.h"
#include "store/DMod.h"
#include "store/Schema.h"
#include "tests/support/MessageAnswers.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace vc;
using namespace vc::test;

namespace {

// TempDb(true) gives the demo catalogue every slot here relies on: series 1 and 2 with four covers
// each, and cover IDs up to 8. The series dialog is created over it and shown.
struct Fixture {
    Fixture() : db(true) {
        dm = std::make_unique<store::TDM>(db.path());
        dialog = std::make_unique<catalogue::TFormSeriTanim>();
        dialog->show();
    }
    // The dialog is destroyed first and then the data module; the message answers and the database
    // file outlive both.
    ~Fixture() {
        dialog.reset();
        dm.reset();
    }
    // find only warns when a control is missing and returns null. Callers dereference the result,
    // so a renamed control crashes right after the warning that names it.
    template <class T> T *find(const QString &name) {
        T *w = dialog->findChild<T *>(name);
        if (!w)
            qWarning("missing control %s", qPrintable(name));
        return w;
    }
    void click(const QString &name) { find<QPushButton>(name)->click(); }
    void type(const QString &box, const QString &text) {
        auto *e = find<QLineEdit>(box);
        e->selectAll();
        e->insert(text); // an edit as typing makes it (also for letters keyClicks cannot send)
    }
    // ExecSQL runs through the fixture's own TDM, so it sees posted but uncommitted rows, unlike
    // committed().
    QString sql(const QString &query) { return dm->ExecSQL(query); }

    TempDb db;
    MessageAnswers answers;
    std::unique_ptr<store::TDM> dm;
    std::unique_ptr<catalogue::TFormSeriTanim> dialog;
};

} // namespace

class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    void captions();
    void checkBoxesStoreOneAndZero_data();
    void checkBoxesStoreOneAndZero();
    void sealDropDown();
    void newSeriesAndCover();
    void badNumberKeepsEditing_data();
    void badNumberKeepsEditing();
    void deletingSeriesTakesItsCovers_data();
    void deletingSeriesTakesItsCovers();
    void closingCommits();
    void settingsPage_data();
    void settingsPage();
    void leavingABoxIsReadAtOnce();
    void definitionsReadAtOnce_data();
    void definitionsReadAtOnce();
};

void TestCatalogue::captions() {
    Fixture f;
    QCOMPARE(f.dialog->windowTitle(), QStringLiteral("Seri Tanımları"));
    QStringList texts;
    // Labels and check box captions are gathered together, and each expected caption must match
    // exactly. "Tek Kanat Kol Cam Payı " includes its trailing space.
    for (auto *l : f.dialog->findChildren<QLabel *>())
        texts << l->text();
    for (auto *c : f.dialog->findChildren<QCheckBox *>())
        texts << c->text();
    for (const char *caption : {"Başlık",
                                "Açıklama",
                                "Sıra No",
                                "Balkon",
                                "Cam Boşluk",
                                "Kasa Payı",
                                "Kol Cam Payı",
                                "Tek Kanat Kol Cam Payı ",
                                "Yan Kasa Payı",
                                "U Yan Kasa Payı",
                                "Fitil Payı",
                                "Ortadan Açılır Payı",
                                "Her Camdan Düş",
                                "Kol Cam Payı Tüm Camlardan Düş",
                                "Cam Tipi",
                                "Horoz Kulp Payı",
                                "Martı Kulp Payı",
                                "Şıkşık Kulp Payı",
                                "Orta",
                                "Kenar",
                                "Fitil Hesaplama Şekli",
                                "Kapak Tipi",
                                "Başlangıç / Bitiş Açısı",
                                "Sol Kapak Et Kalınlığı",
                                "Sağ Kapak Et Kalınlığı",
                                "Sol Kapak İç Ölçü",
                                "Sağ Kapak İç Ölçü",
                                "Sol Kapak Kısa Adı",
                                "Sağ Kapak Kısa Adı"})
        QVERIFY2(texts.contains(QString::fromUtf8(caption)), caption);
    auto *seri = f.find<QTableView>(QStringLiteral("cxGrid1"));
    QCOMPARE(seri->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Açıklama"));
    // The demo catalogue has two series; the covers grid shows the four covers of the first one.
    QCOMPARE(seri->model()->rowCount(), 2);
    auto *kapak = f.find<QTableView>(QStringLiteral("cxGrid2"));
    QCOMPARE(kapak->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("Kapak Tipi"));
    QCOMPARE(kapak->model()->rowCount(), 4);
    // Bound controls show the current series; choosing another row shows its covers.
    QCOMPARE(f.find<QLineEdit>(QStringLiteral("Seri_HOROZKULP"))->text(), QString());
    // Row 1 is series 2, whose bound values (30, 15 and two glass types) differ from the empty
    // ones of series 1.
    seri->setCurrentIndex(seri->model()->index(1, 0));
    QCOMPARE(f.find<QLineEdit>(QStringLiteral("Seri_HOROZKULP"))->text(), QStringLiteral("30"));
    QCOMPARE(f.find<QLineEdit>(QStringLiteral("Seri_HOROZKULPKENAR"))->text(),
             QStringLiteral("15"));
    QCOMPARE(f.find<QPlainTextEdit>(QStringLiteral("Seri_CAMTIPI"))->toPlainText(),
             QStringLiteral("8 MM TEMPER\n8 MM FÜME TEMPER"));
    QCOMPARE(f.find<QPlainTextEdit>(QStringLiteral("Seri_CAMTIPI"))->lineWrapMode(),
             QPlainTextEdit::NoWrap);
    // Choosing series 2 also reloaded the covers grid; its second cover has an inner measure of
    // 15.5.
    QCOMPARE(kapak->model()->index(0, 0).data().toString(), QStringLiteral("Duvar Bitişi"));
    QCOMPARE(f.find<QLineEdit>(QStringLiteral("Kapak_SOLKAPAKICOLCU"))->text(),
             QStringLiteral("0"));
    kapak->setCurrentIndex(kapak->model()->index(1, 0));
    QCOMPARE(f.find<QLineEdit>(QStringLiteral("Kapak_SOLKAPAKICOLCU"))->text(),
             QStringLiteral("15.5"));
    // The whole walk through the dialog raises no message box.
    QCOMPARE(f.answers.count(), 0);
}

void TestCatalogue::checkBoxesStoreOneAndZero_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("Balkon") << "BALKON";
    QTest::newRow("Kol Cam Payı Tüm Camlardan Düş") << "KOLTUMDENDUS";
}

void TestCatalogue::checkBoxesStoreOneAndZero() {
    QFETCH(QString, field);
    Fixture f;
    // Series 2 of the demo catalogue: an empty value shows as cleared.
    QVERIFY(f.dm->ExecQuery("UPDATE SERI SET " + field + " = NULL WHERE ID = 2"));
    f.dm->T_Seri->refresh();
    auto *grid = f.find<QTableView>(QStringLiteral("cxGrid1"));
    grid->setCurrentIndex(grid->model()->index(1, 0));
    auto *box = f.find<QCheckBox>("Seri_" + field);
    QVERIFY(!box->isChecked());
    box->click();
    f.click(QStringLiteral("SeriKaydet"));
    QCOMPARE(f.sql("SELECT " + field + " FROM SERI WHERE ID = 2"), QStringLiteral("1"));
    box->click();
    f.click(QStringLiteral("SeriKaydet"));
    QCOMPARE(f.sql("SELECT " + field + " FROM SERI WHERE ID = 2"), QStringLiteral("0"));
    QCOMPARE(f.answers.count(), 0);
}

void TestCatalogue::sealDropDown() {
    Fixture f;
    auto *combo = f.find<QComboBox>(QStringLiteral("Seri_FITILHESAPTIPI"));
    // Display order and stored values differ. Entry 2, "Terasol Isıcam Sistem", stores 5, and
    // entry 3 stores 3.
    const QStringList texts{"Contalı Isıcam Sistem", "Terasol 8MM Sistem",
                            "Terasol Isıcam Sistem", "Lindar Sürme Sistem",
                            "Pervo Sürme Sistem",    "Eşikli/Eşiksiz Sürme Sistem"};
    const QStringList values{"1", "2", "5", "3", "4", "6"};
    QCOMPARE(combo->count(), 6);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(combo->itemText(i), texts[i]);
        QCOMPARE(combo->itemData(i).toString(), values[i]);
    }
    QCOMPARE(combo->currentText(), QStringLiteral("Terasol 8MM Sistem")); // series 1 stores 2
    combo->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, so the signal a user's pick sends is raised by
    // hand.
    emit combo->activated(2);
    f.click(QStringLiteral("SeriKaydet"));
    QCOMPARE(f.sql("SELECT FITILHESAPTIPI FROM SERI WHERE ID = 1"), QStringLiteral("5"));
    // A value no entry offers shows no entry.
    QVERIFY(f.dm->ExecQuery("UPDATE SERI SET FITILHESAPTIPI = 7 WHERE ID = 1"));
    f.dm->T_Seri->refresh();
    QCOMPARE(combo->currentIndex(), -1);
}

void TestCatalogue::newSeriesAndCover() {
    Fixture f;
    f.click(QStringLiteral("SeriEkle"));
    // The new series takes ID 3, after demo series 1 and 2. Its bound controls start empty,
    // unchecked and with no seal type chosen.
    QCOMPARE(f.dm->T_Seri->asString(QStringLiteral("ID")), QStringLiteral("3"));
    for (const char *box : {"Seri_ACIKLAMA", "Seri_BASLIK", "Seri_CAMBOSLUK", "Seri_HOROZKULP"})
        QVERIFY2(f.find<QLineEdit>(QLatin1String(box))->text().isEmpty(), box);
    QVERIFY(!f.find<QCheckBox>(QStringLiteral("Seri_BALKON"))->isChecked());
    QCOMPARE(f.find<QComboBox>(QStringLiteral("Seri_FITILHESAPTIPI"))->currentIndex(), -1);
    f.type(QStringLiteral("Seri_ACIKLAMA"), QStringLiteral("Yeni Seri"));
    f.type(QStringLiteral("Seri_SIRANO"), QStringLiteral("3"));
    f.type(QStringLiteral("Seri_CAMBOSLUK"), QStringLiteral("18"));
    f.click(QStringLiteral("SeriKaydet"));
    // Fields that were not typed are stored as NULL, not as 0 or an empty string.
    QCOMPARE(f.sql("SELECT COUNT(*) FROM SERI WHERE ID = 3 AND ACIKLAMA = 'Yeni Seri' AND "
                   "CAMBOSLUK = 18 AND BALKON IS NULL AND CAMTIPI IS NULL"),
             QStringLiteral("1"));
    QCOMPARE(f.find<QTableView>(QStringLiteral("cxGrid2"))->model()->rowCount(), 0);
    f.click(QStringLiteral("KapakEkle"));
    f.type(QStringLiteral("Kapak_KAPAKTIPI"), QStringLiteral("Köşe"));
    f.type(QStringLiteral("Kapak_BITISACI"), QStringLiteral("90"));
    f.type(QStringLiteral("Kapak_SOLKAPAKETKALINLIGI"), QStringLiteral("12.25"));
    f.click(QStringLiteral("KapakKaydet"));
    QCOMPARE(f.answers.count(), 0);
    // The new cover takes ID 9, after the demo's eight, and is tied to the current series 3.
    // BASLANGICACI was not typed, so it stays NULL.
    QCOMPARE(f.sql("SELECT COUNT(*) FROM KAPAK WHERE ID = 9 AND SERIID = 3 AND "
                   "KAPAKTIPI = 'Köşe' AND BITISACI = 90 AND SOLKAPAKETKALINLIGI = 12.25 AND "
                   "BASLANGICACI IS NULL"),
             QStringLiteral("1"));
    QCOMPARE(f.find<QTableView>(QStringLiteral("cxGrid2"))->model()->rowCount(), 1);
}

void TestCatalogue::badNumberKeepsEditing_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("query");
    // Rows: letters in a number field, 1.5 in a whole-number field, 40000 above the SMALLINT limit
    // of 32767, and a letter in a cover angle.
    QTest::newRow("series allowance") << "Seri_CAMBOSLUK"
                                      << "abc"
                                      << "SELECT CAMBOSLUK FROM SERI WHERE ID = 1";
    QTest::newRow("series order not whole") << "Seri_SIRANO"
                                            << "1.5"
                                            << "SELECT SIRANO FROM SERI WHERE ID = 1";
    QTest::newRow("smallint out of range") << "Seri_KASAPAYI"
                                           << "40000"
                                           << "SELECT KASAPAYI FROM SERI WHERE ID = 1";
    QTest::newRow("cover angle") << "Kapak_BASLANGICACI"
                                 << "x"
                                 << "SELECT BASLANGICACI FROM KAPAK WHERE ID = 1";
}

void TestCatalogue::badNumberKeepsEditing() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, query);
    Fixture f;
    const QString before = f.sql(query);
    // The box name's prefix chooses both the table object to check and the Kaydet/Iptal button
    // names, for example SeriKaydet.
    const QString table = box.startsWith("Seri") ? "Seri" : "Kapak";
    store::Table *t = table == "Seri" ? f.dm->T_Seri : f.dm->T_Kapak;
    f.type(box, text);
    QVERIFY(t->isEditing());
    f.click(table + "Kaydet");
    // Saving shows exactly one error message. The row stays in editing, the typed text is kept and
    // the database keeps its old value.
    QCOMPARE(f.answers.count(), 1);
    QCOMPARE(f.answers.kinds.front(), MessageKind::Error);
    QVERIFY(t->isEditing());
    QCOMPARE(f.find<QLineEdit>(box)->text(), text); // kept for correction
    QCOMPARE(f.sql(query), before);
    // Closing the dialog with the bad text keeps it open; cancelling restores the value.
    f.click(QStringLiteral("RzBitBtn1"));
    QVERIFY(f.dialog->isVisible());
    f.click(table + "Iptal");
    QVERIFY(!t->isEditing());
    QCOMPARE(f.find<QLineEdit>(box)->text(), before);
}

void TestCatalogue::deletingSeriesTakesItsCovers_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void TestCatalogue::deletingSeriesTakesItsCovers() {
    QFETCH(bool, yes);
    Fixture f;
    // These rows name 2, the series about to be deleted, in BALKONID and BALKONSISTEMI. The checks
    // below show that deleting the series leaves both values untouched.
    QVERIFY(f.dm->ExecQuery("INSERT INTO CARI (ID) VALUES (1)"));
    QVERIFY(f.dm->ExecQuery("INSERT INTO BALKON (ID, CARIID, BALKONID) VALUES (1, 1, 2)"));
    QVERIFY(f.dm->ExecQuery("INSERT INTO CEPHE (ID, BALKONID, BALKONSISTEMI) VALUES (1, 1, 2)"));
    auto *grid = f.find<QTableView>(QStringLiteral("cxGrid1"));
    grid->setCurrentIndex(grid->model()->index(1, 0));
    QCOMPARE(f.dm->T_Seri->asInt(QStringLiteral("ID")), 2);
    // The queued Yes or No answers the one warning SeriSil asks. Yes removes series 2 and its four
    // covers, and series 1 keeps its covers. No changes nothing.
    f.answers.queue(yes);
    f.click(QStringLiteral("SeriSil"));
    QCOMPARE(f.answers.count(), 1);
    QCOMPARE(f.answers.kinds.front(), MessageKind::YesNoWarning);
    QCOMPARE(f.sql("SELECT COUNT(*) FROM SERI"), yes ? "1" : "2");
    QCOMPARE(f.sql("SELECT COUNT(*) FROM KAPAK WHERE SERIID = 2"), yes ? "0" : "4");
    QCOMPARE(f.sql("SELECT COUNT(*) FROM KAPAK WHERE SERIID = 1"), "4");
    QCOMPARE(f.sql("SELECT BALKONID FROM BALKON WHERE ID = 1"), "2");
    QCOMPARE(f.sql("SELECT BALKONSISTEMI FROM CEPHE WHERE ID = 1"), "2");
    if (yes) {
        // The next series takes a new key, not the freed one the balcony above still names,
        // and starts without covers.
        f.click(QStringLiteral("SeriEkle"));
        f.type(QStringLiteral("Seri_ACIKLAMA"), QStringLiteral("Sonraki"));
        f.click(QStringLiteral("SeriKaydet"));
        QCOMPARE(f.dm->T_Seri->asInt(QStringLiteral("ID")), 3);
        QCOMPARE(f.find<QTableView>(QStringLiteral("cxGrid2"))->model()->rowCount(), 0);
        QCOMPARE(grid->model()->rowCount(), 2);
    }
    QCOMPARE(f.answers.count(), 1);
}

void TestCatalogue::closingCommits() {
    Fixture f;
    f.type(QStringLiteral("Seri_ACIKLAMA"), QStringLiteral("Değişen Ad"));
    f.click(QStringLiteral("SeriKaydet"));
    const QString query = "SELECT ACIKLAMA FROM SERI WHERE ID = 1";
    // Kaydet only posts, so the committed text is still the demo name; closing with RzBitBtn1 then
    // commits it.
    QCOMPARE(committed(f.db.path(), query), QStringLiteral("Verdal Katlanır 8 mm"));
    f.click(QStringLiteral("RzBitBtn1"));
    QVERIFY(!f.dialog->isVisible());
    QCOMPARE(committed(f.db.path(), query), QStringLiteral("Değişen Ad"));
    // A text longer than its column is refused with a message; the row stays in editing.
    auto *memo = f.find<QPlainTextEdit>(QStringLiteral("Seri_CAMTIPI"));
    // 1001 characters is one more than the column takes, and the message names the 1000 limit.
    memo->setPlainText(QString(1001, u'x'));
    f.click(QStringLiteral("SeriKaydet"));
    QCOMPARE(f.answers.count(), 1);
    QVERIFY(f.answers.last().contains(QStringLiteral("1000")));
    QVERIFY(f.dm->T_Seri->isEditing());
}

void TestCatalogue::settingsPage_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("messages");
    // Rows: a whole number is stored as typed, an empty box is stored empty, and words bring one
    // message and leave the value at 12 with the row still in editing.
    QTest::newRow("whole number") << "9"
                                  << "9" << 0;
    QTest::newRow("empty") << ""
                           << "" << 0;
    QTest::newRow("not a number") << "on iki"
                                  << "12" << 1;
}

void TestCatalogue::settingsPage() {
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QFETCH(int, messages);
    TempDb db(true);
    MessageAnswers answers;
    store::TDM dm(db.path());
    QWidget page;
    auto *gun = new QLineEdit(&page);
    auto *kanat = new QLineEdit(&page);
    catalogue::SettingsPage settings(gun, kanat, &page);
    QCOMPARE(gun->text(), QStringLiteral("12"));
    QCOMPARE(kanat->text(), QStringLiteral("700"));
    // "Sakla" without a change does nothing.
    QVERIFY(settings.RzBitBtn9Click());
    QVERIFY(!dm.T_Ayar->isEditing());
    gun->selectAll();
    QTest::keyClicks(gun, text);
    // keyClicks sends nothing for an empty text, so Delete removes the selected old value instead.
    if (text.isEmpty())
        QTest::keyClick(gun, Qt::Key_Delete);
    QCOMPARE(settings.RzBitBtn9Click(), messages == 0);
    QCOMPARE(answers.count(), messages);
    QCOMPARE(dm.T_Ayar->isEditing(), messages > 0);
    QCOMPARE(dm.ExecSQL("SELECT TESLIMGUNSURE FROM AYAR"), stored);
    // Posted, not committed.
    QCOMPARE(committed(db.path(), "SELECT TESLIMGUNSURE FROM AYAR"), QStringLiteral("12"));
}

void TestCatalogue::leavingABoxIsReadAtOnce() {
    TempDb db(true);
    MessageAnswers answers;
    store::TDM dm(db.path());
    QWidget page;
    auto *gun = new QLineEdit(&page);
    auto *kanat = new QLineEdit(&page);
    kanat->move(0, 40);
    catalogue::SettingsPage settings(gun, kanat, &page);
    page.show();
    // The page must be the active window before focus changes deliver the focus-out events this
    // slot depends on.
    QApplication::setActiveWindow(&page);
    QVERIFY(QTest::qWaitForWindowActive(&page));
    gun->setFocus();
    gun->selectAll();
    QTest::keyClicks(gun, QStringLiteral("5"));
    // Typing alone does not reach the row; the value is written only when focus leaves the box.
    QCOMPARE(dm.T_Ayar->asString(QStringLiteral("TESLIMGUNSURE")), QStringLiteral("12"));
    kanat->setFocus(); // leaving the box writes it into the row being edited
    QCOMPARE(dm.T_Ayar->asString(QStringLiteral("TESLIMGUNSURE")), QStringLiteral("5"));
    QVERIFY(dm.T_Ayar->isEditing());
    // The written value is held in the row being edited and has not been posted to the database.
    QCOMPARE(dm.ExecSQL("SELECT TESLIMGUNSURE FROM AYAR"), QStringLiteral("12"));
    // A text that is not a number is refused when leaving; the value stays.
    kanat->selectAll();
    // Leaving a box that holds "x7" brings one message and keeps the earlier 700.
    QTest::keyClicks(kanat, QStringLiteral("x7"));
    gun->setFocus();
    QCOMPARE(answers.count(), 1);
    QCOMPARE(dm.T_Ayar->asString(QStringLiteral("KANATUZUNLUK")), QStringLiteral("700"));
}

void TestCatalogue::definitionsReadAtOnce_data() {
    QTest::addColumn<bool>("sakla");
    QTest::newRow("closed without Sakla") << false;
    QTest::newRow("stored with Sakla") << true;
}

void TestCatalogue::definitionsReadAtOnce() {
    QFETCH(bool, sakla);
    TempDb db(true);
    MessageAnswers answers;
    // The stored definitions use CRLF line ends; the memo shows them with plain newlines and
    // writes them back with CRLF.
    const QString old = QStringLiteral("ELOKSAL\r\nBEYAZ\r\nSİYAH\r\nBRONZ");
    {
        store::TDM dm(db.path());
        QWidget page;
        catalogue::SettingsPage settings(new QLineEdit(&page), new QLineEdit(&page), &page);
        catalogue::TFormTanimlar tanimlar;
        QCOMPARE(tanimlar.windowTitle(), QStringLiteral("Tanımlar"));
        tanimlar.show();
        auto *memo = tanimlar.findChild<QPlainTextEdit *>(QStringLiteral("Memo_SISTEM"));
        QCOMPARE(memo->toPlainText(), QStringLiteral("ELOKSAL\nBEYAZ\nSİYAH\nBRONZ"));
        memo->setPlainText(QStringLiteral("GRİ\nANTRASİT"));
        // Closing the definitions dialog with RzBitBtn9 writes the memo into the settings row at
        // once, while AYAR in the database still has the old text.
        tanimlar.findChild<QPushButton *>(QStringLiteral("RzBitBtn9"))->click();
        QVERIFY(!tanimlar.isVisible());
        // Read at once by the running program, not yet stored.
        QCOMPARE(dm.T_Ayar->asString(QStringLiteral("SISTEM")), QStringLiteral("GRİ\r\nANTRASİT"));
        QCOMPARE(dm.ExecSQL("SELECT SISTEM FROM AYAR"), old);
        if (sakla)
            QVERIFY(settings.RzBitBtn9Click());
    }
    // A fresh data module on the same file shows the new text only when Sakla was pressed. Without
    // it the old CRLF text comes back.
    store::TDM again(db.path());
    QCOMPARE(again.T_Ayar->asString(QStringLiteral("SISTEM")),
             sakla ? QStringLiteral("GRİ\r\nANTRASİT") : old);
    QCOMPARE(answers.count(), 0);
}

QTEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
