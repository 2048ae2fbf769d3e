// The plan view window and "verdalcam-cli draw --plan" on a real database: the system's
// facades only, a burst of slider moves redrawn once, a facade without panels, the facade
// cursor left alone.
#include "drawing/db/UsttenDM.h"
#include "drawing/ui/UsttenGorunumForm.h"
#include "store/DMod.h"
#include "tests/support/MessageAnswers.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <thread>

using namespace vc;
using namespace vc::drawing;
using vc::test::TempDb;

namespace {

// Balcony 1: system 1 with facades 11 (3000 mm, 2 + 2, angle 90), 12 (1500 mm, no panels,
// angle 90) and 14 (2500 mm, 1 + 1); system 2 with facade 13 between them in key order.
const QStringList kSeed = {
    QStringLiteral("INSERT INTO SERI (ID, SIRANO, BASLIK, ACIKLAMA, BALKON) VALUES (3, 3, 'K', "
                   "'Katlanır', 1)"),
    QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'Deneme')"),
    QStringLiteral("INSERT INTO BALKON (ID, CARIID, BALKONID, ACIKLAMA) VALUES (1, 1, 3, 'Ön')"),
    QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, YUKSEKLIK, "
                   "SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI, SABIT) VALUES "
                   "(11, 1, 1, 1, 3000, 2000, 2, 2, 90, 3, '0090')"),
    QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, YUKSEKLIK, "
                   "SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI) VALUES "
                   "(12, 1, 2, 1, 1500, 2000, 0, 0, 90, 3)"),
    QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, YUKSEKLIK, "
                   "SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI) VALUES "
                   "(13, 1, 3, 2, 4000, 2000, 3, 3, 90, 3)"),
    QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, YUKSEKLIK, "
                   "SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI) VALUES "
                   "(14, 1, 4, 1, 2500, 2000, 1, 1, 0, 3)"),
};

void seed(store::TDM &dm) {
    for (const QString &sql : kSeed)
        QVERIFY2(dm.ExecQuery(sql), qPrintable(sql));
    dm.IBTr.CommitRetaining();
    dm.T_Cari->refresh();
    QVERIFY(dm.T_Cari->locate(QStringLiteral("ID"), 1));
    QVERIFY(dm.T_Balkon->locate(QStringLiteral("ID"), 1));
    dm.T_Cephe->refresh();
}

QRgb px(const QImage &img, QPoint p) {
    return img.pixel(p) | 0xFF000000u;
}

} // namespace

class TstUsttenGorunumUi : public QObject {
    Q_OBJECT
private slots:
    void sistemCepheleriOkunur();
    void pencereCizer();
    void kaydiriciHamlesiTekCizim();
    void kapat();
    void cliPlan();
    void cliYanlisAyar_data();
    void cliYanlisAyar();
};

void TstUsttenGorunumUi::sistemCepheleriOkunur() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    store::TDM dm(t.path());
    seed(dm);
    QVERIFY(dm.T_Cephe->locate(QStringLiteral("ID"), 13));
    QList<int> ids;
    for (const design::CepheRow &c : usttenGorunumCepheleri(dm, QStringLiteral("1")))
        ids << c.ID;
    QCOMPARE(ids, (QList<int>{11, 12, 14}));
    QCOMPARE(usttenGorunumCepheleri(dm, QStringLiteral("1"))[0].SABIT, QStringLiteral("0090"));
    QCOMPARE(int(usttenGorunumCepheleri(dm, QStringLiteral("2")).size()), 1);
    QVERIFY(usttenGorunumCepheleri(dm, QStringLiteral("7")).empty());
    // A facade without a system number is drawn by the system of the empty number.
    QVERIFY(usttenGorunumCepheleri(dm, QString()).empty());
    QVERIFY(dm.ExecQuery(QStringLiteral("UPDATE CEPHE SET SISTEMNO = NULL WHERE ID = 14")));
    dm.T_Cephe->refresh();
    QVERIFY(dm.T_Cephe->locate(QStringLiteral("ID"), 13));
    QCOMPARE(int(usttenGorunumCepheleri(dm, QString()).size()), 1);
    QCOMPARE(usttenGorunumCepheleri(dm, QString()).front().ID, 14);
    // Read without moving the facade the user has chosen.
    QCOMPARE(dm.T_Cephe->value(QStringLiteral("ID")).toInt(), 13);
}

// Shown, the window draws the system at once: picture of the screen's size less 5 x 50, the
// facade without panels in the chain, no message.
void TstUsttenGorunumUi::pencereCizer() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    store::TDM dm(t.path());
    seed(dm);
    QVERIFY(dm.T_Cephe->locate(QStringLiteral("ID"), 12));
    test::MessageAnswers answers;
    TFormUsttenGorunum w(dm, QStringLiteral("1"));
    QCOMPARE(w.CizimSayisi(), 0);
    w.show();
    QCOMPARE(w.CizimSayisi(), 1);
    QCOMPARE(answers.count(), 0);
    QCOMPARE(w.windowTitle(), QStringLiteral("Üstten Görünüm"));
    QVERIFY(w.windowState() & Qt::WindowMaximized);
    QCOMPARE(w.findChild<QSlider *>(QStringLiteral("AciTB"))->maximum(), 359);
    QCOMPARE(w.findChild<QSlider *>(QStringLiteral("SolTB"))->maximum(), 1000);
    QCOMPARE(w.findChild<QSlider *>(QStringLiteral("UstTB"))->maximum(), 750);

    const QImage resim = w.Img->pixmap().toImage();
    QCOMPARE(resim.size(), usttenGorunumBoyutu(w.screen()->size()));
    const std::vector<PlanCephesiIzi> &iz = w.SonIzler();
    QCOMPARE(int(iz.size()), 3);
    QCOMPARE(iz[0].CepheId, 11);
    QCOMPARE(iz[1].CepheId, 12);
    QCOMPARE(iz[2].CepheId, 14);
    QCOMPARE(iz[0].XAci, 360);
    QCOMPARE(iz[1].XAci, 90);
    QCOMPARE(iz[2].XAci, 180);
    QCOMPARE(iz[1].Baslangic, iz[0].Bitis);
    QCOMPARE(iz[2].Baslangic, iz[1].Bitis);
    // The bare facade runs down 150 pixels and more; its rail is drawn.
    QVERIFY(iz[1].Bitis.y() - iz[1].Baslangic.y() >= 150);
    QCOMPARE(dm.T_Cephe->value(QStringLiteral("ID")).toInt(), 12);
}

// Moving the sliders several times redraws once, 750 ms after the last move, from the last
// positions.
void TstUsttenGorunumUi::kaydiriciHamlesiTekCizim() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    store::TDM dm(t.path());
    seed(dm);
    test::MessageAnswers answers;
    TFormUsttenGorunum w(dm, QStringLiteral("1"));
    w.show();
    QCOMPARE(w.CizimSayisi(), 1);
    QVERIFY(!w.Timer1->isActive());

    w.AciTB->setValue(10);
    w.SolTB->setValue(200);
    w.AciTB->setValue(30);
    // 300 ms pass before the next moves (without handling events: a busy machine must not
    // let the timer run in between).
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    QCOMPARE(w.CizimSayisi(), 1);
    w.SolTB->setValue(400);
    w.UstTB->setValue(300);
    // Each move starts the wait again.
    QVERIFY(w.Timer1->isActive());
    QVERIFY2(w.Timer1->remainingTime() > 600,
             qPrintable(QString::number(w.Timer1->remainingTime())));
    QCOMPARE(w.CizimSayisi(), 1);

    QTRY_COMPARE_WITH_TIMEOUT(w.CizimSayisi(), 2, 5000);
    QTest::qWait(1000);
    QCOMPARE(w.CizimSayisi(), 2);
    QVERIFY(!w.Timer1->isActive());
    QCOMPARE(answers.count(), 0);

    const std::vector<PlanCephesiIzi> &iz = w.SonIzler();
    QCOMPARE(iz[0].Baslangic, QPoint(400, 300));
    QCOMPARE(iz[0].XAci, 30);
    QCOMPARE(iz[1].XAci, 120);
    // The first facade's start marker, pasted blue at ("Sol" - 41, "Üst" - 1).
    const QImage resim = w.Img->pixmap().toImage();
    QCOMPARE(px(resim, QPoint(359, 299)), QColor(0, 0, 255).rgb());
}

void TstUsttenGorunumUi::kapat() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    store::TDM dm(t.path());
    seed(dm);
    TFormUsttenGorunum w(dm, QStringLiteral("1"));
    w.show();
    QVERIFY(w.isVisible());
    w.Kapat->click();
    QVERIFY(!w.isVisible());
}

// verdalcam-cli draws the same picture headless: a line per facade with its direction and
// points, a PNG of a 1920 x 1080 screen's picture, nothing stored.
void TstUsttenGorunumUi::cliPlan() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    {
        store::TDM dm(t.path());
        seed(dm);
    }
    const QString png = t.dir() + QStringLiteral("/plan.png");
    const test::ProcessRun r = test::runProcess(
        QStringLiteral(VERDALCAM_CLI),
        {QStringLiteral("draw"), QStringLiteral("--db"), t.path(), QStringLiteral("--balcony"),
         QStringLiteral("1"), QStringLiteral("--system"), QStringLiteral("1"),
         QStringLiteral("--plan"), QStringLiteral("--png"), png, QStringLiteral("--angle"),
         QStringLiteral("90"), QStringLiteral("--left"), QStringLiteral("500"),
         QStringLiteral("--top"), QStringLiteral("100")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0].section(u'\t', 0, 2), QStringLiteral("11\t90\t500,100"));
    QCOMPARE(lines[1].section(u'\t', 0, 1), QStringLiteral("12\t180"));
    QCOMPARE(lines[2].section(u'\t', 0, 1), QStringLiteral("14\t270"));
    QCOMPARE(lines[1].section(u'\t', 2, 2), lines[0].section(u'\t', 3, 3));
    const QImage resim(png);
    QCOMPARE(resim.size(), QSize(1915, 1030));
    QCOMPARE(px(resim, QPoint(459, 99)), QColor(0, 0, 255).rgb());
    // The facades keep what they held: the plan view recalculates nothing.
    QCOMPARE(test::committed(t.path(), QStringLiteral("SELECT COALESCE(CAMUZUNLUK, 'bos') FROM "
                                                      "CEPHE WHERE ID = 11")),
             QStringLiteral("bos"));
}

void TstUsttenGorunumUi::cliYanlisAyar_data() {
    QTest::addColumn<QStringList>("ek");
    QTest::addColumn<int>("kod");
    QTest::addColumn<QString>("der");
    QTest::newRow("angle out of range")
        << QStringList{QStringLiteral("--angle"), QStringLiteral("360")} << 2
        << QStringLiteral("--angle için 0 ile 359");
    QTest::newRow("left not a number")
        << QStringList{QStringLiteral("--left"), QStringLiteral("sol")} << 2
        << QStringLiteral("--left için 0 ile 1000");
    QTest::newRow("top negative") << QStringList{QStringLiteral("--top"), QStringLiteral("-1")} << 2
                                  << QStringLiteral("--top için 0 ile 750");
    QTest::newRow("no such system") << QStringList{QStringLiteral("--system"), QStringLiteral("5")}
                                    << 1 << QStringLiteral("5 numaralı sistem yok");
}

void TstUsttenGorunumUi::cliYanlisAyar() {
    QFETCH(QStringList, ek);
    QFETCH(int, kod);
    QFETCH(QString, der);
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    {
        store::TDM dm(t.path());
        seed(dm);
    }
    const QString png = t.dir() + QStringLiteral("/plan.png");
    QStringList args{QStringLiteral("draw"),
                     QStringLiteral("--db"),
                     t.path(),
                     QStringLiteral("--balcony"),
                     QStringLiteral("1"),
                     QStringLiteral("--plan"),
                     QStringLiteral("--png"),
                     png};
    if (!ek.contains(QStringLiteral("--system")))
        args << QStringLiteral("--system") << QStringLiteral("1");
    const test::ProcessRun r = test::runProcess(QStringLiteral(VERDALCAM_CLI), args + ek);
    QCOMPARE(r.code, kod);
    QVERIFY2(r.err.contains(der), qPrintable(r.err));
    QVERIFY(!QFileInfo::exists(png));
}

QTEST_MAIN(TstUsttenGorunumUi)
#include "tst_usttengorunum_ui.moc"
