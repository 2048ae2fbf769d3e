/*
 * Case changes that pre-swap the i letters whose Turkish mapping differs before calling QString's
 * own conversion, plus a lookup key that folds dotted and dotless i.
 */
#include "reports/engine/TurkishText.h"

namespace vc::reports {

namespace {
constexpr char16_t DottedCapitalI = u'\u0130'; // İ
constexpr char16_t DotlessSmallI = u'\u0131';  // ı
} // namespace

QString turkishUpper(const QString &text) {
    QString s = text;
    s.replace(u'i', QChar(DottedCapitalI));
    return s.toUpper(); // ı -> I by the general rules
}

QString turkishLower(const QString &text) {
    QString s = text;
    s.replace(u'I', QChar(DotlessSmallI));
    s.replace(QChar(DottedCapitalI), u'i');
    return s.toLower();
}

QString nameKey(const QString &name) {
    QString s = turkishLower(name);
    // Example: "IL" lowers to "ıl" and then becomes "il", the same key as "il" and "İL".
    s.replace(QChar(DotlessSmallI), u'i');
    return s;
}

} // namespace vc::reports
