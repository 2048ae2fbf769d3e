#include "reports/engine/TextMetrics.h"

#include <QFontMetricsF>
#include <QImage>

namespace vc::reports {

namespace {

// Measuring happens on a fixed, high resolution device so that the results do not depend on
// the screen.
constexpr double MeasureDpi = 1200.0;

const QImage &measureDevice() {
    static const QImage image = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        const int dpm = static_cast<int>(std::lround(MeasureDpi / 0.0254));
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return image;
}

} // namespace

QFont makeFont(const FontSpec &spec) {
    QFont f(spec.family);
    f.setPointSizeF(spec.pointSize);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

TextMetrics::TextMetrics(const FontSpec &spec)
    : font_(makeFont(spec)), fm_(font_, &measureDevice()) {
    scale_ = 25.4 / MeasureDpi;
    lineHeight_ = fm_.height() * scale_;
    ascent_ = fm_.ascent() * scale_;
}

double TextMetrics::width(const QString &text) const {
    return fm_.horizontalAdvance(text) * scale_;
}

QStringList TextMetrics::breakLines(const QString &text, double width, bool wordWrap,
                                    QVector<bool> *wrapped) const {
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(u'\r', u'\n');
    const QStringList paragraphs = normal.split(u'\n');
    if (wrapped)
        wrapped->clear();
    if (!wordWrap) {
        if (wrapped)
            wrapped->fill(false, paragraphs.size());
        return paragraphs;
    }
    const QFontMetricsF &fm = fm_;
    const double limit = width / scale_ + 1e-6;
    // Every line but the last of a paragraph was broken to fit.
    struct Lines {
        QStringList &out;
        QVector<bool> *wrapped;
        Lines &operator<<(const QString &line) {
            out << line;
            if (wrapped)
                wrapped->append(true);
            return *this;
        }
        void endParagraph(const QString &line) {
            out << line;
            if (wrapped)
                wrapped->append(false);
        }
    };
    QStringList lines;
    Lines out{lines, wrapped};
    for (const QString &para : paragraphs) {
        if (fm.horizontalAdvance(para) <= limit) {
            out.endParagraph(para);
            continue;
        }
        QString line;
        const QStringList words = para.split(u' ');
        for (const QString &word : words) {
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            if (fm.horizontalAdvance(candidate) <= limit) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                out << line;
            line = word;
            if (word.size() <= 1 || fm.horizontalAdvance(word) <= limit)
                continue;
            // A word wider than the box is broken between characters: each piece is the
            // longest start of the rest that fits (one character at least). The piece is
            // found by measuring starts of growing, then halving length, so the cost follows
            // the box width and the word is walked once, however long it is.
            qsizetype pos = 0;
            for (;;) {
                const qsizetype rest = word.size() - pos;
                const auto fits = [&](qsizetype n) {
                    return fm.horizontalAdvance(word.mid(pos, n)) <= limit;
                };
                qsizetype good = 0, bad = 0; // longest known to fit, shortest known not to
                for (qsizetype n = 1;; n *= 2) {
                    if (n >= rest) {
                        if (fits(rest))
                            good = rest;
                        else
                            bad = rest;
                        break;
                    }
                    if (!fits(n)) {
                        bad = n;
                        break;
                    }
                    good = n;
                }
                if (good == rest || rest <= 1)
                    break; // the rest fits: it starts the next line
                while (bad - good > 1) {
                    const qsizetype mid = good + (bad - good) / 2;
                    (fits(mid) ? good : bad) = mid;
                }
                const qsizetype n = std::max<qsizetype>(good, 1);
                out << word.mid(pos, n);
                pos += n;
            }
            line = word.mid(pos);
        }
        out.endParagraph(line);
    }
    return lines;
}

} // namespace vc::reports
