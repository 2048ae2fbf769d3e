// The order sheet from the main window: "Siparişi Yazdır" and "PDF" walk every system tab into
// one document and give the tab back, also when a system fails; "Sipariş Raporu Tasarımı"
// opens the designer on the prepared sheet and what it saves is used by the next print.
#include "app/Main.h"
#include "app/Startup.h"
#include "reports/engine/DesignerWindow.h"
#include "reports/engine/PreviewWindow.h"
#include "reports/order/SiparisDuzeni.h"
#include "reports/order/db/SiparisRaporuDM.h"
#include "store/DMod.h"
#include "tests/support/MessageAnswers.h"
#include "tests/support/TestSupport.h"

#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QtTest>

using namespace vc;
using namespace vc::app;
using vc::test::MessageAnswers;
using vc::test::TempDb;

namespace {

QString facade(int id, int sistem, int uzunluk, int sol, int acisi) {
    return QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, YUKSEKLIK, "
                          "SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI, CAMRENGI, SISTEM) "
                          "VALUES (%1, 1, %1, %2, %3, 2400, %4, 0, %5, 1, 'ŞEFFAF', 'BEYAZ')")
        .arg(id)
        .arg(sistem)
        .arg(uzunluk)
        .arg(sol)
        .arg(acisi);
}

// Balcony 1 with system 1 (two facades) and system 2 (one facade), opened with "Seç"; the
// second tab is the current one.
std::unique_ptr<Program> openBalkon(const QStringList &extra = {}) {
    auto p = startProgram();
    auto *dm = p->dm.get();
    const QStringList sql = {
        QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'Ali''nin Evi')"),
        QStringLiteral("INSERT INTO BALKON (ID, CARIID, BALKONID) VALUES (1, 1, 1)"),
        facade(1, 1, 3000, 4, 95), facade(2, 1, 1500, 2, 90), facade(3, 2, 2000, 3, 0)};
    for (const QString &s : sql + extra)
        if (!dm->ExecQuery(s))
            qFatal("seed failed: %s", qPrintable(s));
    dm->IBTr.CommitRetaining();
    dm->T_Cari->open();
    p->mainWindow->resize(1400, 900);
    p->mainWindow->show();
    p->mainWindow->findChild<QPushButton *>(QStringLiteral("RzBitBtn6"))->click();
    p->mainWindow->cxTabControl1->setCurrentIndex(1);
    return p;
}

QPushButton *button(TFormMain &w, const char *name) {
    auto *b = w.findChild<QPushButton *>(QLatin1String(name));
    if (!b)
        qFatal("no button %s", name);
    return b;
}

// Whether a prepared page shows `text` (lines of one object joined with '|').
bool shows(const reports::PreparedPage &p, const QString &text) {
    for (const reports::Primitive &i : p.items)
        if (i.lines.join(u'|') == text)
            return true;
    return false;
}

} // namespace

class TstSiparis : public QObject {
    Q_OBJECT
private slots:
    void previewHasEverySystemAndTheTabComesBack() {
        TempDb t(true);
        MessageAnswers answers;
        auto p = openBalkon();
        TFormMain &w = *p->mainWindow;
        QVERIFY(button(w, "RzBitBtn4")->isEnabled());
        int pages = 0;
        bool raporAl = false;
        w.OnOnizleme = [&](reports::PreviewWindow &preview) {
            pages = preview.pageCount();
            raporAl = w.RaporAl;
            QTimer::singleShot(0, &preview, [&] { preview.reject(); });
        };
        button(w, "RzBitBtn4")->click();
        QCOMPARE(answers.count(), 0);
        QVERIFY(raporAl);
        QVERIFY(!w.RaporAl);
        QCOMPARE(w.cxTabControl1->currentIndex(), 1);
        const reports::PreparedDocument &doc = w.SiparisRaporu().rapor().prepared();
        QCOMPARE(pages, int(doc.pages.size()));
        // System 1 has "2. Cephe", system 2 only "1. Cephe"; system 2's run follows.
        QVERIFY(shows(doc.pages.first(), QStringLiteral("2. Cephe")));
        int second = -1;
        for (int i = 1; i < doc.pages.size(); ++i)
            if (shows(doc.pages[i], QStringLiteral("1. Cephe")))
                second = i;
        QVERIFY(second > 0);
        QVERIFY(shows(doc.pages[second], QStringLiteral("Ali'nin Evi")));
        QCOMPARE(w.SiparisRaporu().veri().sistemNo, QStringLiteral("2"));
    }

    void pdfWritesOneDocument() {
        TempDb t(true);
        MessageAnswers answers;
        auto p = openBalkon();
        TFormMain &w = *p->mainWindow;
        const QString pdf = t.dir() + QStringLiteral("/siparis.pdf");
        bool tabBackBeforeAsking = false;
        w.PdfDosyasiSor = [&] {
            tabBackBeforeAsking = !w.RaporAl && w.cxTabControl1->currentIndex() == 1;
            return pdf;
        };
        button(w, "RzBitBtn18")->click();
        QCOMPARE(answers.count(), 0);
        QVERIFY(tabBackBeforeAsking);
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(5) == "%PDF-");
        QVERIFY(w.SiparisRaporu().rapor().prepared().pages.size() >= 2);
    }

    // A stored base length that is not a whole number in system 2: a message naming the
    // facade, nothing shown, and the tab and RaporAl given back.
    void failingSystemGivesTheTabBack() {
        TempDb t(true);
        MessageAnswers answers;
        auto p = openBalkon();
        TFormMain &w = *p->mainWindow;
        w.cxTabControl1->setCurrentIndex(0);
        const size_t panels = w.CamPos.size(); // the screen's panel map of system 1
        QCOMPARE(panels, size_t(6));
        p->dm->ExecQuery(QStringLiteral("UPDATE CEPHE SET BAZAUZUNLUK = '700' || ASCII_CHAR(13) "
                                        "|| ASCII_CHAR(10) || '7O0' || ASCII_CHAR(13) || "
                                        "ASCII_CHAR(10) || '700' WHERE ID = 3"));
        p->dm->IBTr.CommitRetaining();
        p->dm->T_Cephe->refresh();
        bool shown = false;
        w.OnOnizleme = [&](reports::PreviewWindow &preview) {
            shown = true;
            QTimer::singleShot(0, &preview, [&] { preview.reject(); });
        };
        button(w, "RzBitBtn4")->click();
        QVERIFY(!shown);
        QCOMPARE(answers.count(), 1);
        QVERIFY2(answers.last().contains(QStringLiteral("1. cephenin 2. kanadının baza")),
                 qPrintable(answers.last()));
        QVERIFY(!w.RaporAl);
        QCOMPARE(w.cxTabControl1->currentIndex(), 0);
        QCOMPARE(w.CamPos.size(), panels); // clicks still land on the screen picture
        // The window still works: a tab change recalculates again.
        w.cxTabControl1->setCurrentIndex(1);
        QCOMPARE(answers.count(), 1);
    }

    // The designer opens on the prepared sheet; what it saves is printed next time.
    void designerSavesAndTheNextPrintUsesIt() {
        TempDb t(true);
        MessageAnswers answers;
        auto p = openBalkon();
        TFormMain &w = *p->mainWindow;
        QVERIFY(button(w, "RzBitBtn23")->isEnabled());
        bool prepared = false;
        w.OnTasarim = [&](reports::DesignerWindow &d) {
            prepared = w.SiparisRaporu().T_Olcu().recordCount() > 0;
            QTimer::singleShot(0, &d, [&] {
                d.selectBand(0, 0);
                d.addMemo();
                QVERIFY(d.save());
                d.reject();
            });
        };
        button(w, "RzBitBtn23")->click();
        QCOMPARE(answers.count(), 0);
        QVERIFY(prepared);
        QVERIFY(QFile::exists(t.dir() + QStringLiteral("/OlcuRapor.fr3")));
        w.OnOnizleme = [&](reports::PreviewWindow &preview) {
            QTimer::singleShot(0, &preview, [&] { preview.reject(); });
        };
        button(w, "RzBitBtn4")->click();
        const reports::ReportTemplate &used = w.SiparisRaporu().rapor().reportTemplate();
        const reports::ReportTemplate shipped = reports::order::siparisDuzeni();
        QVERIFY(used.pages.first().bands.first().objects.size() ==
                shipped.pages.first().bands.first().objects.size() + 1);
    }
};

QTEST_MAIN(TstSiparis)
#include "tst_siparis.moc"
