// The designer window's canvas: the scene built from the template, selection, and objects
// moved or resized with the mouse or the arrow keys.
#include "reports/engine/DesignerCanvas.h"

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

using namespace designer;

// Throws away every scene item and recreates them from template_, stacking the pages from top to
// bottom. While updating_ is set, selectObject returns early, so the selections restored here
// cannot overwrite selectedName_. The previous flag is restored at the end so that a nested call
// leaves an outer one's state intact.
void DesignerWindow::rebuildScene() {
    const bool wasUpdating = updating_;
    updating_ = true;
    scene_->clear();
    double y = 0;
    for (int pi = 0; pi < template_.pages.size(); ++pi) {
        const Page &page = template_.pages[pi];
        // For example, margins of 10 mm and bands 24 and 7 mm high give 10 + (5+24+2) + (5+7+2) +
        // 10 = 65 mm.
        double height = page.marginTop;
        for (const Band &b : page.bands)
            height += CaptionMm + b.height + BandGapMm;
        height += page.marginBottom;
        // Gives every page at least 20 mm of paper, even when it has no bands. The same floor is
        // used for the page step at the end of the loop.
        auto *paper = scene_->addRect(QRectF(0, y, page.width(), std::max(height, 20.0)),
                                      QPen(Qt::black, 0), QBrush(QColor(250, 250, 250)));
        paper->setZValue(-1);
        auto *title = scene_->addSimpleText(
            QStringLiteral("%1 (%2 x %3 mm)").arg(page.name).arg(page.width()).arg(page.height()));
        // The simple text item is measured in pixels. Scaling by 25.4/96 turns it into millimetres
        // at 96 dpi, and it is placed 5 mm above the paper.
        title->setScale(25.4 / 96);
        title->setPos(0, y - 5);
        double by = y + page.marginTop;
        for (int bi = 0; bi < page.bands.size(); ++bi) {
            const Band &b = page.bands[bi];
            by += CaptionMm;
            // An object index of -1 marks the path as a band rather than an object.
            auto *band = new DesignBandItem({pi, bi, -1}, b, page);
            band->setPos(page.marginLeft, by);
            scene_->addItem(band);
            // A band is shown selected only when no object is selected. Objects whose name matches
            // are selected again below.
            if (selectedBand_.page == pi && selectedBand_.band == bi && selectedName_.isEmpty())
                band->setSelected(true);
            for (int oi = 0; oi < b.objects.size(); ++oi) {
                auto *item = new DesignObjectItem(this, {pi, bi, oi}, b.objects[oi]);
                item->setParentItem(band);
                if (b.objects[oi].name == selectedName_)
                    item->setSelected(true);
            }
            by += b.height + BandGapMm;
        }
        y += std::max(height, 20.0) + PageGapMm;
    }
    // Fits the scene to its items with a 10 mm margin so the edge of the paper is not flush with
    // the view.
    scene_->setSceneRect(scene_->itemsBoundingRect().adjusted(-10, -10, 10, 10));
    updating_ = wasUpdating;
    hRuler_->update();
    vRuler_->update();
}

// A linear search over every scene item, returning the first object whose name matches.
QGraphicsRectItem *DesignerWindow::itemFor(const QString &objectName) const {
    for (QGraphicsItem *i : scene_->items())
        if (auto *o = dynamic_cast<DesignObjectItem *>(i); o && o->object().name == objectName)
            return o;
    return nullptr;
}

QString DesignerWindow::selectedObjectName() const {
    return selectedName_;
}

// Returns an empty path when nothing is selected or when the selected name no longer exists in the
// template.
DesignPath DesignerWindow::selectedPath() const {
    if (selectedName_.isEmpty())
        return {};
    for (int p = 0; p < template_.pages.size(); ++p)
        for (int b = 0; b < template_.pages[p].bands.size(); ++b)
            for (int o = 0; o < template_.pages[p].bands[b].objects.size(); ++o)
                if (template_.pages[p].bands[b].objects[o].name == selectedName_)
                    return {p, b, o};
    return {};
}

// Ignores calls made while the scene is being rebuilt and repeated calls for the same name.
// Selecting an object clears any band selection.
void DesignerWindow::selectObject(const QString &name) {
    if (updating_ || name == selectedName_)
        return;
    selectedName_ = name;
    selectedBand_ = DesignPath();
    updating_ = true;
    scene_->clearSelection();
    if (QGraphicsRectItem *item = itemFor(name))
        item->setSelected(true);
    updating_ = false;
    updatePanel();
}

// Rebuilds the scene so that the band highlight comes from rebuildScene's selectedBand_ check.
void DesignerWindow::selectBand(int page, int band) {
    selectedName_.clear();
    selectedBand_ = {page, band, -1};
    rebuildScene();
    updatePanel();
}

// Arrow keys in the view move the selected objects by one grid step; with Shift they resize them
// instead. Other keys, and arrows when no object is selected, go to the base filter.
bool DesignerWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched != view_ || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    QPointF step;
    switch (key->key()) {
    case Qt::Key_Left:
        step = QPointF(-GridMm, 0);
        break;
    case Qt::Key_Right:
        step = QPointF(GridMm, 0);
        break;
    case Qt::Key_Up:
        step = QPointF(0, -GridMm);
        break;
    case Qt::Key_Down:
        step = QPointF(0, GridMm);
        break;
    default:
        return QDialog::eventFilter(watched, event);
    }
    QList<QPair<DesignPath, QRectF>> edits;
    for (QGraphicsItem *i : scene_->selectedItems()) {
        auto *item = dynamic_cast<DesignObjectItem *>(i);
        if (!item)
            continue;
        const ReportObject &o = item->object();
        QRectF r(o.left, o.top, o.width, o.height);
        // A line's width and height may become negative, which gives its direction. Other objects
        // are held at one grid step or more, so for example a 1 mm high object cannot shrink to
        // zero.
        if (key->modifiers() & Qt::ShiftModifier) {
            if (o.kind == ObjectKind::Line) {
                r.setWidth(r.width() + step.x());
                r.setHeight(r.height() + step.y());
            } else {
                r.setWidth(std::max(GridMm, r.width() + step.x()));
                r.setHeight(std::max(GridMm, r.height() + step.y()));
            }
        } else {
            r.translate(step);
        }
        edits << qMakePair(item->path(), r);
    }
    if (edits.isEmpty())
        return QDialog::eventFilter(watched, event);
    objectsGeometryEdited(edits);
    return true;
}

void DesignerWindow::objectsGeometryEdited(const QList<QPair<DesignPath, QRectF>> &edits) {
    // Checks each path against the current template, because queued edits from the canvas may
    // arrive after the template has changed.
    auto valid = [this](const DesignPath &p) {
        return p.page < template_.pages.size() && p.band < template_.pages[p.page].bands.size() &&
               p.object >= 0 && p.object < template_.pages[p.page].bands[p.band].objects.size();
    };
    // A single invalid path drops the whole batch, so a multi-object move is applied completely or
    // not at all.
    for (const auto &e : edits)
        if (!valid(e.first))
            return;
    // All the edits go through one change() call under one name.
    change(QStringLiteral("Taşı"), [edits](ReportTemplate &t) {
        for (const auto &[path, r] : edits) {
            ReportObject &o = t.pages[path.page].bands[path.band].objects[path.object];
            o.left = r.left();
            o.top = r.top();
            o.width = r.width();
            o.height = r.height();
        }
    });
}

} // namespace vc::reports
