// Rounding and tolerant number reading shared by every module.
//
// The workshop numbers follow three different rounding rules and the code must never mix
// them up:
//   roundHalfEven          "Round": nearest integer, halves to the even neighbour
//   roundHalfAwayFromZero  numbers formatted with "0": halves away from zero
//   truncToward0           glass widths: the fraction is cut off
#pragma once

#include <QString>
#include <cmath>
#include <cstdint>

namespace vc {

inline std::int64_t roundHalfEven(double v) {
    return static_cast<std::int64_t>(std::nearbyint(v)); // default FE_TONEAREST: ties to even
}

inline std::int64_t roundHalfAwayFromZero(double v) {
    return static_cast<std::int64_t>(std::round(v));
}

inline std::int64_t truncToward0(double v) {
    return static_cast<std::int64_t>(std::trunc(v));
}

// Cover values are kept with four decimals (halves away from zero, as "0.0000" formats).
inline double round4(double v) {
    return std::round(v * 10000.0) / 10000.0;
}

// Whole number from text; `def` when the text is empty or not a whole number.
// Surrounding blanks are allowed, a leading sign too; nothing else.
inline long long toIntDef(const QString &text, long long def) {
    bool ok = false;
    const long long v = text.trimmed().toLongLong(&ok, 10);
    return ok ? v : def;
}

// Decimal number from text using `decimalSeparator`; `def` when it does not convert.
// A thousands separator is not accepted, so "1.234" with ',' as separator is rejected.
inline double toFloatDef(const QString &text, double def, QChar decimalSeparator = u'.') {
    QString t = text.trimmed();
    if (t.isEmpty())
        return def;
    if (decimalSeparator != u'.') {
        if (t.contains(u'.'))
            return def;
        t.replace(decimalSeparator, u'.');
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : def;
}

// Plain decimal output of a whole number (no grouping, no locale).
inline QString intText(long long v) {
    return QString::number(v);
}

} // namespace vc
