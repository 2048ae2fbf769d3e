// Prepared pages: what a layout pass produces and every output (preview, printer, PDF,
// spreadsheet) draws. Everything is in millimetres from the top-left corner of the paper, so
// the pages do not depend on any device resolution.
#pragma once

#include "reports/engine/Template.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QVector>
#include <memory>

namespace vc::reports {

// Appearance shared by all primitives made from one template object.
struct PrimitiveStyle {
    FontSpec font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    double lineHeight = 0; // mm between baselines
    double ascent = 0;     // mm from the top of a line to its baseline
    double paddingX = 0;   // mm inside the box, left and right
    double paddingY = 0;   // mm inside the box, top and bottom
    QColor fill;           // invalid: none
    int frameSides = 0;    // FrameSide flags
    double penWidth = 0;   // mm, frames and lines
    QColor penColor = Qt::black;
    PictureFit fit = PictureFit::Stretch;
    bool highQuality = false;
};

struct Primitive {
    enum class Kind : quint8 { Text, Box, Line, Image };
    Kind kind = Kind::Text;
    // Text, Box, Image: the box. Line: from rect.topLeft() to rect.bottomRight() as given
    // (width and height may be negative or zero).
    QRectF rect;
    QStringList lines; // Text: the lines as broken for the box width
    QImage image;
    std::shared_ptr<const PrimitiveStyle> style;
    // Justified text: true for a line that ends its paragraph (printed as left-aligned); the
    // other lines are spread to the box width. Empty for every other alignment.
    QVector<bool> paragraphEnds{};
};

struct PreparedPage {
    QSizeF size; // mm, as printed (landscape pages are wider than high)
    bool landscape = false;
    QVector<Primitive> items;
};

struct PreparedDocument {
    QList<PreparedPage> pages;
};

} // namespace vc::reports
