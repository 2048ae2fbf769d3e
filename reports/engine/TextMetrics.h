// Text measurement in millimetres, the same for the layout pass and every output.
#pragma once

#include "reports/engine/Template.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>

namespace vc::reports {

QFont makeFont(const FontSpec &spec); // point size as given; scaled by the painting device

class TextMetrics {
public:
    explicit TextMetrics(const FontSpec &spec);

    double width(const QString &text) const;
    double lineHeight() const { return lineHeight_; }
    double ascent() const { return ascent_; }

    // Lines of `text` for a box `width` mm wide: paragraphs at line breaks (CR LF, LF or CR);
    // with wordWrap the paragraphs are broken between words, a word wider than the box
    // between characters.
    // With `wrapped`, it receives one flag per line: true when the line's paragraph goes on in
    // the next line.
    QStringList breakLines(const QString &text, double width, bool wordWrap,
                           QVector<bool> *wrapped = nullptr) const;

private:
    QFont font_;
    QFontMetricsF fm_;
    double scale_ = 0; // mm per measuring unit
    double lineHeight_ = 0;
    double ascent_ = 0;
};

} // namespace vc::reports
