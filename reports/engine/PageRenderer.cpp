/*
 * Paints the primitives of a prepared page with a QPainter. Primitive rectangles are in
 * millimetres and every coordinate is multiplied by px, the device pixels per millimetre, at draw
 * time. paintPage walks the items in list order, so later items are painted over earlier ones, and
 * dispatches each kind to a helper. Fonts and text metrics are built once per style during one
 * paintPage call and shared by all text items using that style; renderPage wraps this into a white
 * image at a given resolution.
 */
#include "reports/engine/PageRenderer.h"

#include "reports/engine/TextMetrics.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

namespace vc::reports {

namespace {

QPen penFor(const PrimitiveStyle &s, double px) {
    QPen pen(s.penColor);
    // A width of at least one device pixel keeps thin lines visible at low resolutions; flat caps
    // keep lines from extending past their endpoints.
    pen.setWidthF(std::max(s.penWidth * px, 1.0));
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void paintBox(QPainter &p, const Primitive &item, double px) {
    const PrimitiveStyle &s = *item.style;
    const QRectF r(item.rect.x() * px, item.rect.y() * px, item.rect.width() * px,
                   item.rect.height() * px);
    // The fill is painted first so the frame lines are drawn over it, each selected side as its
    // own line.
    if (s.fill.isValid())
        p.fillRect(r, s.fill);
    if (!s.frameSides)
        return;
    p.setPen(penFor(s, px));
    if (s.frameSides & FrameLeft)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (s.frameSides & FrameTop)
        p.drawLine(r.topLeft(), r.topRight());
    if (s.frameSides & FrameRight)
        p.drawLine(r.topRight(), r.bottomRight());
    if (s.frameSides & FrameBottom)
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

struct FontCache {
    // Keyed by style address, so it stays valid only while the page's styles live; it is created
    // anew for each page.
    QHash<const PrimitiveStyle *, std::pair<QFont, std::shared_ptr<TextMetrics>>> fonts;
};

void paintText(QPainter &p, const Primitive &item, double px, FontCache &cache) {
    const PrimitiveStyle &s = *item.style;
    auto it = cache.fonts.find(&s);
    if (it == cache.fonts.end())
        it = cache.fonts.insert(&s, {makeFont(s.font), std::make_shared<TextMetrics>(s.font)});
    p.setFont(it->first);
    p.setPen(s.font.color);
    // Horizontal placement uses the same millimetre measurement as the layout pass.
    const TextMetrics &metrics = *it->second;
    const QRectF &r = item.rect;
    const double textHeight = item.lines.size() * s.lineHeight;
    double top = r.top() + s.paddingY;
    // Centered text ignores paddingY. Example: a 20 mm box with two lines of 5 mm gives textHeight
    // 10, so top is 5 mm below the box top.
    if (s.vAlign == VAlign::Center)
        top = r.top() + (r.height() - textHeight) / 2;
    else if (s.vAlign == VAlign::Bottom)
        top = r.bottom() - s.paddingY - textHeight;
    for (int i = 0; i < item.lines.size(); ++i) {
        const QString &line = item.lines[i];
        // An empty line is skipped but keeps its slot, because the baseline is computed from i.
        if (line.isEmpty())
            continue;
        double x = r.left() + s.paddingX;
        const double baseLine = top + i * s.lineHeight + s.ascent;
        // Only lines that do not end a paragraph are justified; a paragraph's last line falls
        // through to normal placement.
        if (s.hAlign == HAlign::Justify && i < item.paragraphEnds.size() &&
            !item.paragraphEnds[i]) {
            // Words spread over the box: the space between them grows evenly.
            const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
            if (words.size() > 1) {
                double wordsWidth = 0;
                for (const QString &w : words)
                    wordsWidth += metrics.width(w);
                // Example: box width 100, paddingX 2, three words 80 wide give gap (100 - 4 - 80)
                // / 2 = 8; when the gap is not positive the line is drawn unjustified.
                const double gap = (r.width() - 2 * s.paddingX - wordsWidth) / (words.size() - 1);
                if (gap > 0) {
                    for (const QString &w : words) {
                        p.drawText(QPointF(x * px, baseLine * px), w);
                        x += metrics.width(w) + gap;
                    }
                    continue;
                }
            }
        }
        if (s.hAlign == HAlign::Center)
            x = r.left() + (r.width() - metrics.width(line)) / 2;
        else if (s.hAlign == HAlign::Right)
            x = r.right() - s.paddingX - metrics.width(line);
        p.drawText(QPointF(x * px, baseLine * px), line);
    }
}

void paintImage(QPainter &p, const Primitive &item, double px) {
    const PrimitiveStyle &s = *item.style;
    const QRectF box(item.rect.x() * px, item.rect.y() * px, item.rect.width() * px,
                     item.rect.height() * px);
    QRectF target = box;
    const QSizeF size = item.image.size();
    if (s.fit == PictureFit::KeepAspect && !size.isEmpty()) {
        // The image is scaled as large as fits in the box without distortion and centered.
        const QSizeF scaled = size.scaled(box.size(), Qt::KeepAspectRatio);
        target = QRectF(box.center().x() - scaled.width() / 2,
                        box.center().y() - scaled.height() / 2, scaled.width(), scaled.height());
    } else if (s.fit == PictureFit::Center) {
        // Natural size from the image's own resolution (96 dpi when it has none).
        const double dpmX = item.image.dotsPerMeterX() > 0 ? item.image.dotsPerMeterX() : 3780;
        const double dpmY = item.image.dotsPerMeterY() > 0 ? item.image.dotsPerMeterY() : 3780;
        // Pixels divided by dots per metre give metres; times 1000 gives millimetres, e.g. 378
        // pixels at 3780 give 100 mm.
        const QSizeF natural(size.width() / dpmX * 1000 * px, size.height() / dpmY * 1000 * px);
        target = QRectF(box.center().x() - natural.width() / 2,
                        box.center().y() - natural.height() / 2, natural.width(), natural.height());
    }
    p.save();
    // Clipping to the box keeps a Center image larger than its box from spilling over neighbouring
    // items; other fits draw into the whole box.
    p.setClipRect(box, Qt::IntersectClip);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(target, item.image);
    p.restore();
}

} // namespace

void paintPage(QPainter &painter, const PreparedPage &page, double px) {
    // The painter's state is restored at the end, so a caller's painter is returned as it came.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    FontCache cache;
    for (const Primitive &item : page.items) {
        switch (item.kind) {
        case Primitive::Kind::Box:
            paintBox(painter, item, px);
            break;
        case Primitive::Kind::Text:
            paintText(painter, item, px, cache);
            break;
        case Primitive::Kind::Line:
            painter.setPen(penFor(*item.style, px));
            painter.drawLine(QPointF(item.rect.left() * px, item.rect.top() * px),
                             QPointF((item.rect.left() + item.rect.width()) * px,
                                     (item.rect.top() + item.rect.height()) * px));
            break;
        case Primitive::Kind::Image:
            paintImage(painter, item, px);
            break;
        }
    }
    painter.restore();
}

QImage renderPage(const PreparedPage &page, double dpi) {
    // Pixels per millimetre: 254 dpi gives 10, so a 210 mm wide page becomes 2100 pixels; each
    // side is at least 1 pixel.
    const double px = dpi / 25.4;
    QImage image(std::max(1, qRound(page.size.width() * px)),
                 std::max(1, qRound(page.size.height() * px)), QImage::Format_RGB32);
    // Dots per metre is dpi divided by 0.0254 m per inch, so the image carries its resolution.
    const int dpm = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    // The RGB32 image starts with undefined content, so it is filled white before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, px);
    return image;
}

} // namespace vc::reports
