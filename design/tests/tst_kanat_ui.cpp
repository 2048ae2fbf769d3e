// "Kanat Düzelt" through its controls on a real database: what it shows, the presets of a
// double click, the width, arm and neighbour cases, the one-panel facade, the gasketed series,
// "Vazgeç", the vent hole buttons and a failed recalculation.
#include "design/ui/Kanat.h"
#include "store/DMod.h"
#include "tests/support/MessageAnswers.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace vc;
using namespace vc::design;
using vc::test::MessageAnswers;
using vc::test::TempDb;

namespace {

// A folding series (5) and a gasketed one (6); balcony 1 of series 5 with facade 1 (six panels,
// system 1) and facade 2 (one panel, system 2).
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

// A line list written with ';' ending every line.
QString L(const QString &s) {
    // For example, L("50;") gives "50\r\n" and L(";;35;20;;;") gives six lines, of which only the
    // third and fourth hold values.
    return QString(s).replace(u';', QStringLiteral("\r\n"));
}

} // namespace

// Each test drives a TFormKanat on a freshly seeded temporary database and then reads back what
// was stored under the path, apart from the dialog's own connection.
class TestKanatUi : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showFillsTheControls();
    void presets_data();
    void presets();
    void editorCases_data();
    void editorCases();
    void armBoxNotClickedKeepsAllowances();
    void gasketedSeriesHidesArmBox();
    void cancelWritesNothing();
    void ventHoleOpened();
    void refusedVentHoleKeepsDialogOpen();
    void ventHoleRemoved();
    void failedRecalculationIsShown();

private:
    // A dialog for panel `kanat` of facade `cephe`, as a double click creates it.
    std::unique_ptr<TFormKanat> dialog(int cephe, int kanat, int toplam, int tipi = 0);
    // Reads one column of a facade row through the file path, so it sees what was saved, not the
    // dialog's cursors.
    QString stored(int cephe, const QString &column) const;

    std::unique_ptr<TempDb> t;
    std::unique_ptr<store::TDM> dm;
};

// Seeds the same way as the store tests: refreshes the series and customer cursors, positions
// balcony 1 and series 5, and commits.
void TestKanatUi::init() {
    t = std::make_unique<TempDb>();
    QVERIFY2(t->ok(), qPrintable(t->error()));
    dm = std::make_unique<store::TDM>(t->path());
    for (const QString &sql : kSeed)
        QVERIFY2(dm->ExecQuery(sql), qPrintable(sql));
    dm->T_Seri->refresh();
    dm->T_Cari->refresh();
    QVERIFY(dm->T_Balkon->locate(QStringLiteral("ID"), 1));
    QVERIFY(dm->T_Seri->locate(QStringLiteral("ID"), 5));
    dm->IBTr.CommitRetaining();
}

// dm goes before t, so the connection closes before its temporary file is removed.
void TestKanatUi::cleanup() {
    dm.reset();
    t.reset();
}

// Every dialog starts with no hand-set width (KanatDegistir "0") and a stored width of 750.
// presetFromTipi runs before show, so the preset is in place when the controls are filled.
std::unique_ptr<TFormKanat> TestKanatUi::dialog(int cephe, int kanat, int toplam, int tipi) {
    auto f = std::make_unique<TFormKanat>(*dm);
    f->Cephe = cephe;
    f->Kanat = kanat;
    f->ToplamKanat = toplam;
    f->KanatDegistir = QStringLiteral("0");
    f->Uzunluk = 750;
    f->presetFromTipi(tipi);
    f->show();
    return f;
}

QString TestKanatUi::stored(int cephe, const QString &column) const {
    return vc::test::committed(
        t->path(), QStringLiteral("SELECT %1 FROM CEPHE WHERE ID = %2").arg(column).arg(cephe));
}

// Before any properties are set, the dialog offers three kinds with "Kayar" selected, "Sağa"
// checked, and the vent hole's default diameter 160 and top distance 300.
void TestKanatUi::showFillsTheControls() {
    TFormKanat f(*dm);
    QCOMPARE(f.windowTitle(), QStringLiteral("Kanat Düzelt"));
    QCOMPARE(f.cxComboBox3->count(), 3);
    QCOMPARE(f.cxComboBox3->itemText(1), QStringLiteral("Açılır"));
    QCOMPARE(f.cxComboBox3->currentText(), QStringLiteral("Kayar"));
    QVERIFY(f.RadioButton1->isChecked());
    QCOMPARE(f.RadioButton1->text(), QStringLiteral("Sağa"));
    QCOMPARE(f.RadioButton2->text(), QStringLiteral("Sola"));
    QCOMPARE(f.cxTextEdit2->text(), QStringLiteral("160"));
    QCOMPARE(f.cxTextEdit3->text(), QStringLiteral("300"));
    // findChild by object name checks that each control carries the name it is reached by.
    for (const char *name : {"cxCheckBox1", "cxCheckBox2", "cxTextEdit1", "cxComboBox3",
                             "RadioButton1", "RadioButton2", "cxTextEdit2", "cxTextEdit3"})
        QVERIFY2(f.findChild<QWidget *>(QLatin1String(name)), name);

    // show fills the controls from the properties: Kol ticks the arm box, KanatDegistir "1" ticks
    // the width box and enables the width field, and Uzunluk fills that field.
    f.Cephe = 1;
    f.Kanat = 2;
    f.ToplamKanat = 6;
    f.Kol = true;
    f.KanatDegistir = QStringLiteral("1");
    f.Uzunluk = 812;
    f.KanatKullanDegisti = true;
    f.show();
    QVERIFY(f.cxCheckBox1->isChecked());
    QVERIFY(f.cxCheckBox1->isVisible());
    QVERIFY(f.cxCheckBox2->isChecked());
    QCOMPARE(f.cxTextEdit1->text(), QStringLiteral("812"));
    QVERIFY(f.cxTextEdit1->isEnabled());
    // Ticking the box at show time is not the user's change.
    QVERIFY(!f.KanatKullanDegisti);

    // The width box follows "Kanat Ölçüsünü Değiştir"; the arm box marks the user's change.
    f.cxCheckBox2->click();
    // Unticking the width box disables the field, and ticking it again re-enables it. Neither
    // counts as an arm change.
    QVERIFY(!f.cxTextEdit1->isEnabled());
    f.cxCheckBox2->click();
    QVERIFY(f.cxTextEdit1->isEnabled());
    QVERIFY(!f.KanatKullanDegisti);
    // A real mouse click is used rather than click(), so the change arrives through mouse events.
    // Only that user action sets KanatKullanDegisti.
    QTest::mouseClick(f.cxCheckBox1, Qt::LeftButton, {}, QPoint(5, f.cxCheckBox1->height() / 2));
    QVERIFY(!f.cxCheckBox1->isChecked());
    QVERIFY(f.KanatKullanDegisti);

    // Showing the dialog again clears KanatKullanDegisti and rereads KanatDegistir, so "0" leaves
    // the width field disabled.
    f.hide();
    f.KanatDegistir = QStringLiteral("0");
    f.show();
    QVERIFY(!f.KanatKullanDegisti);
    QVERIFY(!f.cxTextEdit1->isEnabled());
}

// Each preset type sets the kind and the side. In these rows types 1 and 2 are sliding, 3 to 6
// opening and 9 fixed, and the odd ones open left ("Sola").
void TestKanatUi::presets_data() {
    QTest::addColumn<int>("tipi");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("sola");
    QTest::newRow("1") << 1 << "Kayar" << true;
    QTest::newRow("2") << 2 << "Kayar" << false;
    QTest::newRow("3") << 3 << "Açılır" << true;
    QTest::newRow("5") << 5 << "Açılır" << true;
    QTest::newRow("4") << 4 << "Açılır" << false;
    QTest::newRow("6") << 6 << "Açılır" << false;
    QTest::newRow("9") << 9 << "Sabit" << true;
    // Type 0 changes nothing, so the defaults from construction remain: sliding and "Sağa".
    QTest::newRow("0 keeps the opening choice") << 0 << "Kayar" << false;
}

void TestKanatUi::presets() {
    QFETCH(int, tipi);
    const auto f = dialog(1, 2, 6, tipi);
    QTEST(f->cxComboBox3->currentText(), "kind");
    QTEST(f->RadioButton2->isChecked(), "sola");
    // The two side buttons are exclusive, so exactly one is checked.
    QCOMPARE(f->RadioButton1->isChecked(), !f->RadioButton2->isChecked());
}

void TestKanatUi::editorCases_data() {
    QTest::addColumn<int>("cephe");
    QTest::addColumn<int>("kanat");
    QTest::addColumn<int>("toplam");
    QTest::addColumn<int>("tipi");
    QTest::addColumn<bool>("clickArm");
    // The expected columns hold each facade string as stored. The marker strings are as long as
    // the panel number, while the list columns have one line per panel.
    QTest::addColumn<QString>("width"); // typed after ticking the width box; null: not ticked
    QTest::addColumn<QString>("SABIT");
    QTest::addColumn<QString>("KOL");
    QTest::addColumn<QString>("KOLBOSLUK");
    QTest::addColumn<QString>("SABITCAM");
    QTest::addColumn<QString>("KANATDEGISTIR");

    // A null string marks the rows where the width box is left unticked. editorCases tells this
    // apart from an empty string by isNull.
    const QString none;
    // Opening left puts KOLBOSLUK (35) on panel 3 and KOLBOSLUK2 (20) on panel 4. Opening right
    // puts the 20 on panel 2 instead.
    QTest::newRow("arm, opening left: allowance to the panel on the right")
        << 1 << 3 << 6 << 3 << true << none << "003"
        << "001" << L(";;35;20;;;") << L(";;;;;;") << "000000";
    QTest::newRow("arm, opening right: allowance to the panel on the left")
        << 1 << 3 << 6 << 4 << true << none << "004"
        << "001" << L(";20;35;;;;") << L(";;;;;;") << "000000";
    // Panel 1 opening right has no panel to its left, so only its own 35 is stored.
    QTest::newRow("arm on panel 1 opening right: no neighbour")
        << 1 << 1 << 6 << 4 << true << none << "4"
        << "1" << L("35;;;;;;") << L(";;;;;;") << "000000";
    QTest::newRow("one-panel facade: KOLBOSLUKTEK") << 2 << 1 << 1 << 3 << true << none << "3"
                                                    << "1" << L("50;") << L(";") << "0";
    // The arm flag is stored for a sliding panel, but no allowance is.
    QTest::newRow("arm ticked on a sliding panel")
        << 1 << 2 << 6 << 1 << true << none << "01"
        << "01" << L(";;;;;;") << L(";;;;;;") << "000000";
    QTest::newRow("hand-set width") << 1 << 2 << 6 << 9 << false << "700"
                                    << "09"
                                    << "00" << L(";;;;;;") << L(";700;;;;;") << "010000";
    // "7a0" is stored as typed in SABITCAM and flags panel 3 as hand-set, yet no arm allowance is
    // written.
    QTest::newRow("width not a number: arm step skipped")
        << 1 << 3 << 6 << 3 << true << "7a0"
        << "003"
        << "001" << L(";;;;;;") << L(";;7a0;;;;") << "001000";
}

// Ticks the arm box and types the width as the row asks, presses "Kaydet" (RzBitBtn1), and expects
// the dialog to be accepted and hidden with no message shown.
void TestKanatUi::editorCases() {
    QFETCH(int, cephe);
    QFETCH(int, kanat);
    QFETCH(int, toplam);
    QFETCH(int, tipi);
    QFETCH(bool, clickArm);
    QFETCH(QString, width);
    // MessageAnswers counts the message boxes raised while it lives. Zero here means the save
    // reported nothing.
    MessageAnswers answers;
    const auto f = dialog(cephe, kanat, toplam, tipi);
    if (clickArm)
        f->cxCheckBox1->click();
    if (!width.isNull()) {
        f->cxCheckBox2->click();
        QVERIFY(f->cxTextEdit1->isEnabled());
        f->cxTextEdit1->setText(width);
    }
    f->RzBitBtn1->click();
    QCOMPARE(f->result(), int(QDialog::Accepted));
    QVERIFY(!f->isVisible());
    QCOMPARE(answers.count(), 0);
    QTEST(stored(cephe, QStringLiteral("SABIT")), "SABIT");
    QTEST(stored(cephe, QStringLiteral("KOL")), "KOL");
    QTEST(stored(cephe, QStringLiteral("KOLBOSLUK")), "KOLBOSLUK");
    QTEST(stored(cephe, QStringLiteral("SABITCAM")), "SABITCAM");
    QTEST(stored(cephe, QStringLiteral("KANATDEGISTIR")), "KANATDEGISTIR");
    // The facade was recalculated (one glass width per panel) and committed.
    QCOMPARE(stored(cephe, QStringLiteral("CAMUZUNLUK")).count(QStringLiteral("\r\n")), toplam);
}

// The stored allowances for panel 3 opening left stay as they are when only the side is changed.
// Because the arm box was not clicked, KOLBOSLUK is not recomputed for the new side. It is still
// read back padded to six lines.
void TestKanatUi::armBoxNotClickedKeepsAllowances() {
    QVERIFY(dm->ExecQuery(QStringLiteral("UPDATE CEPHE SET SABIT = '003', KOL = '001', "
                                         "KOLBOSLUK = '\r\n\r\n35\r\n20\r\n' WHERE ID = 1")));
    dm->IBTr.CommitRetaining();
    dm->T_Cephe->refresh();
    TFormKanat f(*dm);
    f.Cephe = 1;
    f.Kanat = 3;
    f.ToplamKanat = 6;
    f.Kol = true;
    f.KanatDegistir = QStringLiteral("0");
    f.presetFromTipi(3);
    f.show();
    f.RadioButton1->click(); // now opening to the right; the arm box is left alone
    f.RzBitBtn1->click();
    QCOMPARE(stored(1, QStringLiteral("SABIT")), QStringLiteral("004"));
    QCOMPARE(stored(1, QStringLiteral("KOL")), QStringLiteral("001"));
    QCOMPARE(stored(1, QStringLiteral("KOLBOSLUK")), L(";;35;20;;;"));
}

// On a facade of the gasketed series 6 the arm box is hidden, and saving keeps the facade's
// existing KOL and KOLBOSLUK values.
void TestKanatUi::gasketedSeriesHidesArmBox() {
    QVERIFY(
        dm->ExecQuery(QStringLiteral("UPDATE CEPHE SET BALKONSISTEMI = 6, KOL = '1', SABIT = '9', "
                                     "KOLBOSLUK = '97\r\n' WHERE ID = 2")));
    dm->IBTr.CommitRetaining();
    dm->T_Cephe->refresh();
    TFormKanat f(*dm);
    f.Cephe = 2;
    f.Kanat = 1;
    f.ToplamKanat = 1;
    f.Kol = true;
    f.presetFromTipi(9);
    f.show();
    QVERIFY(f.cxCheckBox1->isHidden());
    f.RzBitBtn1->click();
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QCOMPARE(stored(2, QStringLiteral("KOL")), QStringLiteral("1"));
    QCOMPARE(stored(2, QStringLiteral("KOLBOSLUK")), L("97;"));

    // The facade of the ordinary series offers the box.
    TFormKanat g(*dm);
    // Facade 1 is of series 5, and there the box is not hidden.
    g.Cephe = 1;
    g.Kanat = 1;
    g.ToplamKanat = 6;
    g.show();
    QVERIFY(!g.cxCheckBox1->isHidden());
}

// "Vazgeç" (RzBitBtn2) rejects the dialog after arm and width changes. Even after a commit, SABIT
// and SABITCAM stay empty and KOL keeps its seeded '0'.
void TestKanatUi::cancelWritesNothing() {
    const auto f = dialog(1, 3, 6, 3);
    f->cxCheckBox1->click();
    f->cxCheckBox2->click();
    f->cxTextEdit1->setText(QStringLiteral("700"));
    f->RzBitBtn2->click();
    QCOMPARE(f->result(), int(QDialog::Rejected));
    dm->IBTr.CommitRetaining();
    QCOMPARE(stored(1, QStringLiteral("SABIT")), QString());
    QCOMPARE(stored(1, QStringLiteral("SABITCAM")), QString());
    QCOMPARE(stored(1, QStringLiteral("KOL")), QStringLiteral("0"));
}

// RzBitBtn3 replaces panel 4's earlier hole with one built from the diameter field and the default
// top distance. It also saves the panel and recalculates, then accepts the dialog.
void TestKanatUi::ventHoleOpened() {
    QVERIFY(dm->ExecQuery(QStringLiteral("INSERT INTO MENFEZ (CEPHEID, KANATID, CAP, USTMESAFE, "
                                         "SOLMESAFE, MERKEZUZAKLIK, YON) VALUES (1, 4, 100, 200, "
                                         "50, 1000, 2)")));
    dm->IBTr.CommitRetaining();
    MessageAnswers answers;
    const auto f = dialog(1, 4, 6, 9);
    f->cxTextEdit2->setText(QStringLiteral("180"));
    f->RzBitBtn3->click();
    QCOMPARE(f->result(), int(QDialog::Accepted));
    QCOMPARE(answers.count(), 0);
    // LIST joins every hole row, so a single entry proves the old hole is gone. Left distance 0
    // and direction 1 are what menfezAc writes.
    QCOMPARE(vc::test::committed(t->path(), QStringLiteral("SELECT LIST(KANATID || ':' || CAP || "
                                                           "':' || USTMESAFE || ':' || SOLMESAFE "
                                                           "|| ':' || YON) FROM MENFEZ")),
             QStringLiteral("4:180:300:0:1"));
    // The panel itself is saved as "Kaydet" saves it.
    QCOMPARE(stored(1, QStringLiteral("SABIT")), QStringLiteral("0009"));
    QVERIFY(!stored(1, QStringLiteral("CAMUZUNLUK")).isEmpty());
}

// A non-numeric diameter raises one message naming the CAP column. The dialog stays open, and
// neither the hole nor the panel is stored.
void TestKanatUi::refusedVentHoleKeepsDialogOpen() {
    MessageAnswers answers;
    const auto f = dialog(1, 4, 6, 9);
    f->cxTextEdit2->setText(QStringLiteral("büyük"));
    f->RzBitBtn3->click();
    QCOMPARE(answers.count(), 1);
    QVERIFY2(answers.last().contains(QStringLiteral("CAP")), qPrintable(answers.last()));
    QVERIFY(f->isVisible());
    dm->IBTr.CommitRetaining();
    QCOMPARE(vc::test::committed(t->path(), QStringLiteral("SELECT COUNT(*) FROM MENFEZ")),
             QStringLiteral("0"));
    QCOMPARE(stored(1, QStringLiteral("SABIT")), QString());
}

// RzBitBtn4 removes the panel's hole. On a panel without a hole it only rejects the dialog. On a
// panel with a hole it deletes it, saves the panel and accepts.
void TestKanatUi::ventHoleRemoved() {
    QVERIFY(dm->ExecQuery(
        QStringLiteral("INSERT INTO MENFEZ (CEPHEID, KANATID, CAP) VALUES (1, 2, 100)")));
    dm->IBTr.CommitRetaining();
    {
        // No hole on the panel: the dialog closes and nothing is saved.
        const auto f = dialog(1, 3, 6, 9);
        f->RzBitBtn4->click();
        QVERIFY(!f->isVisible());
        QCOMPARE(f->result(), int(QDialog::Rejected));
        dm->IBTr.CommitRetaining();
        QCOMPARE(stored(1, QStringLiteral("SABIT")), QString());
    }
    const auto f = dialog(1, 2, 6, 9);
    f->RzBitBtn4->click();
    QVERIFY(!f->isVisible());
    QCOMPARE(f->result(), int(QDialog::Accepted));
    QCOMPARE(vc::test::committed(t->path(), QStringLiteral("SELECT COUNT(*) FROM MENFEZ")),
             QStringLiteral("0"));
    QCOMPARE(stored(1, QStringLiteral("SABIT")), QStringLiteral("09"));
}

// A typed width of 4700 makes the recalculation fail. The failure is shown as one "HATA: 0 - "
// message, but the panel is saved and the dialog is accepted.
void TestKanatUi::failedRecalculationIsShown() {
    MessageAnswers answers;
    const auto f = dialog(1, 2, 6, 2);
    f->cxCheckBox2->click();
    f->cxTextEdit1->setText(QStringLiteral("4700"));
    f->RzBitBtn1->click();
    QCOMPARE(answers.count(), 1);
    QVERIFY2(answers.last().startsWith(QStringLiteral("HATA: 0 - ")), qPrintable(answers.last()));
    // The panel is stored all the same and the dialog closes.
    QCOMPARE(f->result(), int(QDialog::Accepted));
    QCOMPARE(stored(1, QStringLiteral("SABITCAM")), L(";4700;;;;;"));
}

QTEST_MAIN(TestKanatUi)
#include "tst_kanat_ui.moc"
