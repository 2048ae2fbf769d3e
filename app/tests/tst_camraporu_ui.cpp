// The glass list's two buttons on the real main window: "Cam Ölçüleri Yazdır" previews the list
// of the open balcony, a stored width that is not a number shows a message and nothing else,
// and "Cam Raporu Tasarımı" opens the designer on the prepared list, whose saved template the
// next print uses.
#include "app/Main.h"
#include "app/Startup.h"
#include "reports/engine/DesignerWindow.h"
#include "reports/engine/PreviewWindow.h"
#include "reports/glass/CamRaporu.h"
#include "store/DMod.h"
#include "tests/support/MessageAnswers.h"
#include "tests/support/TestSupport.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace vc;
using namespace vc::app;
using vc::test::MessageAnswers;
using vc::test::TempDb;

namespace {

// Looks up a descendant by object name and ends the whole run with qFatal when it is missing, so a
// renamed control fails at once instead of as a null dereference later.
template <class T> T *child(QWidget *w, const char *name) {
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// Balcony 1 of "Ali'nin Evi" with two facades of the folding demo series (6 and 4 panels),
// opened with "Seç" (which calculates the widths).
std::unique_ptr<Program> openBalkon() {
    auto p = startProgram();
    auto *dm = p->dm.get();
    // The doubled quote is SQL escaping for the apostrophe in the customer name that the preview
    // checks later search for.
    QStringList sql = {QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'Ali''nin Evi')"),
                       QStringLiteral("INSERT INTO BALKON (ID, CARIID, BALKONID, ACIKLAMA) VALUES "
                                      "(1, 1, 1, 'Ön')")};
    // Facade 1 is 4800 mm with 6 left panels and facade 2 is 3200 mm with 4, so the list holds 6 +
    // 4 = 10 panes.
    for (int id : {1, 2})
        sql << QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, "
                              "YUKSEKLIK, SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI, "
                              "CAMCINSI, CAMRENGI, SISTEM) VALUES (%1, 1, %1, 1, %2, 2000, %3, "
                              "0, 90, 1, 'Temperli', 'ŞEFFAF', 'BEYAZ')")
                   .arg(id)
                   .arg(id == 1 ? 4800 : 3200)
                   .arg(id == 1 ? 6 : 4);
    for (const QString &s : sql)
        if (!dm->ExecQuery(s))
            qFatal("seed failed: %s", qPrintable(s));
    // Commits the seed while keeping the transaction open, then opens the customer table before
    // "Seç" is pressed on the main window.
    dm->IBTr.CommitRetaining();
    dm->T_Cari->open();
    p->mainWindow->resize(1400, 900);
    p->mainWindow->show();
    child<QPushButton>(p->mainWindow.get(), "RzBitBtn6")->click();
    return p;
}

// Adds up the ADET column over every row of the glass table, so the result counts panes, not rows.
int panes(const reports::CamRaporuVerisi &v) {
    reports::MemTable t = v.T_Cam;
    int n = 0;
    for (t.first(); !t.eof(); t.next())
        n += t.value("ADET").toInt();
    return n;
}

} // namespace

class TstCamRaporuUi : public QObject {
    Q_OBJECT
private slots:
    void printPreviewsTheList() {
        TempDb t(true);
        MessageAnswers answers;
        auto p = openBalkon();
        TFormMain &w = *p->mainWindow;
        auto *button = child<QPushButton>(&w, "RzBitBtn10");
        QVERIFY(button->isEnabled());
        bool found = false, title = false;
        // The hook receives the preview window; its checks are deferred with a zero timer so they
        // run from the event loop after the hook returns, and reject() closes the window so
        // click() can come back.
        w.OnRaporOnizleme = [&](reports::PreviewWindow &preview) {
            QTimer::singleShot(0, &preview, [&] {
                found = preview.findNext(QStringLiteral("Ali'nin Evi"));
                title = preview.findNext(QStringLiteral("CAM LİSTESİ"));
                preview.reject();
            });
        };
        button->click();
        // Any message means the print was stopped; the last one becomes the failure text.
        QVERIFY2(answers.count() == 0, qPrintable(answers.last()));
        QVERIFY(found);
        QVERIFY(title);
        QVERIFY(w.T_Cam);
        // 10 is the 6 + 4 panels of the two seeded facades.
        QCOMPARE(panes(*w.T_Cam), 10);
    }

    void badWidthShowsOnlyAMessage() {
        TempDb t(true);
        MessageAnswers answers;
        auto p = openBalkon();
        TFormMain &w = *p->mainWindow;
        // Gives facade 2's stored glass widths a second line 'x' between CR LF pairs, so the first
        // line still parses and only the second is not a number; refresh lets the open facade
        // table see the new value.
        QVERIFY(p->dm->ExecQuery(QStringLiteral(
            "UPDATE CEPHE SET CAMUZUNLUK = '780' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'x' || "
            "ASCII_CHAR(13) || ASCII_CHAR(10) WHERE ID = 2")));
        p->dm->IBTr.CommitRetaining();
        p->dm->T_Cephe->refresh();
        bool shown = false;
        w.OnRaporOnizleme = [&](reports::PreviewWindow &preview) {
            shown = true;
            QTimer::singleShot(0, &preview, &QDialog::reject);
        };
        w.OnRaporTasarimi = [&](reports::DesignerWindow &designer) {
            shown = true;
            QTimer::singleShot(0, &designer, &QDialog::reject);
        };
        // Both buttons are pressed; each must stop at its own message before opening a window,
        // hence two answers and shown still false.
        child<QPushButton>(&w, "RzBitBtn10")->click();
        child<QPushButton>(&w, "RzBitBtn24")->click();
        QVERIFY(!shown);
        QCOMPARE(answers.count(), 2);
        // The message points at facade 2 and its second panel, the line that holds 'x'.
        QVERIFY2(answers.last().contains(QStringLiteral("2. cephenin 2. kanadının")),
                 qPrintable(answers.last()));
        // Neither button leaves a glass table behind or writes the template file into the database
        // folder.
        QVERIFY(!w.T_Cam);
        QVERIFY(!QFile::exists(t.dir() + "/CamRapor.fr3"));
    }

    void designerSavesTheTemplateTheNextPrintUses() {
        TempDb t(true);
        MessageAnswers answers;
        auto p = openBalkon();
        TFormMain &w = *p->mainWindow;
        auto *button = child<QPushButton>(&w, "RzBitBtn24");
        QVERIFY(button->isEnabled());
        bool saved = false;
        w.OnRaporTasarimi = [&](reports::DesignerWindow &designer) {
            QTimer::singleShot(0, &designer, [&] {
                // Puts a field reference followed by text into the title memo; save() must write
                // CamRapor.fr3 beside the database, which the assertions after the click check.
                designer.selectObject(QStringLiteral("MemoBaslik"));
                designer.findChild<QPlainTextEdit *>(QStringLiteral("textEdit"))
                    ->setPlainText(QStringLiteral("[T_Cari.\"UNVAN\"] CAM SİPARİŞİ"));
                saved = designer.save();
                designer.accept();
            });
        };
        button->click();
        QVERIFY2(answers.count() == 0, qPrintable(answers.last()));
        QVERIFY(saved);
        QVERIFY(QFile::exists(t.dir() + "/CamRapor.fr3"));
        bool found = false;
        // The next print must show the customer name expanded from [T_Cari."UNVAN"] followed by
        // the new words, which proves it used the saved template.
        w.OnRaporOnizleme = [&](reports::PreviewWindow &preview) {
            QTimer::singleShot(0, &preview, [&] {
                found = preview.findNext(QStringLiteral("Ali'nin Evi CAM SİPARİŞİ"));
                preview.reject();
            });
        };
        child<QPushButton>(&w, "RzBitBtn10")->click();
        QVERIFY(found);
    }
};

QTEST_MAIN(TstCamRaporuUi)
#include "tst_camraporu_ui.moc"
