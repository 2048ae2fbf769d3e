#include "app/Style.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyleOption>

#include <algorithm>

namespace vc::app {

namespace {

// The marks that reach highest and lowest in Turkish text.
const QString kTall = QStringLiteral("İĞÜÖŞÇ");
const QString kDeep = QStringLiteral("gjpyşçŞÇ");

// How much taller than the font's own line height a row must be.
int missingRoom(const QFontMetrics &fm) {
    return std::max(0, textLineRoom(fm) - fm.height());
}

} // namespace

int textLineRoom(const QFontMetrics &fm) {
    const int above = std::max(fm.ascent(), -fm.tightBoundingRect(kTall).top());
    const int below = std::max(fm.descent(), fm.tightBoundingRect(kDeep).bottom() + 1);
    return above + below + 2;
}

int TurkishTextStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                QStyleHintReturn *returnData) const {
    if (hint == SH_ComboBox_Popup)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QSize TurkishTextStyle::sizeFromContents(ContentsType type, const QStyleOption *option,
                                         const QSize &size, const QWidget *widget) const {
    QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (!option)
        return s;
    const QFontMetrics &fm = option->fontMetrics;
    switch (type) {
    case CT_ItemViewItem:
        // Several lines: only the first needs the room above.
        s.setHeight(s.height() + missingRoom(fm));
        break;
    case CT_MenuItem:
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
            item && item->menuItemType != QStyleOptionMenuItem::Separator)
            s.setHeight(std::max(s.height(), textLineRoom(fm)));
        break;
    case CT_ComboBox:
    case CT_LineEdit:
        s.setHeight(std::max(
            s.height(), textLineRoom(fm) + 2 * pixelMetric(PM_DefaultFrameWidth, option, widget)));
        break;
    default:
        break;
    }
    return s;
}

void installTurkishTextStyle() {
    if (qobject_cast<TurkishTextStyle *>(QApplication::style()))
        return;
    // The proxy takes the current style over (and deletes it with itself).
    QApplication::setStyle(new TurkishTextStyle(QApplication::style()->name()));
}

} // namespace vc::app
