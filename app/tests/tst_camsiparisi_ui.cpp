// "Cam Siparişi Dışa Aktar" on the real main window: the CSV the user names and, beside it, the
// DXF of the holed pane, then a message saying what was written; a file that cannot be written
// is a message naming it and leaves nothing behind; cancelling the file question does nothing.
#include "app/Main.h"
#include "app/Startup.h"
#include "production/glass/CamSiparisi.h"
#include "reports/glass/db/CamRaporuDM.h"
#include "store/DMod.h"
#include "tests/support/MessageAnswers.h"
#include "tests/support/TestSupport.h"

#include <QPushButton>
#include <QtTest>

using namespace vc;
using namespace vc::app;
using vc::test::MessageAnswers;
using vc::test::TempDb;

namespace {

template <class T> T *child(QWidget *w, const char *name) {
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// Balcony 7 "Ön" of "Ali'nin Evi": two facades of the folding demo series (6 and 4 panels), a
// centred hole in panel 2 of the first, opened with "Seç" (which calculates the widths).
std::unique_ptr<Program> openBalkon() {
    auto p = startProgram();
    auto *dm = p->dm.get();
    QStringList sql = {QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'Ali''nin Evi')"),
                       QStringLiteral("INSERT INTO BALKON (ID, CARIID, BALKONID, ACIKLAMA) VALUES "
                                      "(7, 1, 1, 'Ön')"),
                       QStringLiteral("INSERT INTO MENFEZ (CEPHEID, KANATID, CAP, USTMESAFE, "
                                      "SOLMESAFE, YON) VALUES (1, 2, 100, 300, 0, 1)")};
    for (int id : {1, 2})
        sql << QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, "
                              "YUKSEKLIK, SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI, "
                              "CAMCINSI, CAMRENGI, SISTEM) VALUES (%1, 7, %1, 1, %2, 2000, %3, "
                              "0, 90, 1, 'Temperli', 'ŞEFFAF', 'BEYAZ')")
                   .arg(id)
                   .arg(id == 1 ? 4800 : 3200)
                   .arg(id == 1 ? 6 : 4);
    for (const QString &s : sql)
        if (!dm->ExecQuery(s))
            qFatal("seed failed: %s", qPrintable(s));
    dm->IBTr.CommitRetaining();
    dm->T_Cari->open();
    p->mainWindow->resize(1400, 900);
    p->mainWindow->show();
    child<QPushButton>(p->mainWindow.get(), "RzBitBtn6")->click();
    return p;
}

} // namespace

class TstCamSiparisiUi : public QObject {
    Q_OBJECT
private slots:
    void writesTheCsvAndTheDrawingBesideIt() {
        TempDb t(true);
        MessageAnswers answers;
        auto p = openBalkon();
        TFormMain &w = *p->mainWindow;
        auto *button = child<QPushButton>(&w, "BtnCamSiparisi");
        QCOMPARE(button->text(), QStringLiteral("Cam Siparişi Dışa Aktar"));
        QVERIFY(child<QWidget>(&w, "TabSheetRapor")->isAncestorOf(button));
        QVERIFY(button->isEnabled());
        QVERIFY(QDir(t.dir()).mkdir("siparis"));
        const QString csv = t.dir() + "/siparis/Ali.csv";
        w.CamSiparisiDosyasiSor = [&] { return csv; };
        button->click();

        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.kinds[0], MessageKind::Information);
        const QString dxf = t.dir() + "/siparis/7_On_C1_K2.dxf";
        QVERIFY2(answers.last().contains(csv) && answers.last().contains("7_On_C1_K2.dxf"),
                 qPrintable(answers.last()));
        QVERIFY(QFileInfo::exists(dxf));
        // The file holds the glass list the print button prepares, a line per row.
        const reports::CamRaporuVerisi list = reports::camRaporuHazirlaDM(*p->dm, u',');
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines =
            QString::fromUtf8(f.readAll().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(size_t(lines.size()), list.Satirlar.size() + 1);
        QVERIFY2(
            answers.last().contains(QStringLiteral("(%1 satır, 10 cam)").arg(lines.size() - 1)),
            qPrintable(answers.last()));
    }

    void aFailedWriteNamesTheFileAndLeavesNothing() {
        TempDb t(true);
        MessageAnswers answers;
        auto p = openBalkon();
        TFormMain &w = *p->mainWindow;
        const QString csv = t.dir() + "/yok/Ali.csv";
        w.CamSiparisiDosyasiSor = [&] { return csv; };
        child<QPushButton>(&w, "BtnCamSiparisi")->click();
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.kinds[0], MessageKind::Error);
        QVERIFY2(answers.last().contains(QStringLiteral("yazılamadı")), qPrintable(answers.last()));
        QVERIFY(!QFileInfo::exists(t.dir() + "/yok"));

        // Cancelled: no message, no file.
        w.CamSiparisiDosyasiSor = [] { return QString(); };
        child<QPushButton>(&w, "BtnCamSiparisi")->click();
        QCOMPARE(answers.count(), 1);
        QCOMPARE(QDir(t.dir()).entryList({"*.csv", "*.dxf"}, QDir::Files), QStringList());
    }
};

QTEST_MAIN(TstCamSiparisiUi)
#include "tst_camsiparisi_ui.moc"
