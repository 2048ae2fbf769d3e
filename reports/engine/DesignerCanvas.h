// The designer's canvas: the scene items of bands and objects and the rulers beside the view.
// Used by the designer window only.
#pragma once

#include "reports/engine/DesignerWindow.h"

#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QWidget>
#include <cmath>

namespace vc::reports {

namespace designer {

// Height of the caption strip painted above each band, in scene millimetres.
inline constexpr double CaptionMm = 5;
inline constexpr double BandGapMm = 2;
inline constexpr double PageGapMm = 15;
// A press within this distance of an object's bottom-right corner starts a resize instead of a
// move.
inline constexpr double HandleMm = 2;
// Scene units are millimetres. At 96 dpi a millimetre is 96/25.4 ≈ 3.78 pixels, so this scale
// shows true size.
inline constexpr double ViewScale = 96.0 / 25.4; // 100 %: a millimetre on screen

// Rounds to the nearest multiple of the grid step. With a hypothetical 5 mm grid, 13 gives 15 and
// 12 gives 10.
inline double snap(double v) {
    return std::round(v / DesignerWindow::GridMm) * DesignerWindow::GridMm;
}

// Indexes this array with BandKind's integer value, so the names must follow the enum's order for
// kinds 0 to 5.
inline QString bandCaption(const Band &b) {
    static const char *const names[] = {"Rapor Başlığı", "Sayfa Başlığı", "Veri",
                                        "Alt Bant",      "Rapor Özeti",   "Sayfa Altlığı"};
    // For example, "Veri: MasterData1 (T_Cam)", where the part in brackets appears only for a
    // bound band.
    QString caption =
        QString::fromUtf8(names[static_cast<int>(b.kind)]) + QStringLiteral(": ") + b.name;
    if (!b.dataSet.isEmpty())
        caption += QStringLiteral(" (%1)").arg(b.dataSet);
    return caption;
}

// Text painted in a scene measured in millimetres: fonts are given in points, so the painter
// is scaled from device pixels to millimetres while drawing it.
inline void drawMmText(QPainter *p, const QRectF &rectMm, int flags, const QString &text,
                       const QFont &font) {
    // k is millimetres per device pixel: 25.4/96 ≈ 0.265 at 96 dpi. The rectangle is divided by k
    // so that drawText works in device units and the point size resolves there.
    const double k = 25.4 / p->device()->logicalDpiY();
    p->save();
    p->scale(k, k);
    p->setFont(font);
    p->drawText(QRectF(rectMm.x() / k, rectMm.y() / k, rectMm.width() / k, rectMm.height() / k),
                flags, text);
    p->restore();
}

} // namespace designer

// A band drawn as a rectangle of the page's printable width and the band's height, with its
// caption in the strip above (negative y). Objects are parented to it, so their positions are
// band-relative.
class DesignBandItem : public QGraphicsRectItem {
public:
    DesignBandItem(DesignPath path, const Band &band, const Page &page)
        : QGraphicsRectItem(0, 0, page.printableWidth(), band.height), path_(path),
          caption_(designer::bandCaption(band)),
          columns_(band.kind == BandKind::MasterData ? page.columns : 1),
          columnWidth_(page.effectiveColumnWidth()) {
        setPen(QPen(QColor(150, 150, 150), 0));
        setBrush(Qt::white);
        setFlag(ItemIsSelectable, true);
    }
    DesignPath path() const { return path_; }

    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override {
        p->fillRect(rect(), isSelected() ? QColor(235, 242, 255) : QColor(Qt::white));
        p->setPen(QPen(QColor(220, 220, 220), 0));
        // Faint vertical guide lines every 5 mm across the band.
        for (double x = 5; x < rect().width(); x += 5)
            p->drawLine(QPointF(x, 0), QPointF(x, rect().height()));
        p->setPen(QPen(QColor(120, 120, 200), 0, Qt::DashLine));
        // A dashed divider at each column boundary, at c × columnWidth_ for c from 1 to columns_ −
        // 1.
        for (int c = 1; c < columns_; ++c)
            p->drawLine(QPointF(c * columnWidth_, 0), QPointF(c * columnWidth_, rect().height()));
        p->setPen(QPen(QColor(150, 150, 150), 0));
        p->drawRect(rect());
        const QRectF caption(0, -designer::CaptionMm, rect().width(), designer::CaptionMm);
        p->fillRect(caption, QColor(200, 210, 230));
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(8);
        p->setPen(Qt::black);
        designer::drawMmText(p, caption.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             caption_, f);
    }
    // Extends upward by the caption height, plus half a millimetre all round, so that repaints
    // cover the caption and the outline.
    QRectF boundingRect() const override {
        return rect().adjusted(-0.5, -designer::CaptionMm - 0.5, 0.5, 0.5);
    }

private:
    DesignPath path_;
    QString caption_;
    int columns_;
    double columnWidth_;
};

// Holds its own copy of the ReportObject. Edits change only the item until objectsGeometryEdited
// writes them into the template and the scene is rebuilt.
class DesignObjectItem : public QGraphicsRectItem {
public:
    DesignObjectItem(DesignerWindow *w, DesignPath path, const ReportObject &o)
        : w_(w), path_(path), o_(o) {
        // Very small objects get at least 0.5 mm so they stay clickable. A line's rectangle is
        // normalised and padded; for example, width −10 and height 0 give the rectangle (−10.5,
        // −0.5, 11 × 1).
        setRect(QRectF(0, 0, std::max(o.width, 0.5), std::max(o.height, 0.5)));
        if (o.kind == ObjectKind::Line)
            setRect(QRectF(0, 0, o.width, o.height).normalized().adjusted(-0.5, -0.5, 0.5, 0.5));
        setPos(o.left, o.top);
        setFlags(ItemIsSelectable | ItemIsMovable | ItemSendsGeometryChanges);
        setToolTip(o.name);
    }
    const ReportObject &object() const { return o_; }
    DesignPath path() const { return path_; }

    // Snaps each proposed position to the grid before the item moves, so dragging always lands on
    // grid points.
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override {
        if (change == ItemPositionChange)
            return QPointF(designer::snap(value.toPointF().x()),
                           designer::snap(value.toPointF().y()));
        return QGraphicsRectItem::itemChange(change, value);
    }

    // Only a left press near the bottom-right corner, in item coordinates, starts a resize, and
    // never on a line. The event is accepted so the base class does not also start a move.
    void mousePressEvent(QGraphicsSceneMouseEvent *e) override {
        const QPointF corner = rect().bottomRight();
        resizing_ = o_.kind != ObjectKind::Line && e->button() == Qt::LeftButton &&
                    std::abs(e->pos().x() - corner.x()) <= designer::HandleMm &&
                    std::abs(e->pos().y() - corner.y()) <= designer::HandleMm;
        if (resizing_) {
            setSelected(true);
            e->accept();
            return;
        }
        QGraphicsRectItem::mousePressEvent(e);
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent *e) override {
        if (!resizing_) {
            QGraphicsRectItem::mouseMoveEvent(e);
            return;
        }
        // The new size follows the cursor relative to the item's origin, snapped, and never
        // smaller than one grid step.
        prepareGeometryChange();
        setRect(QRectF(0, 0, std::max(GridMm(), designer::snap(e->pos().x())),
                       std::max(GridMm(), designer::snap(e->pos().y()))));
    }
    // Collects every selected object whose position or size now differs from its stored copy. This
    // item is always included, even if it is not selected.
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *e) override {
        if (!resizing_)
            QGraphicsRectItem::mouseReleaseEvent(e);
        resizing_ = false;
        // Every selected object moves with the mouse; collect all that changed.
        QList<QPair<DesignPath, QRectF>> edits;
        QList<QGraphicsItem *> items = scene()->selectedItems();
        if (!items.contains(this))
            items << this;
        for (QGraphicsItem *i : items)
            if (auto *o = dynamic_cast<DesignObjectItem *>(i); o && o->edited())
                edits << qMakePair(o->path_, o->editedRect());
        // A press with no movement, such as a plain click, records no edit.
        if (edits.isEmpty())
            return;
        // The scene is rebuilt after the edit; leave this item's event handler first.
        QMetaObject::invokeMethod(
            w_, [w = w_, edits] { w->objectsGeometryEdited(edits); }, Qt::QueuedConnection);
    }

    // Lines are compared by position only, since their rectangle is the padded, normalised one
    // rather than their width and height.
    bool edited() const {
        return pos() != QPointF(o_.left, o_.top) ||
               (o_.kind != ObjectKind::Line && rect().size() != QSizeF(o_.width, o_.height));
    }
    // Lines keep their stored signed width and height; only their position can change.
    QRectF editedRect() const {
        if (o_.kind == ObjectKind::Line)
            return QRectF(pos(), QSizeF(o_.width, o_.height));
        return QRectF(pos(), rect().size());
    }

    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override {
        const QRectF r = rect();
        p->save();
        // Hidden objects are still drawn, but faded, so they can be found and selected.
        if (!o_.visible)
            p->setOpacity(0.35);
        switch (o_.kind) {
        case ObjectKind::Memo:
        case ObjectKind::Rect: {
            if (o_.fill.isValid())
                p->fillRect(r, o_.fill);
            // Frame widths are stored in points. One point is 25.4/72 ≈ 0.353 mm, since the scene
            // is in millimetres.
            QPen framePen(o_.frame.color, o_.frame.width * 25.4 / 72);
            p->setPen(framePen);
            if (o_.frame.sides & FrameLeft)
                p->drawLine(r.topLeft(), r.bottomLeft());
            if (o_.frame.sides & FrameTop)
                p->drawLine(r.topLeft(), r.topRight());
            if (o_.frame.sides & FrameRight)
                p->drawLine(r.topRight(), r.bottomRight());
            if (o_.frame.sides & FrameBottom)
                p->drawLine(r.bottomLeft(), r.bottomRight());
            // Frameless memos and rectangles get a dotted guide so their extent stays visible.
            if (!o_.frame.sides) {
                p->setPen(QPen(QColor(190, 190, 190), 0, Qt::DotLine));
                p->drawRect(r);
            }
            if (o_.kind == ObjectKind::Memo) {
                QFont f(o_.font.family);
                f.setPointSizeF(o_.font.pointSize);
                f.setBold(o_.font.bold);
                f.setItalic(o_.font.italic);
                int flags = o_.hAlign == HAlign::Center  ? Qt::AlignHCenter
                            : o_.hAlign == HAlign::Right ? Qt::AlignRight
                                                         : Qt::AlignLeft;
                flags |= o_.vAlign == VAlign::Center   ? Qt::AlignVCenter
                         : o_.vAlign == VAlign::Bottom ? Qt::AlignBottom
                                                       : Qt::AlignTop;
                if (o_.wordWrap)
                    flags |= Qt::TextWordWrap;
                p->setPen(o_.font.color);
                QString text = o_.text;
                // A memo with no text but with a before-print script shows that script in
                // brackets.
                if (text.isEmpty() && !o_.beforePrintText.isEmpty())
                    text = QStringLiteral("[") + o_.beforePrintText + QStringLiteral("]");
                // Clips to the rectangle so long text does not spill over its neighbours.
                p->setClipRect(r);
                designer::drawMmText(p, r.adjusted(0.5, 0.3, -0.5, -0.3), flags, text, f);
            }
            break;
        }
        case ObjectKind::Picture:
            if (!o_.picture.isNull()) {
                p->drawImage(r, o_.picture);
            } else {
                p->setPen(QPen(QColor(120, 120, 120), 0, Qt::DashLine));
                p->drawRect(r);
                p->drawLine(r.topLeft(), r.bottomRight());
                p->drawLine(r.topRight(), r.bottomLeft());
                QFont f(QStringLiteral("Arial"));
                f.setPointSizeF(8);
                designer::drawMmText(p, r, Qt::AlignCenter, o_.name, f);
            }
            break;
        case ObjectKind::Line: {
            QPen pen(o_.lineColor, std::max(o_.lineWidth * 25.4 / 72, 0.1));
            p->setPen(pen);
            // Adding 0.5 undoes the padding from the constructor. Negative dimensions swap the
            // ends: width −10 draws from (0, 0) to (−10, 0) in item coordinates.
            const QPointF origin = r.topLeft() + QPointF(0.5, 0.5);
            p->drawLine(
                origin + QPointF(o_.width < 0 ? -o_.width : 0, o_.height < 0 ? -o_.height : 0),
                origin + QPointF(o_.width < 0 ? 0 : o_.width, o_.height < 0 ? 0 : o_.height));
            break;
        }
        case ObjectKind::SubReport: {
            p->setPen(QPen(QColor(60, 120, 60), 0, Qt::DashLine));
            p->drawRect(r);
            QFont f(QStringLiteral("Arial"));
            f.setPointSizeF(8);
            designer::drawMmText(p, r, Qt::AlignCenter,
                                 QStringLiteral("Alt rapor: %1").arg(o_.subPage), f);
            break;
        }
        }
        p->restore();
        // The selection outline is drawn after restore(), so it is not faded for hidden objects.
        // Lines get no resize handle, matching mousePressEvent.
        if (isSelected()) {
            p->setPen(QPen(QColor(0, 90, 220), 0, Qt::DashLine));
            p->setBrush(Qt::NoBrush);
            p->drawRect(r);
            if (o_.kind != ObjectKind::Line)
                p->fillRect(QRectF(r.bottomRight() - QPointF(1.2, 1.2), QSizeF(1.2, 1.2)),
                            QColor(0, 90, 220));
        }
    }

private:
    static double GridMm() { return DesignerWindow::GridMm; }
    DesignerWindow *w_;
    DesignPath path_;
    ReportObject o_;
    bool resizing_ = false;
};

// Millimetre ruler along the top or the left of the view.
class Ruler : public QWidget {
public:
    // A fixed thickness of 20 px for the top ruler and 24 px for the left one.
    Ruler(QGraphicsView *view, Qt::Orientation o) : view_(view), o_(o) {
        if (o == Qt::Horizontal)
            setFixedHeight(20);
        else
            setFixedWidth(24);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(245, 245, 240));
        p.setPen(QColor(90, 90, 90));
        QFont f = font();
        f.setPointSize(7);
        p.setFont(f);
        const bool h = o_ == Qt::Horizontal;
        // The scene range visible in the viewport, taken from its two opposite corners.
        const QPointF a = view_->mapToScene(0, 0);
        const QPointF b =
            view_->mapToScene(view_->viewport()->width(), view_->viewport()->height());
        const double from = std::floor(h ? a.x() : a.y());
        const double to = h ? b.x() : b.y();
        // m11 is the view's horizontal scale factor, used here as pixels per scene millimetre for
        // both rulers.
        const double scale = view_->transform().m11();
        // Adds the viewport's offset inside the view so the ticks line up with the scene.
        const int offset = h ? view_->viewport()->x() : view_->viewport()->y();
        for (double mm = from; mm <= to; mm += 1) {
            const int v = static_cast<int>(std::round(mm));
            const double px = (mm - (h ? a.x() : a.y())) * scale + offset;
            // Ticks are 10 px long every 10 mm, 6 px every 5 mm and 3 px otherwise. Only the 10 mm
            // ticks are labelled.
            const int len = v % 10 == 0 ? 10 : v % 5 == 0 ? 6 : 3;
            // Below 2.5 px per millimetre only the 5 mm ticks are drawn. At 100 %, about 3.78 px
            // per mm, every millimetre gets a tick.
            if (scale < 2.5 && v % 5 != 0)
                continue;
            if (h) {
                p.drawLine(QPointF(px, height()), QPointF(px, height() - len));
                if (v % 10 == 0)
                    p.drawText(QPointF(px + 2, 9), QString::number(v));
            } else {
                p.drawLine(QPointF(width(), px), QPointF(width() - len, px));
                if (v % 10 == 0)
                    p.drawText(QPointF(1, px - 2), QString::number(v));
            }
        }
    }

private:
    QGraphicsView *view_;
    Qt::Orientation o_;
};

} // namespace vc::reports
