/*
 * Reads and writes a facade's per-panel code strings and line lists by 1-based panel number. Each
 * writer returns a new string or list and leaves its argument unchanged, so a caller stores the
 * result back into the column itself. parseLines and formatLines convert between the stored text
 * and a list, and a list written by formatLines reads back line for line.
 */
#include "design/PanelList.h"

#include "core/Numbers.h"

namespace vc::design::PanelList {

QChar codeAt(const QString &codes, int k) {
    if (k < 1 || k > codes.size())
        return u'0';
    // Panel k sits at index k-1.
    return codes.at(k - 1);
}

QString setCode(const QString &codes, int k, QChar digit) {
    if (k < 1)
        return codes;
    QString result = codes;
    // Example: codes "12", k 4, digit '3' gives two '0's of padding, "1200", and then "1203".
    if (result.size() < k)
        result.append(QString(k - result.size(), u'0'));
    result[k - 1] = digit;
    return result;
}

QString toggleCode(const QString &codes, int k, QChar digit) {
    if (k < 1)
        return codes;
    // A position past the end reads '0', so toggling it pads the string and sets the digit.
    // Toggling '2' on "0200" at k 2 gives "0000".
    return setCode(codes, k, codeAt(codes, k) == digit ? QChar(u'0') : digit);
}

QStringList parseLines(const QString &text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar c = text.at(i);
        // Example: "a\r\nb\n" appends "a" at the CR, skips the LF and restarts at "b". It then
        // appends "b" at the LF, and start reaches the size, so no extra line is added.
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            // Without this skip, the LF of a CR LF pair would end a second, empty line.
            if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
        ++i;
    }
    // Keeps a last line that has no line break after it.
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

QString formatLines(const QStringList &lines) {
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    // An empty list gives empty text, which parseLines reads back as the empty list.
    return text;
}

std::optional<QString> lineAt(const QStringList &lines, int k) {
    if (k < 1 || k > lines.size())
        return std::nullopt;
    return lines.at(k - 1);
}

// The list is taken by value, so the caller's copy is never padded.
QStringList putLine(QStringList lines, int k, const QString &text) {
    if (k < 1)
        return lines;
    while (lines.size() < k)
        lines.append(QString());
    lines[k - 1] = text;
    return lines;
}

ArmAllowance armAllowance(const std::optional<QString> &line) {
    ArmAllowance a;
    if (!line)
        return a;
    const qsizetype comma = line->indexOf(u',');
    // Example: "12,5" gives glass 12 and base 5, and "12" gives glass 12 and base 0.
    if (comma < 0) {
        a.glass = toIntDef(*line, 0);
    } else {
        a.glass = toIntDef(line->left(comma), 0);
        a.base = toIntDef(line->mid(comma + 1), 0);
    }
    return a;
}

} // namespace vc::design::PanelList
