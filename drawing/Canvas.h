// A small off-screen canvas with the semantics of a GDI device context, painted with QPainter
// into a QImage.
//
// Coordinates name pixels. A rectangle (x1, y1, x2, y2) covers the pixels x1..x2-1 and
// y1..y2-1; a rectangle is outlined with the 1-pixel pen and filled inside with the brush.
// Lines leave out their last pixel. Text is written with its cell's top-left corner at the
// given point, on an opaque background in the brush colour. Nothing is antialiased, so every
// pixel is exactly the pen, brush or font colour.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QString>
#include <span>

namespace vc::drawing {

class Canvas {
public:
    // A canvas of the given size in pixels, filled white. Pen black, brush white, font
    // "Arial" 8 pt, regular, black.
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }

    void setPenColor(const QColor &c) { pen_ = c; }
    QColor penColor() const { return pen_; }
    void setBrushColor(const QColor &c) { brush_ = c; }
    QColor brushColor() const { return brush_; }

    void setFontName(const QString &name);
    QString fontName() const { return fontName_; }
    void setFontSize(int points);
    int fontSize() const { return fontSize_; }
    void setFontBold(bool bold);
    bool fontBold() const { return fontBold_; }
    void setFontColor(const QColor &c) { fontColor_ = c; }
    QColor fontColor() const { return fontColor_; }
    // The font texts are written and measured with.
    QFont font() const { return font_; }

    // Fills x1..x2-1, y1..y2-1 with the brush; an inverted rectangle fills nothing.
    void fillRect(int x1, int y1, int x2, int y2);
    // Pen outline on the border pixels, brush inside. Inverted corners are swapped.
    void rectangle(int x1, int y1, int x2, int y2);
    // A 1-pixel border in the brush colour, nothing inside.
    void frameRect(int x1, int y1, int x2, int y2);
    // Ellipse inside the bounding rectangle, pen outline, brush inside.
    void ellipse(int x1, int y1, int x2, int y2);
    // Closed polygon filled with the brush (alternate rule) and outlined with the pen.
    void polygon(std::span<const QPoint> points);
    // Connected lines in the pen colour; the last point is left out.
    void polyline(std::span<const QPoint> points);
    void moveTo(int x, int y);
    // Line from the current position in the pen colour, leaving out (x, y); then moves there.
    void lineTo(int x, int y);

    // Text with the cell's top-left at (x, y) on an opaque brush-coloured cell background.
    void textOut(int x, int y, const QString &text);
    int textWidth(const QString &text) const;
    int textHeight(const QString &text) const;
    // Text turned by `angle` degrees counter-clockwise around (x, y), the top-left of its
    // unturned cell, written with a transparent background (270 reads from top to bottom).
    void turnedTextOut(int x, int y, const QString &text, int angle);

    QRgb pixel(int x, int y) const { return image_.pixel(x, y); }
    // A copy of the picture as painted so far.
    QImage image() const { return image_.copy(); }
    // The picture itself, without a copy; the canvas paints nothing more afterwards.
    QImage takeImage();

private:
    void updateFont();
    void linePixels(int x0, int y0, int x1, int y1);
    void setPixel(int x, int y, const QColor &c);

    QImage image_;
    QPainter painter_;
    QColor pen_{Qt::black};
    QColor brush_{Qt::white};
    QColor fontColor_{Qt::black};
    QString fontName_{QStringLiteral("Arial")};
    int fontSize_ = 8;
    bool fontBold_ = false;
    QFont font_;
    QPoint pos_;
};

} // namespace vc::drawing
