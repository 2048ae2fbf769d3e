// Per-panel lists kept in one facade row.
//
// Two encodings share the columns of a facade:
//   panel code string  one ASCII digit per panel (SABIT, KULP, KOL, KANATDEGISTIR);
//                      character k (1-based) belongs to panel k, a missing position reads '0'
//   panel line list    one line per panel, every line followed by CR LF
//                      (SABITCAM, KOLBOSLUK, CAMUZUNLUK, BAZAUZUNLUK); line k-1 belongs to panel k
//
// Writers change only the position or line they set: a code string is padded with '0' and a
// line list with empty lines up to the panel being written, never trimmed, never cut back to
// the panel count (positions beyond the panel count stay in the column).
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>

namespace vc::design::PanelList {

// Code of panel k; '0' when the string is shorter than k (or k < 1).
QChar codeAt(const QString &codes, int k);

// `codes` padded with '0' to at least k characters, character k replaced by `digit`.
// k < 1 leaves the string unchanged.
QString setCode(const QString &codes, int k, QChar digit);

// As setCode, except that a position already holding `digit` becomes '0' (handles).
QString toggleCode(const QString &codes, int k, QChar digit);

// Lines of a stored list. Splits at CR LF, a lone CR or a lone LF; a final line break adds no
// extra line; empty lines are kept as empty entries. The empty text is the empty list.
QStringList parseLines(const QString &text);

// Stored text of a list: every line followed by CR LF, the last one included.
QString formatLines(const QStringList &lines);

// Line k-1 (the line of panel k); no value when the list is shorter (or k < 1).
std::optional<QString> lineAt(const QStringList &lines, int k);

// `lines` padded with empty lines to at least k lines, line k-1 replaced by `text`.
// k < 1 leaves the list unchanged.
QStringList putLine(QStringList lines, int k, const QString &text);

// A KOLBOSLUK line: "g" or "g,b". g is taken off the panel's glass width, b off its base
// length. A missing line, an empty line or a part that is not a whole number counts 0.
struct ArmAllowance {
    long long glass = 0;
    long long base = 0;
};
ArmAllowance armAllowance(const std::optional<QString> &line);

} // namespace vc::design::PanelList
