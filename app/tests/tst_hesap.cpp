// The balcony calculation, the seal counting and the drawing run from the main window and from
// verdalcam-cli on real database rows.
#include "app/CizimResmi.h"
#include "app/Main.h"
#include "app/Startup.h"
#include "store/DMod.h"
#include "tests/support/MessageAnswers.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>

using namespace vc;
using namespace vc::design;
using namespace vc::drawing;
using namespace vc::app;
using vc::test::MessageAnswers;
using vc::test::TempDb;

namespace {

// A sliding series with a wall cover (0°) and a straight-joint cover (180°), one customer and
// balcony 1 built with it.
const QStringList kSeed = {
    QStringLiteral(
        "INSERT INTO SERI (ID, SIRANO, BASLIK, ACIKLAMA, BALKON, KASAPAYI, ORTADANACILIR, "
        "CAMDANDUS, KOLTUMDENDUS, FITILHESAPTIPI, CAMBOSLUK) VALUES (3, 3, 'T', 'Örnek', 0, "
        "15, 40, 2, 0, 6, 20)"),
    QStringLiteral(
        "INSERT INTO KAPAK (ID, SERIID, BASLANGICACI, BITISACI, SOLKAPAKETKALINLIGI, "
        "SAGKAPAKETKALINLIGI, SOLKAPAKICOLCU, SAGKAPAKICOLCU) VALUES (20, 3, 0, 0, 5, 5, 20, 20)"),
    QStringLiteral("INSERT INTO KAPAK (ID, SERIID, BASLANGICACI, BITISACI, SAGKAPAKETKALINLIGI, "
                   "SAGKAPAKICOLCU) VALUES (21, 3, 180, 180, 3, 10)"),
    QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'Deneme')"),
    QStringLiteral("INSERT INTO BALKON (ID, CARIID, BALKONID) VALUES (1, 1, 3)"),
};

// Builds a CEPHE insert for balcony 1 with height 2000, angle 0 and BALKONSISTEMI 3, the seeded
// series; extra is added to the column list and values to the value list, so each must start with
// a comma, as in ", KULP" with ", '1003'".
QString facade(int id, int sistem, int uzunluk, int sol, int sag, const QString &extra = {},
               const QString &values = {}) {
    return QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SISTEMNO, UZUNLUK, YUKSEKLIK, "
                          "SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI%1) VALUES (%2, 1, "
                          "%3, %4, 2000, %5, %6, 0, 3%7)")
        .arg(extra)
        .arg(id)
        .arg(sistem)
        .arg(uzunluk)
        .arg(sol)
        .arg(sag)
        .arg(values);
}

void seed(vc::store::TDM &dm, const QStringList &facades) {
    // kSeed runs first, because the facades need balcony 1 and series 3; a failed statement is
    // reported with its SQL text.
    for (const QString &sql : kSeed + facades)
        QVERIFY2(dm.ExecQuery(sql), qPrintable(sql));
    // Refreshing lets the open tables see the inserted rows; the locates then make balcony 1 and
    // series 3 the current rows that the calculation and the seal lookup read.
    dm.T_Seri->refresh();
    dm.T_Cari->refresh();
    QVERIFY(dm.T_Balkon->locate(QStringLiteral("ID"), 1));
    QVERIFY(dm.T_Seri->locate(QStringLiteral("ID"), 3));
}

// Reads one facade column through the test's own connection; a column the run never wrote comes
// back as an empty string, which the checks below compare with QString().
QString stored(vc::store::TDM &dm, int id, const char *column) {
    return dm.ExecSQL(
        QStringLiteral("SELECT %1 FROM CEPHE WHERE ID = %2").arg(QLatin1String(column)).arg(id));
}

using Run = vc::test::ProcessRun;

// Same launcher as the CLI test: exit code plus captured output and error.
Run cli(const QStringList &args) {
    return vc::test::runProcess(QStringLiteral(VERDALCAM_CLI), args);
}

} // namespace

class TestHesap : public QObject {
    Q_OBJECT
private slots:
    void windowCalculatesAndDraws();
    void failureStopsRunKeepsEarlierFacades();
    void unreadableStoredListIsOneMessage();
    void yenidenHesaplaRecomputesStoredLists();
    void tabChangeRecalculatesUnlessReport();
    void sealsOfSystem();
    void drawingColoursFromFacade();
    void cliCalcSealsDraw();
};

void TestHesap::windowCalculatesAndDraws() {
    TempDb t;
    MessageAnswers answers;
    auto p = startProgram();
    seed(*p->dm, {facade(1, 1, 3000, 2, 2), facade(2, 2, 1000, 1, 0), facade(3, 1, 1500, 1, 1)});
    TFormMain *w = p->mainWindow.get();
    // BRONZ is added to the colour combo so that the run can report it through CamRengiIndex.
    w->findChild<QComboBox *>(QStringLiteral("cxComboBox4"))->addItem(QStringLiteral("BRONZ"));
    w->SetSistemTabs({QStringLiteral("1"), QStringLiteral("2")});
    // Tab "1" is current, so only facades 1 and 3 (system 1) are calculated; facade 2 keeps its
    // empty lists.
    w->BalkonHesapla(true, false);
    QCOMPARE(answers.count(), 0);
    QCOMPARE(w->CamRengiIndex, QStringLiteral("BRONZ"));
    // The first facade of system 1 (worked example: the next facade of the system takes the
    // 0° cover at its left end as well, facade 2 belongs to system 2 and is not touched).
    QCOMPARE(stored(*p->dm, 1, "CAMUZUNLUK"), QStringLiteral("725\r\n725\r\n725\r\n725\r\n"));
    // Each stored list has one value per panel, each ending in CR LF; facade 1 has 2 + 2 panels,
    // so both lists hold four entries.
    QCOMPARE(stored(*p->dm, 1, "BAZAUZUNLUK"), QStringLiteral("695\r\n705\r\n705\r\n695\r\n"));
    QCOMPARE(stored(*p->dm, 1, "CAMTOPLAM"), QStringLiteral("2908"));
    QVERIFY(!stored(*p->dm, 3, "CAMUZUNLUK").isEmpty());
    QCOMPARE(stored(*p->dm, 2, "CAMUZUNLUK"), QString());
    // T_Cephe ends on its last row; the picture and the panel map are rebuilt (4 + 2 panels).
    QCOMPARE(p->dm->T_Cephe->recNo(), 3);
    QVERIFY(!w->Image2->pixmap().isNull());
    // 6 = the 4 panels of facade 1 plus the 2 of facade 3, in facade order, so entry 4 (from 0) is
    // the first panel of facade 3.
    QCOMPARE(w->CamPosCount, 6);
    QCOMPARE(w->CamPos[4].Cephe, 3);
    QVERIFY(w->Image3->pixmap().isNull());
    w->BalkonHesapla(false, true);
    // Image3 stays empty after the first run and is drawn only when the second argument is true;
    // its 238-pixel height matches the PNG that the CLI draw command writes below.
    QVERIFY(!w->Image3->pixmap().isNull());
    QCOMPARE(w->Image3Resim.height(), 238);
}

void TestHesap::failureStopsRunKeepsEarlierFacades() {
    TempDb t;
    MessageAnswers answers;
    auto p = startProgram();
    // Facade 2 has 2,100 panels: its glass list does not fit CAMUZUNLUK, the post is refused.
    seed(*p->dm, {facade(1, 1, 3000, 2, 2), facade(2, 1, 2100000, 1050, 1050),
                  facade(3, 1, 1500, 1, 1, QStringLiteral(", CAMUZUNLUK, BAZAUZUNLUK"),
                         QStringLiteral(", 'x', 'y'"))});
    TFormMain *w = p->mainWindow.get();
    w->SetSistemTabs({QStringLiteral("1")});
    w->BalkonHesapla(true, false);
    // Facade 2 stops the run with one message; facade 1 was stored before it, and facade 3 after
    // it keeps its 'x'.
    QCOMPARE(answers.count(), 1);
    QVERIFY2(answers.last().startsWith(QStringLiteral("HATA: 0 - ")), qPrintable(answers.last()));
    QCOMPARE(stored(*p->dm, 1, "CAMUZUNLUK"), QStringLiteral("725\r\n725\r\n725\r\n725\r\n"));
    QCOMPARE(stored(*p->dm, 2, "CAMUZUNLUK"), QString());           // cleared, stays marked
    QCOMPARE(stored(*p->dm, 3, "CAMUZUNLUK"), QStringLiteral("x")); // not touched
    QVERIFY(w->Image2->pixmap().isNull());                          // not redrawn
    // No panel map is left because the failed run skips the drawing.
    QCOMPARE(w->CamPosCount, 0);
    // The failed post leaves T_Cephe browsing, not stuck in edit mode.
    QVERIFY(p->dm->T_Cephe->state() == vc::store::TableState::Browse);
}

void TestHesap::unreadableStoredListIsOneMessage() {
    TempDb t;
    MessageAnswers answers;
    auto p = startProgram();
    seed(*p->dm, {facade(1, 1, 3000, 2, 2)});
    TFormMain *w = p->mainWindow.get();
    w->SetSistemTabs({QStringLiteral("1")});
    // A first clean run stores the lists and draws the 4 panels that the later checks compare
    // against.
    w->BalkonHesapla(false, false);
    QCOMPARE(answers.count(), 0);
    const QImage before = w->Image2Resim;
    // A stored glass list that is not a number: kept by a run without Sifirla, not drawable.
    QVERIFY(
        p->dm->ExecQuery(QStringLiteral("UPDATE CEPHE SET CAMUZUNLUK = 'a' || ASCII_CHAR(13) || "
                                        "ASCII_CHAR(10) || 'b' || ASCII_CHAR(13) || ASCII_CHAR(10)"
                                        " || 'c' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'd' || "
                                        "ASCII_CHAR(13) || ASCII_CHAR(10)")));
    p->dm->T_Cephe->refresh();
    // Without a reset the run keeps the stored 'a' to 'd' list, cannot read it as numbers, and
    // gives one message; the picture and the 4-panel map stay as they were.
    w->BalkonHesapla(false, false);
    QCOMPARE(answers.count(), 1);
    QVERIFY2(answers.last().startsWith(QStringLiteral("HATA: 0 - ")), qPrintable(answers.last()));
    QCOMPARE(w->Image2Resim, before);
    QCOMPARE(w->CamPosCount, 4);
}

void TestHesap::yenidenHesaplaRecomputesStoredLists() {
    TempDb t;
    MessageAnswers answers;
    auto p = startProgram();
    // Stored lists from an older series setting: kept by a plain run, redone by the button.
    seed(*p->dm, {facade(1, 1, 3000, 2, 2, QStringLiteral(", CAMUZUNLUK, BAZAUZUNLUK"),
                         QStringLiteral(", '1' || ASCII_CHAR(13) || ASCII_CHAR(10), '1'"))});
    TFormMain *w = p->mainWindow.get();
    w->SetSistemTabs({QStringLiteral("1")});
    // RzBitBtn15 recalculates anyway and replaces it with the four 725 entries.
    w->findChild<QPushButton *>(QStringLiteral("RzBitBtn15"))->click();
    QCOMPARE(answers.count(), 0);
    QCOMPARE(stored(*p->dm, 1, "CAMUZUNLUK"), QStringLiteral("725\r\n725\r\n725\r\n725\r\n"));
    QCOMPARE(w->CamPosCount, 4);
}

void TestHesap::tabChangeRecalculatesUnlessReport() {
    TempDb t;
    MessageAnswers answers;
    auto p = startProgram();
    seed(*p->dm, {facade(1, 1, 3000, 2, 2), facade(2, 3, 1000, 1, 0)});
    TFormMain *w = p->mainWindow.get();
    w->SetSistemTabs({QStringLiteral("1"), QStringLiteral("3")});
    // With RaporAl set, moving to the system 3 tab calculates nothing, so facade 2 stays empty.
    w->RaporAl = true;
    w->cxTabControl1->setCurrentIndex(1);
    QCOMPARE(stored(*p->dm, 2, "CAMUZUNLUK"), QString());
    w->RaporAl = false;
    w->cxTabControl1->setCurrentIndex(0);
    QVERIFY(!stored(*p->dm, 1, "CAMUZUNLUK").isEmpty());
    QCOMPARE(stored(*p->dm, 2, "CAMUZUNLUK"), QString());
    // Now that RaporAl is cleared, returning to the system 3 tab calculates facade 2: one panel of
    // 958 from 1000 mm.
    w->cxTabControl1->setCurrentIndex(1);
    QCOMPARE(stored(*p->dm, 2, "CAMUZUNLUK"), QStringLiteral("958\r\n"));
    QCOMPARE(answers.count(), 0);
}

void TestHesap::sealsOfSystem() {
    TempDb t;
    auto p = startProgram();
    // KULP '1003' on facade 1 gives the quoted handle name that GetFitilBilgileri puts into Kulp.
    seed(*p->dm, {facade(1, 1, 3000, 2, 2, QStringLiteral(", KULP"), QStringLiteral(", '1003'")),
                  facade(2, 2, 1000, 1, 0)});
    TFormMain *w = p->mainWindow.get();
    w->SetSistemTabs({QStringLiteral("1"), QStringLiteral("2")});
    w->BalkonHesapla(false, false);
    w->GetFitilBilgileri();
    QCOMPARE(w->Kulp, QStringLiteral("'(ŞIKŞIK KULP)'"));
    QVERIFY(!w->Fitil.isEmpty());
    // The seal lookup leaves T_Cephe on facade 1, the last facade of system 1 here, and T_Seri on
    // series 3.
    QCOMPARE(p->dm->T_Cephe->asInt(QStringLiteral("ID")), 1); // the system's last facade
    QCOMPARE(p->dm->T_Seri->asInt(QStringLiteral("ID")), 3);
    QCOMPARE(w->windowTitle(), QStringLiteral("Verdal Cam Balkon Hesaplama - "));
}

void TestHesap::drawingColoursFromFacade() {
    TempDb t;
    auto p = startProgram();
    seed(*p->dm, {facade(1, 1, 3000, 2, 2, QStringLiteral(", CAMRENGI, SISTEM"),
                         QStringLiteral(", 'BRONZ', 'SİYAH'")),
                  facade(2, 1, 1000, 1, 0, QStringLiteral(", CAMRENGI, SISTEM, RAL"),
                         QStringLiteral(", 'MAVİ', 'SİYAH', 3020"))});
    TFormMain *w = p->mainWindow.get();
    // Colours come from the current T_Cephe row, so first() and next() choose which facade is
    // read.
    p->dm->T_Cephe->first();
    w->CizimRenkleriniAyarla();
    QCOMPARE(w->CamRengi, QColor(QRgb(0xCD7F32)));
    QCOMPARE(w->ProfilRengi, QColor(Qt::black));
    p->dm->T_Cephe->next();
    w->CizimRenkleriniAyarla();
    QCOMPARE(w->CamRengi, QColor(QRgb(0xADD8E6)));
    QCOMPARE(w->ProfilRengi, QColor(QRgb(0xCC0605))); // RAL 3020 over the finish name
    // The drawing paints the profile in ProfilRengi.
    w->SetSistemTabs({QStringLiteral("1")});
    w->BalkonHesapla(false, false);
    // A point 2 pixels left of and above the first panel's rectangle lies on the profile, so it
    // must carry the RAL colour of facade 2.
    QCOMPARE(QColor(w->Image2Resim.pixel(w->CamPos[0].R.Left - 2, w->CamPos[0].R.Top - 2)).rgb(),
             QColor(QRgb(0xCC0605)).rgb());
}

void TestHesap::cliCalcSealsDraw() {
    TempDb t;
    {
        vc::store::TDM dm(t.path());
        seed(dm, {facade(1, 1, 3000, 2, 2), facade(2, 2, 1000, 1, 0), facade(3, 1, 1500, 1, 1)});
    }
    Run r = cli({QStringLiteral("calc"), QStringLiteral("--db"), t.path(),
                 QStringLiteral("--balcony"), QStringLiteral("1")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // Each calc line is tab-separated: facade ID, system, the glass list and the base list joined
    // by spaces, then the total; one line for each of the three facades.
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("1\t1\t725 725 725 725\t695 705 705 695\t2908"));
    QVERIFY(lines[1].startsWith(QStringLiteral("2\t2\t958\t")));
    r = cli({QStringLiteral("seals"), QStringLiteral("--db"), t.path(), QStringLiteral("--balcony"),
             QStringLiteral("1"), QStringLiteral("--system"), QStringLiteral("1")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // The seal output ends with an empty Kulp because no facade here sets KULP.
    QVERIFY(r.out.endsWith(QStringLiteral("Kulp=''\n")));
    const QString png = t.dir() + QStringLiteral("/s1.png");
    r = cli({QStringLiteral("draw"), QStringLiteral("--db"), t.path(), QStringLiteral("--balcony"),
             QStringLiteral("1"), QStringLiteral("--system"), QStringLiteral("1"),
             QStringLiteral("--png"), png});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(QImage(png).height() == 238);
    QVERIFY(r.out.endsWith(QStringLiteral("AcilirKanat=0\n")));
    // Seven lines: one per panel of the 4 + 2 panels, plus the closing count line.
    QCOMPARE(r.out.count(u'\n'), 7); // 6 panels and the count
    r = cli({QStringLiteral("calc"), QStringLiteral("--db"), t.path(), QStringLiteral("--balcony"),
             QStringLiteral("99")});
    // Balcony 99 does not exist, so calc fails with exit 1.
    QCOMPARE(r.code, 1);
    // A system the balcony does not have is an error for every command, not an empty answer.
    for (const char *command : {"calc", "seals", "draw"}) {
        r = cli({QLatin1String(command), QStringLiteral("--db"), t.path(),
                 QStringLiteral("--balcony"), QStringLiteral("1"), QStringLiteral("--system"),
                 QStringLiteral("99"), QStringLiteral("--png"), png});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("99 numaralı sistem yok")), qPrintable(r.err));
        // On an error nothing is written to standard output, so a script cannot take it for an
        // empty result.
        QVERIFY(r.out.isEmpty());
    }
}

QTEST_MAIN(TestHesap)
#include "tst_hesap.moc"
