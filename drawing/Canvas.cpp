/*
 * Implements the GDI-like canvas on an RGB32 QImage, with one QPainter kept open on it from
 * construction until takeImage or destruction. Rectangles, frames and single pixels are laid down
 * with integer fillRect calls, and lines with a Bresenham loop of single pixels, so shapes land on
 * exact pixels rather than on Qt's stroked outlines. Font name, size and boldness live in fields,
 * and every setter rebuilds font_, which text output and measuring both use. Fill, rectangle,
 * frame, ellipse, polygon and text calls check that the painter is active.
 */
#include "drawing/Canvas.h"

#include <QFontMetrics>
#include <QPolygonF>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace vc::drawing {

namespace {

// Font sizes are points at 96 pixels per inch, rounded as the character height of a GDI font.
int pointsToPixels(int points) {
    // Rounds points × 96 / 72 half away from zero: 8 pt gives 768, and (768 + 36) / 72 = 11
    // pixels; −8 pt gives −11.
    const int v = points * 96;
    return v >= 0 ? (v + 36) / 72 : -((-v + 36) / 72);
}

} // namespace

// A negative size is clamped to 0, which gives a null image on which the painter is never begun,
// so every guarded drawing call then does nothing.
Canvas::Canvas(int width, int height)
    : image_(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32) {
    image_.fill(Qt::white);
    if (!image_.isNull()) {
        painter_.begin(&image_);
        // With antialiasing off, every pixel is exactly one of the colours that were set.
        painter_.setRenderHint(QPainter::Antialiasing, false);
        painter_.setRenderHint(QPainter::TextAntialiasing, false);
        painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    }
    // font_ is built here so that text can be measured before any font setter runs.
    updateFont();
}

QImage Canvas::takeImage() {
    // The painter is ended before the image is moved out and stays inactive afterwards, so guarded
    // drawing calls do nothing.
    if (painter_.isActive())
        painter_.end();
    return std::move(image_);
}

Canvas::~Canvas() {
    // takeImage may already have ended the painter.
    if (painter_.isActive())
        painter_.end();
}

void Canvas::setFontName(const QString &name) {
    fontName_ = name;
    updateFont();
}

void Canvas::setFontSize(int points) {
    fontSize_ = points;
    updateFont();
}

void Canvas::setFontBold(bool bold) {
    fontBold_ = bold;
    updateFont();
}

void Canvas::updateFont() {
    QFont f(fontName_);
    // abs and the floor of 1 give a usable pixel size for negative or zero point sizes; 8 pt
    // becomes 11 pixels.
    f.setPixelSize(std::max(1, std::abs(pointsToPixels(fontSize_))));
    f.setBold(fontBold_);
    f.setStyleStrategy(QFont::NoAntialias);
    // Monochrome glyphs from the unhinted outlines keep small bold digits solid and legible.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    font_ = f;
}

void Canvas::setPixel(int x, int y, const QColor &c) {
    // Pixels outside the image are dropped, so lines may run off the picture without harm to the
    // loop.
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return;
    painter_.fillRect(x, y, 1, 1, c);
}

void Canvas::fillRect(int x1, int y1, int x2, int y2) {
    if (x2 <= x1 || y2 <= y1 || !painter_.isActive())
        return;
    // (0, 0, 3, 2) fills a 3 × 2 block: columns 0..2 and rows 0..1.
    painter_.fillRect(x1, y1, x2 - x1, y2 - y1, brush_);
}

void Canvas::rectangle(int x1, int y1, int x2, int y2) {
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    if (x2 == x1 || y2 == y1 || !painter_.isActive())
        return;
    // The whole area is filled with the pen, then all but the 1-pixel border with the brush; a
    // rectangle 2 or fewer pixels across is pen only, and one with equal corners draws nothing.
    painter_.fillRect(x1, y1, x2 - x1, y2 - y1, pen_);
    if (x2 - x1 > 2 && y2 - y1 > 2)
        painter_.fillRect(x1 + 1, y1 + 1, x2 - x1 - 2, y2 - y1 - 2, brush_);
}

void Canvas::frameRect(int x1, int y1, int x2, int y2) {
    if (x2 <= x1 || y2 <= y1 || !painter_.isActive())
        return;
    // Four 1-pixel strips; the bottom and right ones lie on y2 - 1 and x2 - 1, the last covered
    // pixels.
    painter_.fillRect(x1, y1, x2 - x1, 1, brush_);
    painter_.fillRect(x1, y2 - 1, x2 - x1, 1, brush_);
    painter_.fillRect(x1, y1, 1, y2 - y1, brush_);
    painter_.fillRect(x2 - 1, y1, 1, y2 - y1, brush_);
}

void Canvas::ellipse(int x1, int y1, int x2, int y2) {
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    if (x2 == x1 || y2 == y1 || !painter_.isActive())
        return;
    // save and restore keep the pen and brush set here from leaking into later painter calls.
    painter_.save();
    painter_.setPen(QPen(pen_, 1));
    painter_.setBrush(brush_);
    // An aliased QRect outline covers x..x+w, so this spans x1..x2-1 as the canvas requires.
    painter_.drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
    painter_.restore();
}

void Canvas::polygon(std::span<const QPoint> points) {
    if (points.empty() || !painter_.isActive())
        return;
    QPolygonF poly;
    poly.reserve(static_cast<qsizetype>(points.size()));
    // Pixel centres: a point names a pixel, Qt's integer coordinates name pixel corners.
    for (const QPoint &p : points)
        poly << QPointF(p.x() + 0.5, p.y() + 0.5);
    painter_.save();
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(brush_);
    painter_.drawPolygon(poly, Qt::OddEvenFill);
    painter_.restore();
    // The outline follows each edge, including last to first; each edge leaves out its end pixel,
    // which is the next edge's start, so every vertex is painted once.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const QPoint &a = points[i];
        const QPoint &b = points[(i + 1) % points.size()];
        linePixels(a.x(), a.y(), b.x(), b.y());
    }
    // A single point's only edge runs from it to itself and paints nothing, hence the explicit
    // pixel.
    if (points.size() == 1)
        setPixel(points[0].x(), points[0].y(), pen_);
}

void Canvas::polyline(std::span<const QPoint> points) {
    if (points.empty())
        return;
    // Each segment leaves out its end, which the next segment paints as its start; only the final
    // point stays unpainted.
    moveTo(points[0].x(), points[0].y());
    for (std::size_t i = 1; i < points.size(); ++i)
        lineTo(points[i].x(), points[i].y());
}

void Canvas::moveTo(int x, int y) {
    pos_ = QPoint(x, y);
}

void Canvas::lineTo(int x, int y) {
    linePixels(pos_.x(), pos_.y(), x, y);
    pos_ = QPoint(x, y);
}

// Bresenham from (x0, y0) towards (x1, y1), the end pixel left out.
void Canvas::linePixels(int x0, int y0, int x1, int y1) {
    // dy is kept negative so that err = dx + dy balances both steps. From (0,0) to (3,1): dx 3, dy
    // −1, err 2; the pixels painted are (0,0), (1,0) and (2,1), and the loop stops on reaching
    // (3,1). Equal endpoints paint nothing.
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0;
    int y = y0;
    while (x != x1 || y != y1) {
        setPixel(x, y, pen_);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void Canvas::textOut(int x, int y, const QString &text) {
    if (text.isEmpty() || !painter_.isActive())
        return;
    const QFontMetrics fm(font_, &image_);
    // The cell is as wide as the text's advance and as tall as the font; it is filled with the
    // brush before the glyphs, so the background is opaque.
    painter_.fillRect(x, y, fm.horizontalAdvance(text), fm.height(), brush_);
    painter_.save();
    painter_.setFont(font_);
    painter_.setPen(fontColor_);
    // drawText takes a baseline point, so the top-left corner is moved down by the ascent.
    painter_.drawText(QPoint(x, y + fm.ascent()), text);
    painter_.restore();
}

int Canvas::textWidth(const QString &text) const {
    return QFontMetrics(font_, &image_).horizontalAdvance(text);
}

int Canvas::textHeight(const QString &text) const {
    // Every text in one font gets the same height, the font's line height.
    Q_UNUSED(text);
    return QFontMetrics(font_, &image_).height();
}

void Canvas::turnedTextOut(int x, int y, const QString &text, int angle) {
    if (text.isEmpty() || !painter_.isActive())
        return;
    const QFontMetrics fm(font_, &image_);
    painter_.save();
    painter_.setFont(font_);
    painter_.setPen(fontColor_);
    painter_.translate(x, y);
    // Qt turns clockwise for positive angles because y points down, so the angle is negated: 270
    // becomes a quarter turn clockwise and the text reads downward, lying left of x.
    painter_.rotate(-angle);
    painter_.drawText(QPoint(0, fm.ascent()), text);
    painter_.restore();
}

} // namespace vc::drawing
