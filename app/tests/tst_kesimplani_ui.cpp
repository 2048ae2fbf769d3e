// "Kesim Planı" and "Kesim Listesi Tasarımı" through the real main window: the plan of the
// balcony opened with "Seç" previewed with the stock remnant of its colour, "Kesime Gönder"
// asking first, then moving the stock once and only once; a plan whose remnant another office
// took meanwhile refused with nothing stored.
#include "app/Main.h"
#include "app/Startup.h"
#include "production/ui/KesimPlaniOnizleme.h"
#include "reports/engine/DesignerWindow.h"
#include "reports/engine/PreviewWindow.h"
#include "store/DMod.h"
#include "tests/support/MessageAnswers.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

using namespace vc;
using namespace vc::app;
using vc::production::KesimPlaniOnizleme;
using vc::test::MessageAnswers;
using vc::test::TempDb;

namespace {

template <class T> T *child(QWidget *w, const char *name) {
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// A white balcony of two facades of the demo catalogue, opened with "Seç".
std::unique_ptr<Program> openBalkon() {
    auto p = startProgram();
    auto *dm = p->dm.get();
    const QStringList sql = {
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

// A white remnant as long as a new bar of the first profile cut from new bars: the plan uses
// it in place of a new bar.
QString stogaBoyKoy(store::TDM &dm, int id) {
    for (const production::ProfilPlani &p : production::kesimPlaniHesaplaDM(dm, u',').liste.planlar)
        if (p.yeniBoySayisi() > 0) {
            dm.ExecQuery(QStringLiteral("INSERT INTO ARTIK (ID, PROFIL, UZUNLUK, RENK) VALUES "
                                        "(%1, '%2', %3, 'BEYAZ')")
                             .arg(id)
                             .arg(p.ad)
                             .arg(p.boyUzunlugu));
            dm.IBTr.CommitRetaining();
            return p.ad;
        }
    qFatal("no profile is cut from new bars");
    return {};
}

QString stok(const QString &path) {
    return vc::test::committed(path, QStringLiteral("SELECT LIST(ID, ' ') FROM (SELECT ID FROM "
                                                    "ARTIK ORDER BY ID)"));
}

QList<int> kullanilanStok(const KesimPlaniOnizleme &o) {
    QList<int> ids;
    for (const production::ProfilPlani &p : o.Plan().liste.planlar)
        for (const production::KesimBoyu &b : p.boylar)
            if (b.stokId != 0)
                ids << b.stokId;
    return ids;
}

// Presses "Kesim Planı"; `adim` runs on the preview before it is shown, then it is closed.
bool kesimPlani(TFormMain &w, const std::function<void(KesimPlaniOnizleme &)> &adim) {
    bool gosterildi = false;
    w.OnKesimPlani = [&](KesimPlaniOnizleme &o) {
        gosterildi = true;
        adim(o);
        QTimer::singleShot(0, &o.Onizleme(), &QDialog::reject);
    };
    child<QPushButton>(&w, "BtnKesimPlani")->click();
    return gosterildi;
}

} // namespace

class TestKesimPlaniUi : public QObject {
    Q_OBJECT
private slots:
    void kesimeGonderBirKez();
    void hayirHicbirSeyDegistirmez();
    void baskasininAldigiArtikReddedilir();
    void tasarimci_data();
    void tasarimci();
};

void TestKesimPlaniUi::kesimeGonderBirKez() {
    TempDb t(true);
    MessageAnswers answers;
    auto p = openBalkon();
    TFormMain &w = *p->mainWindow;
    stogaBoyKoy(*p->dm, 1);
    const bool ok = kesimPlani(w, [&](KesimPlaniOnizleme &o) {
        QCOMPARE(kullanilanStok(o), QList<int>{1});
        // The action sits on the preview's tool bar.
        auto *bar = o.Onizleme().findChild<QToolBar *>();
        QVERIFY(bar && bar->actions().contains(o.actionKesimeGonder));
        QCOMPARE(o.actionKesimeGonder->text(), QStringLiteral("Kesime Gönder"));
        QVERIFY(o.Onizleme().pageCount() >= 1);
        o.actionKesimeGonder->trigger();
        QCOMPARE(answers.count(), 2);
        QCOMPARE(answers.kinds[0], MessageKind::YesNo);
        QVERIFY2(answers.texts[0].contains(QStringLiteral("Stoktan 1 artık")),
                 qPrintable(answers.texts[0]));
        QCOMPARE(answers.kinds[1], MessageKind::Information);
        QVERIFY(o.Gonderildi());
        QVERIFY(!o.actionKesimeGonder->isEnabled());
        // Sent once only: the slot called again stores nothing more.
        const QString sonra = stok(t.path());
        o.KesimeGonder();
        QCOMPARE(stok(t.path()), sonra);
    });
    QVERIFY(ok);
    // Remnant 1 left the stock; the remnants the plan keeps came in for balcony 1.
    const QString s = stok(t.path());
    QVERIFY2(!s.split(u' ').contains(QStringLiteral("1")), qPrintable(s));
    QVERIFY(!s.isEmpty());
    QCOMPARE(vc::test::committed(t.path(), QStringLiteral("SELECT COUNT(*) FROM ARTIK WHERE "
                                                          "BALKONID <> 1 OR RENK <> 'BEYAZ'")),
             QStringLiteral("0"));
}

void TestKesimPlaniUi::hayirHicbirSeyDegistirmez() {
    TempDb t(true);
    MessageAnswers answers;
    auto p = openBalkon();
    TFormMain &w = *p->mainWindow;
    stogaBoyKoy(*p->dm, 1);
    answers.queue(false);
    QVERIFY(kesimPlani(w, [&](KesimPlaniOnizleme &o) {
        o.actionKesimeGonder->trigger();
        QVERIFY(!o.Gonderildi());
        QVERIFY(o.actionKesimeGonder->isEnabled());
    }));
    QCOMPARE(answers.count(), 1);
    QCOMPARE(stok(t.path()), QStringLiteral("1"));
}

void TestKesimPlaniUi::baskasininAldigiArtikReddedilir() {
    TempDb t(true);
    MessageAnswers answers;
    auto p = openBalkon();
    TFormMain &w = *p->mainWindow;
    stogaBoyKoy(*p->dm, 7);
    QVERIFY(kesimPlani(w, [&](KesimPlaniOnizleme &o) {
        QCOMPARE(kullanilanStok(o), QList<int>{7});
        // While the preview is open, the remnant is used by another plan.
        p->dm->ExecQuery(QStringLiteral("DELETE FROM ARTIK WHERE ID = 7"));
        p->dm->IBTr.CommitRetaining();
        o.actionKesimeGonder->trigger();
        QVERIFY(!o.Gonderildi());
    }));
    QCOMPARE(answers.count(), 2);
    QCOMPARE(answers.kinds[1], MessageKind::Error);
    QVERIFY2(answers.texts[1].contains(QStringLiteral("yeniden hesaplat")),
             qPrintable(answers.texts[1]));
    QCOMPARE(stok(t.path()), QString()); // none of the plan's new remnants came in
}

void TestKesimPlaniUi::tasarimci_data() {
    QTest::addColumn<bool>("hesaplanamaz");
    QTest::newRow("balcony opened") << false;
    QTest::newRow("balcony that cannot be calculated") << true;
}

void TestKesimPlaniUi::tasarimci() {
    QFETCH(bool, hesaplanamaz);
    TempDb t(true);
    MessageAnswers answers;
    auto p = openBalkon();
    TFormMain &w = *p->mainWindow;
    if (hesaplanamaz) {
        store::TDM &dm = *p->dm;
        // A balcony of the same customer with a facade too short for its panels, made
        // current: its calculation is refused.
        dm.ExecQuery(QStringLiteral("INSERT INTO BALKON (ID, CARIID, BALKONID) VALUES (3, 1, 1)"));
        dm.ExecQuery(QStringLiteral(
            "INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, YUKSEKLIK, "
            "SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI, CAMRENGI, SISTEM) VALUES (13, "
            "3, 1, 1, 50, 2400, 6, 0, 0, 1, 'ŞEFFAF', 'BEYAZ')"));
        dm.IBTr.CommitRetaining();
        dm.T_Balkon->refresh();
        QVERIFY(dm.T_Balkon->locate(QStringLiteral("ID"), 3));
    }
    bool acildi = false;
    int satir = -1;
    w.OnKesimListesiTasarimi = [&](reports::DesignerWindow &d) {
        acildi = true;
        satir = answers.count();
        QTimer::singleShot(0, &d, &QDialog::reject);
    };
    child<QPushButton>(&w, "BtnKesimListesiTasarimi")->click();
    QVERIFY2(acildi, qPrintable(answers.texts.join(u'\n'))); // the layout can be edited either way
    if (hesaplanamaz) {
        QCOMPARE(satir, 1); // the reason shown before the designer opened
        QCOMPARE(answers.kinds[0], MessageKind::Error);
        QVERIFY2(answers.texts[0].contains(QStringLiteral("verisi olmadan")),
                 qPrintable(answers.texts[0]));
    } else {
        QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join(u'\n')));
    }
}

QTEST_MAIN(TestKesimPlaniUi)
#include "tst_kesimplani_ui.moc"
