// "Maaliyet Hesapla" and "Maliyet Raporu Tasarımı" through the real main window: the list of
// the balcony opened with "Seç" (opening panels from its first system's drawing) previewed,
// the series name printed as typed, and a layout saved in the designer used by the next build.
#include "app/Main.h"
#include "app/Startup.h"
#include "reports/engine/DesignerWindow.h"
#include "reports/engine/MemTable.h"
#include "reports/engine/PreviewWindow.h"
#include "reports/engine/Report.h"
#include "reports/engine/tests/LayoutFixture.h"
#include "store/DMod.h"
#include "tests/support/MessageAnswers.h"
#include "tests/support/TestSupport.h"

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

template <class T> T *child(QWidget *w, const char *name) {
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// Demo series 1 (folding) renamed; two facades in systems 1 and 2 with one opening panel (the
// first of the left run) and two (the last of the right run and the first, set by SABIT);
// opened with "Seç".
std::unique_ptr<Program> openBalkon(const QString &seriAdi) {
    auto p = startProgram();
    auto *dm = p->dm.get();
    QString ad = seriAdi;
    ad.replace(u'\'', QStringLiteral("''"));
    const QStringList sql = {
        QStringLiteral("UPDATE SERI SET ACIKLAMA = '%1' WHERE ID = 1").arg(ad),
        QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'A')"),
        QStringLiteral("INSERT INTO BALKON (ID, CARIID, BALKONID) VALUES (1, 1, 1)"),
        QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, YUKSEKLIK, "
                       "SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI, CAMRENGI, SISTEM, "
                       "SABIT) VALUES (1, 1, 1, 1, 3000, 2400, 6, 0, 90, 1, 'ŞEFFAF', 'BEYAZ', "
                       "'')"),
        QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, YUKSEKLIK, "
                       "SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI, CAMRENGI, SISTEM, "
                       "SABIT) VALUES (2, 1, 2, 2, 3000, 2400, 0, 4, 0, 1, 'ŞEFFAF', 'BEYAZ', "
                       "'3000')")};
    for (const QString &s : sql)
        if (dm->ExecQuery(s) < 0)
            qFatal("seed failed: %s", qPrintable(s));
    dm->IBTr.CommitRetaining();
    dm->T_Seri->refresh();
    dm->T_Cari->open();
    p->mainWindow->resize(1400, 900);
    p->mainWindow->show();
    child<QPushButton>(p->mainWindow.get(), "RzBitBtn6")->click();
    return p;
}

// Presses "Maaliyet Hesapla"; returns the pages the preview showed.
reports::PreparedDocument maliyetHesapla(TFormMain &w) {
    reports::PreparedDocument shown;
    bool previewed = false;
    w.OnMaliyetOnizleme = [&](reports::PreviewWindow &preview) {
        previewed = true;
        shown = w.frxReport3->prepared();
        QTimer::singleShot(0, &preview, &QDialog::reject);
    };
    child<QPushButton>(&w, "RzBitBtn29")->click();
    if (!previewed)
        qWarning("no preview was shown");
    return shown;
}

} // namespace

class TestMaliyetUi : public QObject {
    Q_OBJECT
private slots:
    void buildsTheListOfTheOpenBalcony();
    void designerSavesTheLayoutTheNextBuildUses();
    void unreadableLayoutIsReportedAndKept();
};

void TestMaliyetUi::buildsTheListOfTheOpenBalcony() {
    TempDb t(true);
    MessageAnswers answers;
    const QString seri = QStringLiteral("Ali'nin KATLANIR");
    auto p = openBalkon(seri);
    TFormMain &w = *p->mainWindow;
    QCOMPARE(w.AcilirKanat, 1); // system 1 drawn by "Seç"
    QVERIFY(child<QPushButton>(&w, "RzBitBtn29")->isEnabled());

    const reports::PreparedDocument doc = maliyetHesapla(w);
    QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('\n')));
    QCOMPARE(doc.pages.size(), 1);
    QCOMPARE(findText(doc, seri).page, 0);
    QCOMPARE(findText(doc, QString::fromUtf8("PRO KİLİT")).rect.top(),
             findText(doc, "1 TAKIM").rect.top());

    reports::MemTable &m = *w.T_Maliyet;
    QCOMPARE(m.recordCount(), 15);
    QVERIFY(m.locate({"ACIKLAMA"}, {QString::fromUtf8("PRO PİM")}));
    QCOMPARE(m.value("ADET").toString(), QStringLiteral("2 ADET"));
    QCOMPARE(m.value("SIRANO").toInt(), 13);

    // Another system drawn last: its opening panels count, the list is built anew.
    w.cxTabControl1->setCurrentIndex(1);
    QCOMPARE(w.AcilirKanat, 2);
    maliyetHesapla(w);
    QCOMPARE(w.T_Maliyet->recordCount(), 15);
    QVERIFY(w.T_Maliyet->locate({"ACIKLAMA"}, {QString::fromUtf8("PRO KİLİT")}));
    QCOMPARE(w.T_Maliyet->value("ADET").toString(), QStringLiteral("2 TAKIM"));
}

void TestMaliyetUi::designerSavesTheLayoutTheNextBuildUses() {
    TempDb t(true);
    MessageAnswers answers;
    auto p = openBalkon(QStringLiteral("PRO"));
    TFormMain &w = *p->mainWindow;
    QVERIFY(!QFileInfo::exists(QStringLiteral("Maliyet.fr3")));
    QVERIFY(findText(maliyetHesapla(w), "Metin").page < 0);

    bool opened = false;
    w.OnMaliyetTasarimi = [&](reports::DesignerWindow &designer) {
        opened = true;
        // The designer sees the data set the last build filled.
        QVERIFY(w.frxReport3->dataSet(QStringLiteral("T_Maliyet")));
        QCOMPARE(w.frxReport3->dataSet(QStringLiteral("T_Maliyet"))->recordCount(), 15);
        designer.selectBand(0, 0); // the report title
        designer.addMemo();        // "Metin"
        QVERIFY(designer.save());
        QTimer::singleShot(0, &designer, &QDialog::reject);
    };
    w.ShowPage(2);
    QPushButton *tasarim = child<QPushButton>(&w, "RzBitBtn25");
    QVERIFY(tasarim->isEnabled());
    tasarim->click();
    QVERIFY(opened);
    QVERIFY(QFileInfo::exists(QStringLiteral("Maliyet.fr3")));

    // The next build loads the saved file, without a restart.
    w.ShowPage(1);
    QCOMPARE(findText(maliyetHesapla(w), "Metin").page, 0);
}

// A damaged "Maliyet.fr3": both actions say so and stop; the file is not overwritten.
void TestMaliyetUi::unreadableLayoutIsReportedAndKept() {
    TempDb t(true);
    MessageAnswers answers;
    auto p = openBalkon(QStringLiteral("PRO"));
    TFormMain &w = *p->mainWindow;
    QFile f(QStringLiteral("Maliyet.fr3"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<report><page");
    f.close();

    bool shown = false;
    w.OnMaliyetOnizleme = [&](reports::PreviewWindow &) { shown = true; };
    w.OnMaliyetTasarimi = [&](reports::DesignerWindow &) { shown = true; };
    child<QPushButton>(&w, "RzBitBtn29")->click();
    child<QPushButton>(&w, "RzBitBtn25")->click();
    QVERIFY(!shown);
    QCOMPARE(answers.count(), 2);
    QVERIFY2(answers.last().contains(QStringLiteral("Maliyet.fr3")), qPrintable(answers.last()));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("<report><page"));
}

QTEST_MAIN(TestMaliyetUi)
#include "tst_maliyet_ui.moc"
