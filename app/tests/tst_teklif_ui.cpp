// "Teklif", "Teklif PDF" and "Teklif Raporu Tasarımı" through the real main window: the offer of
// the balcony opened with "Seç" priced from the stored price list and previewed in the user's
// number format, written to PDF, and a layout saved in the designer used by the next offer.
#include "app/Main.h"
#include "app/Startup.h"
#include "reports/engine/DesignerWindow.h"
#include "reports/engine/MemTable.h"
#include "reports/engine/PreviewWindow.h"
#include "reports/engine/Report.h"
#include "reports/engine/tests/LayoutFixture.h"
#include "reports/offer/Teklif.h"
#include "reports/offer/db/FiyatDM.h"
#include "store/DMod.h"
#include "tests/support/MessageAnswers.h"
#include "tests/support/TestSupport.h"

#include <QLocale>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QtTest>

using namespace vc;
using namespace vc::app;
using vc::reports::test::findText;
using vc::test::MessageAnswers;
using vc::test::TempDb;

namespace {

// Builds a QString from UTF-8 bytes, so literals with Turkish letters such as ş and ı compare
// equal to the text in the prepared document and the message boxes.
QString u(const char *s) {
    return QString::fromUtf8(s);
}

// Finds a control by its object name and ends the whole run with qFatal when it is absent, so a
// renamed button fails at once instead of crashing later on a null pointer.
template <class T> T *child(QWidget *w, const char *name) {
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// Demo series 1 (folding); a customer with a balcony of two systems of one 3000 x 2400 facade
// each; KASA priced per bar, labour per m², 20 % VAT; opened with "Seç".
std::unique_ptr<Program> openBalkon() {
    // The program is started before seeding, so the rows go into the same database the main window
    // reads.
    auto p = startProgram();
    auto *dm = p->dm.get();
    // Each facade is 3000 x 2400 mm, or 7,2 m², so the two give the 14,4 m² of labour checked
    // later; the second has a fixed part of 3000.
    const QStringList sql = {
        QStringLiteral("INSERT INTO CARI (ID, UNVAN, YETKILI) VALUES (1, 'Ayşe Yılmaz', 'Ayşe')"),
        QStringLiteral("INSERT INTO BALKON (ID, CARIID, BALKONID, ACIKLAMA, TEKLIFTARIHI) VALUES "
                       "(1, 1, 1, 'Yazlık', '2026-03-02')"),
        QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, YUKSEKLIK, "
                       "SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI, CAMRENGI, CAMCINSI, "
                       "SISTEM, SABIT) VALUES (1, 1, 1, 1, 3000, 2400, 6, 0, 90, 1, 'ŞEFFAF', "
                       "'8 MM TEMPER', 'BEYAZ', '')"),
        QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, YUKSEKLIK, "
                       "SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI, CAMRENGI, CAMCINSI, "
                       "SISTEM, SABIT) VALUES (2, 1, 2, 2, 3000, 2400, 0, 4, 0, 1, 'ŞEFFAF', "
                       "'8 MM TEMPER', 'BEYAZ', '3000')")};
    // Every later check depends on these rows, so any statement that reports a negative result
    // stops the run.
    for (const QString &s : sql)
        if (dm->ExecQuery(s) < 0)
            qFatal("seed failed: %s", qPrintable(s));
    // Commits the seeded rows while keeping the transaction's context, so the window's datasets
    // opened afterwards see them.
    dm->IBTr.CommitRetaining();
    reports::offer::FiyatListesi f;
    // Prices are in kuruş: 45050 is 450,50 TL per bar, and labour 20000 is 200,00 TL per m².
    f.malzemeler = {{u("KASA"), reports::offer::FiyatBirimi::Boy, 45050}};
    f.ayar.iscilik = 20000;
    f.ayar.firmaBaslik = u("VERDAL CAM");
    reports::offer::fiyatListesiYaz(*dm, f);
    // Refreshed and opened after the price list is written and before the window is shown, so the
    // lists hold the seeded customer.
    dm->T_Seri->refresh();
    dm->T_Cari->open();
    p->mainWindow->resize(1400, 900);
    p->mainWindow->show();
    // "RzBitBtn6" is "Seç": it opens the current customer's balcony, which each test then prices
    // or designs.
    child<QPushButton>(p->mainWindow.get(), "RzBitBtn6")->click();
    return p;
}

// Clicks "Teklif" and returns the document shown in the preview; if the hook never runs, it warns
// and returns an empty document, so callers fail on empty pages or text not found.
reports::PreparedDocument teklif(TFormMain &w) {
    reports::PreparedDocument shown;
    bool previewed = false;
    w.OnTeklifOnizleme = [&](reports::PreviewWindow &preview) {
        previewed = true;
        shown = w.frxTeklif->prepared();
        // The reject is queued with zero delay so it reaches the preview from the event loop after
        // this hook returns, letting the click's call come back.
        QTimer::singleShot(0, &preview, &QDialog::reject);
    };
    child<QPushButton>(&w, "RzBitBtnTeklif")->click();
    if (!previewed)
        qWarning("no preview was shown");
    return shown;
}

} // namespace

class TestTeklifUi : public QObject {
    Q_OBJECT
private slots:
    // Every test formats numbers the Turkish way, with a dot for thousands and a comma for
    // decimals, as in "4.537,20 TL".
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    void teklifOnizlenir();
    void maliyetFiyatli();
    void teklifPdfYazilir();
    void tasarimSonrakiTeklifteKullanilir();
    void balkonSecilmedenTeklifYok();
};

void TestTeklifUi::teklifOnizlenir() {
    TempDb t(true);
    MessageAnswers answers;
    auto p = openBalkon();
    TFormMain &w = *p->mainWindow;
    // Tab 1 is chosen and the panel count kept here so the end of the test can show that producing
    // an offer changes neither.
    w.cxTabControl1->setCurrentIndex(1);
    const int camPos = w.CamPosCount;
    const reports::PreparedDocument doc = teklif(w);
    QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('\n')));
    QVERIFY(!doc.pages.isEmpty());
    // KASA: 2 bars x 450,50 = 901,00; labour 14,4 m² x 200,00 = 2.880,00; 3.781,00 + 20 % VAT
    // 756,20 = 4.537,20, in the user's number format.
    reports::MemTable &ozet = *w.T_Teklif->T_TeklifOzet;
    ozet.first();
    // The grand total is kept in kuruş: 453720 is 4.537,20 TL.
    QCOMPARE(ozet.value("GENELTOPLAMKURUS").toLongLong(), 453720);
    QCOMPARE(findText(doc, u("Ayşe Yılmaz")).page, 0);
    QVERIFY(findText(doc, u("4.537,20 TL")).page >= 0);
    QVERIFY(findText(doc, u("901,00 TL")).page >= 0);
    QCOMPARE(findText(doc, u("17.03.2026")).page, 0); // 15 days after the offer date
    // One row for each of the two seeded systems.
    QCOMPARE(w.T_Teklif->T_TeklifSistem->recordCount(), 2);
    // The window's tab and panel map stay as they were.
    QCOMPARE(w.cxTabControl1->currentIndex(), 1);
    QCOMPARE(w.CamPosCount, camPos);
}

// "Maaliyet Hesapla" prints the same prices in BIRIMFIYAT and TUTAR.
void TestTeklifUi::maliyetFiyatli() {
    TempDb t(true);
    MessageAnswers answers;
    auto p = openBalkon();
    TFormMain &w = *p->mainWindow;
    w.OnMaliyetOnizleme = [&](reports::PreviewWindow &preview) {
        QTimer::singleShot(0, &preview, &QDialog::reject);
    };
    // "RzBitBtn29" is the cost button; the hook above closes its preview the same way the offer
    // preview is closed.
    child<QPushButton>(&w, "RzBitBtn29")->click();
    QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('\n')));
    reports::MemTable &m = *w.T_Maliyet;
    QVERIFY(m.locate({"ACIKLAMA"}, {QStringLiteral("KASA")}));
    // Two KASA bars at 450,50 give the 901,00 TL checked in the offer.
    QCOMPARE(m.value("ADET").toString(), QStringLiteral("2 BOY"));
    QCOMPARE(m.value("BIRIMFIYAT").toDouble(), 450.5);
    QCOMPARE(m.value("TUTAR").toDouble(), 901.0);
    // BAZA has no entry in the price list, so its amount is zero rather than missing.
    QVERIFY(m.locate({"ACIKLAMA"}, {QStringLiteral("BAZA")}));
    QCOMPARE(m.value("TUTAR").toDouble(), 0.0);
}

void TestTeklifUi::teklifPdfYazilir() {
    TempDb t(true);
    MessageAnswers answers;
    auto p = openBalkon();
    TFormMain &w = *p->mainWindow;
    const QString pdf = t.dir() + QStringLiteral("/teklif.pdf");
    // An empty name from the file question counts as cancel, and nothing may be written.
    w.PdfDosyasiSor = [] { return QString(); }; // cancelled: nothing written
    child<QPushButton>(&w, "RzBitBtnTeklifPdf")->click();
    QVERIFY(!QFileInfo::exists(pdf));
    w.PdfDosyasiSor = [&] { return pdf; };
    child<QPushButton>(&w, "RzBitBtnTeklifPdf")->click();
    QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('\n')));
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // A written PDF starts with the "%PDF-" signature.
    QVERIFY(f.read(5) == "%PDF-");
}

void TestTeklifUi::tasarimSonrakiTeklifteKullanilir() {
    TempDb t(true);
    MessageAnswers answers;
    auto p = openBalkon();
    TFormMain &w = *p->mainWindow;
    // The layout file is found by a relative name; if it already existed, the later check would
    // pass without the designer ever saving.
    QVERIFY(!QFileInfo::exists(QStringLiteral("Teklif.fr3")));
    // The built-in layout has no "Metin" text, so finding it later proves the saved layout was
    // used.
    QVERIFY(findText(teklif(w), "Metin").page < 0);
    bool opened = false;
    w.OnTeklifTasarimi = [&](reports::DesignerWindow &designer) {
        opened = true;
        // The designer sees the offer of the open balcony.
        QCOMPARE(w.frxTeklif->dataSet(QStringLiteral("T_TeklifSistem"))->recordCount(), 2);
        // Band 0 of page 0 is the report title, so the new memo lands on the offer's first page.
        designer.selectBand(0, 0); // the report title
        designer.addMemo();        // "Metin"
        QVERIFY(designer.save());
        QTimer::singleShot(0, &designer, &QDialog::reject);
    };
    w.ShowPage(2);
    child<QPushButton>(&w, "RzBitBtnTeklifTasarimi")->click();
    QVERIFY(opened);
    QVERIFY(QFileInfo::exists(QStringLiteral("Teklif.fr3")));
    w.ShowPage(1);
    // After returning to page 1, the next offer is built from the saved layout and shows the memo
    // on its first page.
    QCOMPARE(findText(teklif(w), "Metin").page, 0);
    QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('\n')));
}

void TestTeklifUi::balkonSecilmedenTeklifYok() {
    TempDb t(true);
    MessageAnswers answers;
    // Started without "Seç", so no balcony is open.
    auto p = startProgram();
    TFormMain &w = *p->mainWindow;
    bool shown = false;
    w.OnTeklifOnizleme = [&](reports::PreviewWindow &) { shown = true; };
    child<QPushButton>(&w, "RzBitBtnTeklif")->click();
    QVERIFY(!shown);
    // Exactly one message, the warning, and no preview.
    QCOMPARE(answers.count(), 1);
    QVERIFY2(answers.last().contains(u("önce bir balkon seçin")), qPrintable(answers.last()));
}

QTEST_MAIN(TestTeklifUi)
#include "tst_teklif_ui.moc"
