// The program's widget style: the platform's own, with room above a line of text for the marks
// of Turkish capitals (the dot of İ, the breve of Ğ, the dots of Ö and Ü reach above the
// font's ascent in common fonts, DejaVu Sans among them).
#pragma once

#include <QProxyStyle>

class QFontMetrics;

namespace vc::app {

// Height one line of text needs so that neither the marks above Turkish capitals nor the
// descenders are cut, with a pixel to spare at each side.
int textLineRoom(const QFontMetrics &fm);

class TurkishTextStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    // Combo box lists, editable boxes too, are drawn as the style's menu lists, whose rows are
    // sized for the font with a margin (the plain list rows are exactly one font height).
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr,
                  const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    // Rows of lists, menus and combo lists and the boxes themselves are at least textLineRoom
    // (plus the frame) high.
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
};

// Installs TurkishTextStyle over the current style of the application (before any window).
void installTurkishTextStyle();

} // namespace vc::app
