// Clicks on the elevation drawing through the real main window: the tools write SABIT and KULP
// codes, handles toggle, "Rapor" chooses a facade without storing, only the left button alone
// acts, and presses on the fitted picture land on the panel under the mouse.
#include "app/CizimResmi.h"
#include "app/Main.h"
#include "app/Startup.h"
#include "design/KanatAraci.h"
#include "design/ui/Kanat.h"
#include "drawing/ui/UsttenGorunumForm.h"
#include "store/DMod.h"
#include "tests/support/MessageAnswers.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace vc;
using namespace vc::app;
using vc::test::committed;
using vc::test::MessageAnswers;
using vc::test::TempDb;

namespace {

template <class T> T *child(QWidget *w, const char *name) {
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// Facade `id` of balcony 1, system 1, with `sol` panels on the left, series `seri`.
QString facade(int id, int uzunluk, int sol, int seri, const QString &kulp = {}) {
    return QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, YUKSEKLIK, "
                          "SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI, CAMRENGI, SISTEM, "
                          "KULP) VALUES (%1, 1, %1, 1, %2, 2000, %3, 0, 0, %4, 'ŞEFFAF', 'BEYAZ', "
                          "'%5')")
        .arg(id)
        .arg(uzunluk)
        .arg(sol)
        .arg(seri)
        .arg(kulp);
}

// The demo catalogue (series 1 folding, series 2 sliding with all three handles), balcony 1
// with the given facades, opened with "Seç".
std::unique_ptr<Program> openBalkon(int seri, const QStringList &facades) {
    auto p = startProgram();
    auto *dm = p->dm.get();
    const QStringList sql = {
        QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'A')"),
        QStringLiteral("INSERT INTO BALKON (ID, CARIID, BALKONID) VALUES (1, 1, %1)").arg(seri)};
    for (const QString &s : sql + facades)
        if (!dm->ExecQuery(s))
            qFatal("seed failed: %s", qPrintable(s));
    dm->IBTr.CommitRetaining();
    dm->T_Cari->open();
    p->mainWindow->resize(1400, 900);
    p->mainWindow->show();
    child<QPushButton>(p->mainWindow.get(), "RzBitBtn6")->click();
    return p;
}

// The centre of panel `kanat` (from 1) of facade `cephe` on the last drawing.
QPoint panel(const TFormMain &w, int cephe, int kanat) {
    for (const drawing::TCamPos &p : w.CamPos)
        if (p.Cephe == cephe && p.Kanat == kanat)
            return {(p.R.Left + p.R.Right) / 2, (p.R.Top + p.R.Bottom) / 2};
    qFatal("no panel %d/%d on the drawing", cephe, kanat);
}

void press(TFormMain &w, QPoint at, Qt::MouseButton b = Qt::LeftButton,
           Qt::KeyboardModifiers m = Qt::NoModifier) {
    w.Image2MouseDown(b, b, m, false, at.x(), at.y());
}

void tool(TFormMain &w, const char *name) {
    child<QToolButton>(&w, name)->click();
}

QString column(const TempDb &t, const char *name, int id = 1) {
    return committed(
        t.path(),
        QStringLiteral("SELECT %1 FROM CEPHE WHERE ID = %2").arg(QLatin1String(name)).arg(id));
}

} // namespace

class TestCizimKlik : public QObject {
    Q_OBJECT
private slots:
    void kindToolsBySuccessiveClicks();
    void handleToolsToggle_data();
    void handleToolsToggle();
    void onlyLeftButtonAloneActs_data();
    void onlyLeftButtonAloneActs();
    void gapsAndFramesHitNothing();
    void reportPageChoosesFacadeWithoutStoring();
    void toolRule_data();
    void toolRule();
    void fittedPictureMapsPressesToPanels();
    void doubleClickOpensEditorWithPresets();
    void ventHoleButtonOpensDialog();
    void facadeOfManyPanelsCanBeChosenAndCorrected();
    void planViewButtonOpensPlanOfSystem();
};

// "Sola Açılır" on panel 4 stores 0003 and draws an opening panel; "Sabit" then stores 0009.
void TestCizimKlik::kindToolsBySuccessiveClicks() {
    TempDb t(true);
    MessageAnswers answers;
    auto p = openBalkon(1, {facade(1, 3200, 4, 1)});
    TFormMain &w = *p->mainWindow;
    w.RzBitBtn13Click(); // "Düzenle": the "Çizim" page
    tool(w, "SolaAcilir");
    QCOMPARE(w.SabitX, 3);
    press(w, panel(w, 1, 4));
    QCOMPARE(column(t, "SABIT"), QStringLiteral("0003"));
    QCOMPARE(w.CamPos[3].Tipi, 3);
    tool(w, "Sabit");
    press(w, panel(w, 1, 4));
    QCOMPARE(column(t, "SABIT"), QStringLiteral("0009"));
    QCOMPARE(w.CamPos[3].Tipi, 9);
    QCOMPARE(answers.count(), 0);
}

void TestCizimKlik::handleToolsToggle_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("kulp");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("Martı removes then puts back") << "MartiKulp"
                                                  << "02" << QStringList{"00", "02"};
    QTest::newRow("Horoz replaces Martı") << "HorozKulp"
                                          << "02" << QStringList{"01", "00"};
    QTest::newRow("Şıkşık on an empty list") << "SiksikKulp"
                                             << "" << QStringList{"03", "00"};
}

void TestCizimKlik::handleToolsToggle() {
    QFETCH(QString, tool);
    QFETCH(QString, kulp);
    QFETCH(QStringList, after);
    TempDb t(true);
    MessageAnswers answers;
    auto p = openBalkon(2, {facade(1, 2400, 3, 2, kulp)});
    TFormMain &w = *p->mainWindow;
    w.RzBitBtn13Click();
    child<QToolButton>(&w, tool.toLatin1().constData())->click();
    for (const QString &expected : after) {
        press(w, panel(w, 1, 2));
        QCOMPARE(column(t, "KULP"), expected);
    }
    QCOMPARE(answers.count(), 0);
}

void TestCizimKlik::onlyLeftButtonAloneActs_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Ctrl") << int(Qt::LeftButton) << int(Qt::ControlModifier);
    QTest::newRow("Shift") << int(Qt::LeftButton) << int(Qt::ShiftModifier);
    QTest::newRow("right button") << int(Qt::RightButton) << int(Qt::NoModifier);
    QTest::newRow("middle button") << int(Qt::MiddleButton) << int(Qt::NoModifier);
}

void TestCizimKlik::onlyLeftButtonAloneActs() {
    QFETCH(int, button);
    QFETCH(int, modifiers);
    TempDb t(true);
    auto p = openBalkon(1, {facade(1, 3200, 4, 1)});
    TFormMain &w = *p->mainWindow;
    w.RzBitBtn13Click();
    tool(w, "Sabit");
    for (bool cift : {false, true})
        w.Image2MouseDown(Qt::MouseButton(button), Qt::MouseButtons(button),
                          Qt::KeyboardModifiers(modifiers), cift, panel(w, 1, 2).x(),
                          panel(w, 1, 2).y());
    QCOMPARE(column(t, "SABIT"), QString());
    // The left button with another one held does nothing either.
    w.Image2MouseDown(Qt::LeftButton, Qt::LeftButton | Qt::RightButton, Qt::NoModifier, false,
                      panel(w, 1, 2).x(), panel(w, 1, 2).y());
    QCOMPARE(column(t, "SABIT"), QString());
}

// Points on the frame, in the 2-pixel gap between panels and in the margin hit nothing; the
// glass edges hit their panel.
void TestCizimKlik::gapsAndFramesHitNothing() {
    TempDb t(true);
    auto p = openBalkon(1, {facade(1, 3200, 4, 1)});
    TFormMain &w = *p->mainWindow;
    w.RzBitBtn13Click();
    tool(w, "Sabit");
    const drawing::TRect a = w.CamPos[0].R, b = w.CamPos[1].R;
    QVERIFY(b.Left - a.Right > 1);
    for (QPoint miss : {QPoint(a.Right + 1, a.Top), QPoint(b.Left - 1, b.Bottom),
                        QPoint(a.Left - 1, a.Top), QPoint(2, 2), QPoint(a.Left, a.Top - 1)})
        press(w, miss);
    QCOMPARE(column(t, "SABIT"), QString());
    press(w, QPoint(b.Left, b.Top)); // an edge is part of the panel
    QCOMPARE(column(t, "SABIT"), QStringLiteral("09"));
    press(w, QPoint(a.Right, a.Bottom));
    QCOMPARE(column(t, "SABIT"), QStringLiteral("99"));
}

// On "Rapor" a click loads the facade into the form, enables "Cephe Sil", stores nothing.
void TestCizimKlik::reportPageChoosesFacadeWithoutStoring() {
    TempDb t(true);
    auto p = openBalkon(1, {facade(1, 3200, 4, 1), facade(2, 1500, 2, 1)});
    TFormMain &w = *p->mainWindow;
    QCOMPARE(w.CurrentLeftPage(), 0);
    tool(w, "Sabit"); // a chosen tool does not matter here
    const QString before = committed(
        t.path(), QStringLiteral("SELECT LIST(ID || SABIT || KULP || CAMUZUNLUK, '|') FROM CEPHE"));
    QVERIFY(!child<QPushButton>(&w, "RzBitBtn20")->isEnabled());
    press(w, panel(w, 2, 1));
    QCOMPARE(child<QLineEdit>(&w, "cxTextEdit10")->text(), QStringLiteral("1500"));
    QCOMPARE(child<QPushButton>(&w, "RzBitBtn7")->text(), QStringLiteral("Düzelt"));
    QVERIFY(w.SiparisDuzelt);
    QVERIFY(child<QPushButton>(&w, "RzBitBtn20")->isEnabled());
    QCOMPARE(p->dm->T_Cephe->asInt(QStringLiteral("ID")), 2);
    p->dm->IBTr.CommitRetaining();
    QCOMPARE(committed(t.path(), QStringLiteral("SELECT LIST(ID || SABIT || KULP || CAMUZUNLUK, "
                                                "'|') FROM CEPHE")),
             before);
}

void TestCizimKlik::toolRule_data() {
    QTest::addColumn<int>("sabitX");
    QTest::addColumn<QString>("sabit");
    QTest::addColumn<QString>("kulp");
    QTest::addColumn<int>("kanat");
    QTest::addColumn<QString>("kolon");
    QTest::addColumn<QString>("deger");
    QTest::newRow("no tool resets to the group") << 0 << "0390"
                                                 << "" << 2 << "SABIT"
                                                 << "0090";
    QTest::newRow("pads with zeros") << 4 << ""
                                     << "" << 3 << "SABIT"
                                     << "004";
    QTest::newRow("beyond the panel count kept") << 1 << "00009"
                                                 << "" << 2 << "SABIT"
                                                 << "01009";
    QTest::newRow("handle toggles off") << 12 << ""
                                        << "020" << 2 << "KULP"
                                        << "000";
    QTest::newRow("handle replaces") << 13 << ""
                                     << "12" << 1 << "KULP"
                                     << "32";
}

void TestCizimKlik::toolRule() {
    QFETCH(int, sabitX);
    QFETCH(QString, sabit);
    QFETCH(QString, kulp);
    QFETCH(int, kanat);
    QFETCH(QString, kolon);
    QFETCH(QString, deger);
    design::CepheRow c;
    c.SABIT = sabit;
    c.KULP = kulp;
    const design::AracYazimi y = design::KanatAraciUygula(sabitX, c, kanat);
    QCOMPARE(y.kolon, kolon);
    QCOMPARE(y.deger, deger);
}

// The picture is fitted to the visible area; a real mouse press on the screen point of a
// panel reaches that panel in picture pixels.
void TestCizimKlik::fittedPictureMapsPressesToPanels() {
    TempDb t(true);
    auto p = openBalkon(1, {facade(1, 1600, 2, 1)});
    TFormMain &w = *p->mainWindow;
    w.RzBitBtn13Click();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
    CizimResmi *resim = w.Image2;
    QVERIFY2(resim->olcek() > 1.0, "a small drawing is enlarged to the visible area");
    const QSize gorunen =
        w.findChild<QScrollArea *>(QStringLiteral("ScrollBox2"))->viewport()->size();
    QVERIFY(resim->pixmap().width() <= gorunen.width());
    QVERIFY(resim->pixmap().height() <= gorunen.height());
    tool(w, "SagaAcilir");
    const QPoint hedef = panel(w, 1, 2);
    QTest::mouseClick(resim, Qt::LeftButton, Qt::NoModifier, resim->ekranNoktasi(hedef));
    QCOMPARE(column(t, "SABIT"), QStringLiteral("04"));
    QCOMPARE(resim->resimNoktasi(resim->ekranNoktasi(hedef)), std::optional<QPoint>(hedef));
    // The control shows the new picture (same size as before), not the one before the click.
    const QImage gosterilen = resim->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage beklenen =
        w.Image2Resim.scaled(gosterilen.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(gosterilen, beklenen);
}

// A double click is a press and a double-click press: with "Sabit" chosen the first press
// keeps the panel fixed, the second opens "Kanat Düzelt" on it with "Sabit" and "Sola".
void TestCizimKlik::doubleClickOpensEditorWithPresets() {
    TempDb t(true);
    MessageAnswers answers;
    auto p = openBalkon(1, {facade(1, 3200, 4, 1)});
    TFormMain &w = *p->mainWindow;
    w.RzBitBtn13Click();
    tool(w, "Sabit");
    QString tip;
    bool sola = false;
    int kanat = 0, acilan = 0;
    w.OnKanatEditoru = [&](design::TFormKanat &e) {
        ++acilan;
        tip = child<QComboBox>(&e, "cxComboBox3")->currentText();
        sola = child<QRadioButton>(&e, "RadioButton2")->isChecked();
        kanat = e.Kanat;
        QTimer::singleShot(0, &e, &QDialog::reject);
    };
    const QPoint at = panel(w, 1, 3);
    w.Image2MouseDown(Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, false, at.x(), at.y());
    QCOMPARE(acilan, 0);
    w.Image2MouseDown(Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, true, at.x(), at.y());
    QCOMPARE(acilan, 1);
    QCOMPARE(kanat, 3);
    QCOMPARE(tip, QStringLiteral("Sabit"));
    QVERIFY(sola);
    QCOMPARE(column(t, "SABIT"), QStringLiteral("009")); // "Vazgeç" stored nothing more
    QCOMPARE(answers.count(), 0);
}

// "Delik Aç" on "Çizim" (folding series) opens the vent hole dialog modally; closing it
// recalculates and redraws.
void TestCizimKlik::ventHoleButtonOpensDialog() {
    TempDb t(true);
    MessageAnswers answers;
    auto p = openBalkon(1, {facade(1, 3200, 4, 1)});
    TFormMain &w = *p->mainWindow;
    w.RzBitBtn13Click();
    auto *button = child<QPushButton>(&w, "RzBitBtn16");
    QVERIFY(button->isEnabled());
    QVERIFY(!button->isHidden());
    bool shown = false;
    QTimer::singleShot(0, &w, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        shown = dialog && dialog == reinterpret_cast<QWidget *>(w.FormMenfez);
        if (dialog)
            child<QPushButton>(dialog, "RzBitBtn2")->click(); // "Kapat"
    });
    const QImage before = w.Image2Resim;
    w.Image2Resim = QImage();
    button->click();
    QVERIFY(shown);
    QVERIFY(!w.Image2Resim.isNull()); // redrawn by "Kapat"
    QCOMPARE(w.Image2Resim, before);
    QCOMPARE(answers.count(), 0);
}

// A facade stored with more panels than the form takes (150) still opens, is drawn, chosen by a
// click, corrected to a sound count, and can be deleted.
void TestCizimKlik::facadeOfManyPanelsCanBeChosenAndCorrected() {
    TempDb t(true);
    MessageAnswers answers;
    auto p = openBalkon(1, {facade(1, 90000, 150, 1), facade(2, 1500, 2, 1)});
    TFormMain &w = *p->mainWindow;
    QVERIFY2(answers.count() == 0, qPrintable(answers.last()));
    QCOMPARE(w.CamPosCount, 152);
    press(w, panel(w, 1, 120));
    QVERIFY(w.SiparisDuzelt);
    QCOMPARE(child<QLineEdit>(&w, "cxTextEdit13")->text(), QStringLiteral("150"));
    child<QPushButton>(&w, "RzBitBtn7")->click(); // "Düzelt" refuses 150 panels
    QCOMPARE(answers.count(), 1);
    QVERIFY2(answers.last().contains(QStringLiteral("1 ile 100")), qPrintable(answers.last()));
    child<QLineEdit>(&w, "cxTextEdit10")->setText(QStringLiteral("3000"));
    child<QLineEdit>(&w, "cxTextEdit13")->setText(QStringLiteral("4"));
    child<QPushButton>(&w, "RzBitBtn7")->click();
    QCOMPARE(answers.count(), 1);
    QCOMPARE(column(t, "SOLKANATSAYISI") + column(t, "SAGKANATSAYISI"), QStringLiteral("40"));
    QCOMPARE(w.CamPosCount, 6);
    // Chosen again and deleted.
    press(w, panel(w, 2, 1));
    answers.queue(true);
    child<QPushButton>(&w, "RzBitBtn20")->click();
    QCOMPARE(committed(t.path(), QStringLiteral("SELECT LIST(ID) FROM CEPHE")),
             QStringLiteral("1"));
}

// "Üstten Görünüm" on "Rapor" opens the plan view of the system shown, drawn at once.
void TestCizimKlik::planViewButtonOpensPlanOfSystem() {
    TempDb t(true);
    MessageAnswers answers;
    auto p = openBalkon(1, {facade(1, 3200, 4, 1), facade(2, 1500, 2, 1)});
    TFormMain &w = *p->mainWindow;
    auto *button = child<QPushButton>(&w, "RzBitBtn37");
    QVERIFY(button->isEnabled());
    bool drawn = false;
    w.OnUsttenGorunum = [&](drawing::TFormUsttenGorunum &plan) {
        QTimer::singleShot(0, &plan, [&] {
            const auto *img = plan.findChild<QLabel *>(QStringLiteral("Img"));
            drawn = img && !img->pixmap().isNull();
            plan.reject();
        });
    };
    button->click();
    QVERIFY(drawn);
    QCOMPARE(answers.count(), 0);
}

QTEST_MAIN(TestCizimKlik)
#include "tst_cizimklik.moc"
