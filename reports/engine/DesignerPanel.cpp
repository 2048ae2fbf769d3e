// The designer window's property panel: showing the selected object or band and applying
// what was typed into it.
#include "reports/engine/DesignerWindow.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyleOptionGraphicsItem>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

namespace vc::reports {

// Fills the panel from the model: page 1 for a selected object, page 2 for a valid selected band,
// page 0 otherwise. updating_ stays set throughout, so the signals these setters fire do not come
// back as edits through applyPanel. Restoring the saved value keeps nested calls correct.
void DesignerWindow::updatePanel() {
    const bool was = updating_;
    updating_ = true;
    const DesignPath path = selectedPath();
    if (path.object >= 0) {
        const ReportObject &o = template_.pages[path.page].bands[path.band].objects[path.object];
        panel_->setCurrentIndex(1);
        nameEdit_->setText(o.name);
        // The text is reset only when it differs. Typing runs textChanged, then applyPanel, then
        // apply, then this method, and an unconditional setPlainText would move the cursor on
        // every keystroke.
        if (textEdit_->toPlainText() != o.text)
            textEdit_->setPlainText(o.text);
        fontBox_->setCurrentFont(QFont(o.font.family));
        // "Arial" shows as the face that stands in for it; keep the name unless changed.
        shownFamily_ = fontBox_->currentFont().family();
        sizeBox_->setValue(o.font.pointSize);
        boldBox_->setChecked(o.font.bold);
        alignBox_->setCurrentIndex(o.hAlign == HAlign::Center    ? 1
                                   : o.hAlign == HAlign::Right   ? 2
                                   : o.hAlign == HAlign::Justify ? 3
                                                                 : 0);
        // The box shows checked only for a frame on all sides, so a partial frame shows unchecked.
        frameBox_->setChecked(o.frame.sides == FrameAll);
        fillBox_->setChecked(o.fill.isValid());
        wrapBox_->setChecked(o.wordWrap);
        visibleBox_->setChecked(o.visible);
        const double g[4] = {o.left, o.top, o.width, o.height};
        for (int i = 0; i < 4; ++i)
            geometry_[i]->setValue(g[i]);
    } else if (selectedBand_.isValid() && selectedBand_.page < template_.pages.size() &&
               selectedBand_.band < template_.pages[selectedBand_.page].bands.size()) {
        const Band &b = template_.pages[selectedBand_.page].bands[selectedBand_.band];
        panel_->setCurrentIndex(2);
        bandHeight_->setValue(b.height);
        bandDataSet_->setCurrentText(b.dataSet);
        // Only data bands can take a data set.
        bandDataSet_->setEnabled(b.kind == BandKind::MasterData);
    } else {
        panel_->setCurrentIndex(0);
    }
    updating_ = was;
}

// Builds an updated copy of the selected object from every panel widget and pushes it. Does
// nothing while updatePanel is filling the widgets or when no object is selected.
void DesignerWindow::applyPanel(int mergeId) {
    if (updating_)
        return;
    const DesignPath path = selectedPath();
    if (path.object < 0)
        return;
    const QString newName = nameEdit_->text().trimmed();
    QString select = selectedName_;
    const ReportObject &current = template_.pages[path.page].bands[path.band].objects[path.object];
    // A rename is accepted only if the new name is non-empty, different and unused. Typing another
    // object's name silently keeps the old one.
    if (!newName.isEmpty() && newName != current.name && !template_.findObject(newName))
        select = newName;
    ReportObject o = current;
    o.name = select;
    o.text = textEdit_->toPlainText();
    // The family is written only if the user picked a face other than the one displayed. This
    // keeps a stored family that the combo shows as a substitute.
    if (fontBox_->currentFont().family() != shownFamily_)
        o.font.family = fontBox_->currentFont().family();
    o.font.pointSize = sizeBox_->value();
    o.font.bold = boldBox_->isChecked();
    o.hAlign = alignBox_->currentIndex() == 1   ? HAlign::Center
               : alignBox_->currentIndex() == 2 ? HAlign::Right
               : alignBox_->currentIndex() == 3 ? HAlign::Justify
                                                : HAlign::Left;
    // Frame and fill change only when their box differs from the model, so partial frames and
    // custom fill colours survive other edits. Turning fill on uses a gray of 192.
    if (frameBox_->isChecked() != (current.frame.sides == FrameAll))
        o.frame.sides = frameBox_->isChecked() ? FrameAll : 0;
    if (fillBox_->isChecked() != current.fill.isValid())
        o.fill = fillBox_->isChecked() ? QColor(192, 192, 192) : QColor();
    o.wordWrap = wrapBox_->isChecked();
    o.visible = visibleBox_->isChecked();
    o.left = geometry_[0]->value();
    o.top = geometry_[1]->value();
    o.width = geometry_[2]->value();
    o.height = geometry_[3]->value();
    const QString oldName = current.name;
    change(
        QStringLiteral("Özellik"),
        [path, o](ReportTemplate &t) {
            t.pages[path.page].bands[path.band].objects[path.object] = o;
        },
        select, select == oldName ? mergeId : -1);
}

} // namespace vc::reports
