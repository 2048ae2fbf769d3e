// Turkish case rules for texts and names.
//
// QString::toUpper/toLower follow the rules of no language: "i" becomes "I" and "İ" becomes
// "i" with a combining dot. Every place of the engine that changes the case of a text, or
// compares names without regard to case, goes through these helpers instead.
#pragma once

#include <QString>

namespace vc::reports {

// "ığüşöçi" -> "IĞÜŞÖÇİ"
QString turkishUpper(const QString &text);
// "IĞÜŞÖÇİ" -> "ığüşöçi"
QString turkishLower(const QString &text);

// The key under which a name (data set, field, variable) is looked up without regard to case.
// Dotted and dotless i are one letter here, so a name matches whether it was typed with
// Turkish ("İL", "il") or with English ("IL") keyboard habits.
QString nameKey(const QString &name);
inline bool sameName(const QString &a, const QString &b) {
    return nameKey(a) == nameKey(b);
}

} // namespace vc::reports
