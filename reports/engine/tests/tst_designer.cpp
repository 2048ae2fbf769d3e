/*
 * Drives the designer window with synthetic mouse and key events and checks the working template
 * it edits. The first test covers dragging a picture, resizing it by its corner handle, moving two
 * selected memos at once, arrow-key nudges, changing text in the property panel, undo and redo on
 * the window's QUndoStack, and saving to a file that is then loaded again on its own. The second
 * test adds and removes bands and objects through the window's methods. It replaces the
 * askOpenFile and confirm hooks with lambdas so no dialog opens. Positions are given in scene
 * units (millimetres) and turned into viewport pixels with mapFromScene.
 */
#include "reports/engine/DesignerWindow.h"
#include "reports/engine/TemplateFile.h"
#include "reports/order/SiparisDuzeni.h"

#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

using namespace vc::reports;

namespace {

// Sends one mouse event to the viewport, since QGraphicsView takes mouse input there. The event's
// own button is NoButton for moves and LeftButton for press and release, while `buttons` is the
// set held at that moment. sendEvent delivers it before returning.
void mouse(QWidget *viewport, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, viewport->mapToGlobal(at),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(viewport, &e);
}

// Drags from one scene point (mm) to another with the left button.
void drag(QGraphicsView *view, QPointF fromMm, QPointF toMm) {
    QWidget *vp = view->viewport();
    const QPoint a = view->mapFromScene(fromMm);
    // Five intermediate moves let the view see a drag rather than a jump; QPoint division rounds,
    // so for a 12-pixel distance the steps are 2, 5, 7, 10, 12 and the last one lands exactly on
    // b.
    const QPoint b = view->mapFromScene(toMm);
    mouse(vp, QEvent::MouseButtonPress, a, Qt::LeftButton);
    for (int i = 1; i <= 5; ++i)
        mouse(vp, QEvent::MouseMove, a + (b - a) * i / 5, Qt::LeftButton);
    // The release carries no held buttons; processEvents then handles anything the view queued
    // while dragging.
    mouse(vp, QEvent::MouseButtonRelease, b, Qt::NoButton);
    QCoreApplication::processEvents();
}

} // namespace

class TstDesigner : public QObject {
    Q_OBJECT
private slots:
    void moveEditSaveAndReload() {
        QTemporaryDir dir;
        const QString file = dir.filePath("OlcuRapor.fr3");
        Report report;
        const ReportTemplate builtIn = order::siparisDuzeni();
        report.loadFromFile(file, &builtIn); // missing file: the built-in layout
        DesignerWindow w(report);
        w.resize(1200, 800);
        w.show();
        // Mapping between scene and viewport is only meaningful once the window is shown and
        // exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.isModal());

        // Move the logo "Picture1" 10 mm left and 2 mm down with the mouse.
        auto *item = w.itemFor("Picture1");
        QVERIFY(item);
        const ReportObject logo = *w.workingTemplate().findObject("Picture1");
        // The grab point is taken inside the picture in item coordinates and mapped to the scene,
        // so the press hits the item body.
        const QPointF grab = item->mapToScene(QPointF(20.3, 10.2));
        // Centering keeps the grab point inside the visible viewport; otherwise mapFromScene could
        // give a point the viewport never receives.
        w.view()->centerOn(grab);
        // The offsets are deliberately off the millimetre grid, so the results below show the grid
        // snapping: -10.2 becomes -10 and 2.1 becomes 2.
        drag(w.view(), grab, grab + QPointF(-10.2, 2.1));
        const ReportObject *moved = w.workingTemplate().findObject("Picture1");
        QCOMPARE(moved->left, 212.0); // 222.3 - 10, snapped to the millimetre grid
        QCOMPARE(moved->top, 2.0);
        QCOMPARE(w.selectedObjectName(), QStringLiteral("Picture1"));

        // Resize it by the bottom-right handle.
        item = w.itemFor("Picture1");
        // The press lands half a millimetre inside the bottom-right corner so it hits the resize
        // handle and still falls within the item's rectangle.
        const QPointF corner = item->mapToScene(item->rect().bottomRight() - QPointF(0.5, 0.5));
        drag(w.view(), corner, corner + QPointF(-20, 2));
        QCOMPARE(w.workingTemplate().findObject("Picture1")->width, 44.0);
        QCOMPARE(w.workingTemplate().findObject("Picture1")->height, 34.0);

        // Two selected objects move together: one undo step.
        const ReportObject m2 = *w.workingTemplate().findObject("Memo2");
        const ReportObject m3 = *w.workingTemplate().findObject("Memo3");
        // With both memos selected, dragging Memo3 moves the whole selection; a single undo below
        // restores both tops, so the move is recorded as one command.
        w.itemFor("Memo2")->setSelected(true);
        w.itemFor("Memo3")->setSelected(true);
        const QPointF from = w.itemFor("Memo3")->mapToScene(QPointF(2.2, 2.1));
        drag(w.view(), from, from + QPointF(0, 40));
        QCOMPARE(w.workingTemplate().findObject("Memo2")->top, m2.top + 40);
        QCOMPARE(w.workingTemplate().findObject("Memo3")->top, m3.top + 40);
        QCOMPARE(w.workingTemplate().findObject("Memo3")->left, m3.left);
        w.undoStack()->undo();
        QCOMPARE(w.workingTemplate().findObject("Memo2")->top, m2.top);
        QCOMPARE(w.workingTemplate().findObject("Memo3")->top, m3.top);

        // Arrow keys nudge by one grid step, Shift + arrow resizes.
        w.selectObject("Memo3");
        // Right moves the memo one grid step (1 mm) and Shift+Down adds 1 to its height; each key
        // press is its own undo command, which is why two undos follow.
        QTest::keyClick(w.view(), Qt::Key_Right);
        QTest::keyClick(w.view(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(w.workingTemplate().findObject("Memo3")->left, m3.left + 1);
        QCOMPARE(w.workingTemplate().findObject("Memo3")->height, m3.height + 1);
        w.undoStack()->undo();
        w.undoStack()->undo();
        QCOMPARE(w.workingTemplate().findObject("Memo3")->left, m3.left);

        // Select the title and change its text through the property panel.
        const ReportObject before = *w.workingTemplate().findObject("Memo1");
        w.selectObject("Memo1");
        // Change the heading text through the property panel.
        auto *text = w.findChild<QPlainTextEdit *>("textEdit");
        QVERIFY(text);
        // Setting the text of the panel's editor, found by object name, is enough to change the
        // working template at once.
        text->setPlainText("[T_Olcu.\"SERIADI\"] SİPARİŞ FORMU");
        QCOMPARE(w.workingTemplate().findObject("Memo1")->text,
                 QStringLiteral("[T_Olcu.\"SERIADI\"] SİPARİŞ FORMU"));

        // Undo the text, redo it.
        w.undoStack()->undo();
        QCOMPARE(w.workingTemplate().findObject("Memo1")->text, before.text);
        w.undoStack()->redo();

        QVERIFY(w.save());
        // The file is loaded separately from the window, so the checks see only what save wrote.
        const ReportTemplate back = loadTemplateFile(file);
        QCOMPARE(back.findObject("Picture1")->left, 212.0);
        QCOMPARE(back.findObject("Picture1")->width, 44.0);
        const ReportObject *saved = back.findObject("Memo1");
        QCOMPARE(saved->text, QStringLiteral("[T_Olcu.\"SERIADI\"] SİPARİŞ FORMU"));
        QCOMPARE(saved->font.family, QStringLiteral("Arial")); // not the stand-in face
        // Both pages of the built-in layout are written, not only the page that was edited.
        QCOMPARE(back.pages.size(), 2);
    }

    void addAndDeleteObjectsAndBands() {
        // The window is never shown here, because these operations need no mouse mapping; the
        // template starts with one default page and no bands.
        Report report;
        ReportTemplate t;
        t.pages << defaultPage("Page1");
        report.setTemplate(t);
        DesignerWindow w(report);
        w.addBand(int(BandKind::MasterData));
        QCOMPARE(w.workingTemplate().pages[0].bands.size(), 1);
        // addMemo places Memo1 in the only band, the master data band, and selects it.
        w.addMemo();
        QVERIFY(w.workingTemplate().findObject("Memo1"));
        QCOMPARE(w.selectedObjectName(), QStringLiteral("Memo1"));
        QTemporaryDir dir;
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::red);
        logo.save(dir.filePath("logo.png"));
        // The file-dialog hook is replaced so addPicture loads the 40×20 image from the temporary
        // directory without user input.
        w.askOpenFile = [&](const QString &, const QString &) { return dir.filePath("logo.png"); };
        w.addPicture();
        QCOMPARE(w.workingTemplate().findObject("Picture1")->picture.size(), QSize(40, 20));
        w.selectObject("Memo1");
        w.deleteSelected();
        QVERIFY(!w.workingTemplate().findObject("Memo1"));
        w.undoStack()->undo();
        QVERIFY(w.workingTemplate().findObject("Memo1"));
        // Bands are added as data, footer, title, yet they end up ordered title, data, footer, so
        // the window places bands by kind and not by the order they were added.
        w.addBand(int(BandKind::PageFooter));
        w.addBand(int(BandKind::ReportTitle));
        const QList<Band> &bands = w.workingTemplate().pages[0].bands;
        QCOMPARE(bands.size(), 3);
        QCOMPARE(bands.first().kind, BandKind::ReportTitle);
        QCOMPARE(bands.last().kind, BandKind::PageFooter);

        // Removing a band asks first; "No" keeps it.
        w.selectBand(0, 1);
        QString asked;
        // A confirm hook that returns false records the question and makes removeSelectedBand keep
        // the band.
        w.confirm = [&](const QString &q) {
            asked = q;
            return false;
        };
        w.removeSelectedBand();
        QVERIFY(asked.contains("Emin misiniz?"));
        QCOMPARE(w.workingTemplate().pages[0].bands.size(), 3);
        w.confirm = [](const QString &) { return true; };
        w.removeSelectedBand();
        QCOMPARE(w.workingTemplate().pages[0].bands.size(), 2);
        QVERIFY(!w.workingTemplate().findObject("Memo1")); // it lived in the data band
        // The picture added while the data band existed is removed together with that band as
        // well.
        QVERIFY(w.workingTemplate().findObject("Picture1") == nullptr);
    }
};

QTEST_MAIN(TstDesigner)
#include "tst_designer.moc"
