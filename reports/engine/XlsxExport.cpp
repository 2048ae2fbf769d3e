/*
 * Lays the prepared pages out as one worksheet grid. Pages are stacked top to bottom, and the
 * edges of every box, text and enabled picture become grid lines after snapping. Each primitive
 * then fills the cell at its nearest top-left grid point and spans to its nearest bottom-right
 * one. Cells get formats cached per look, overlapping spans are cut back to single cells, and
 * pictures are anchored with pixel offsets. The workbook goes to a ".part" file that replaces the
 * target only after it closes without error.
 */
#include "reports/engine/XlsxExport.h"

#include "core/Error.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <vector>
#include <xlsxwriter.h>

namespace vc::reports {

namespace {

constexpr double PxPerMm = 96.0 / 25.4;

// Sorted edges merged where closer than the snap distance; positions map to the nearest.
class Grid {
public:
    void add(double v) { raw_.push_back(v); }
    // Keeps the lowest edge of each run and drops every value within `snap` of the last kept edge.
    // With snap 1.5, raw 0, 1, 2, 3 give edges 0 and 2, because 2 is measured against the kept 0
    // and not against 1. It must run after all add calls and before index or edge.
    void build(double snap) {
        std::sort(raw_.begin(), raw_.end());
        for (double v : raw_)
            if (edges_.empty() || v - edges_.back() > snap)
                edges_.push_back(v);
    }
    // Nearest edge to v: lower_bound finds the first edge at or above v, a v past the end falls
    // back to the last edge, and the edge below wins when it is strictly closer. With edges 0, 10,
    // 20, v = 14 finds 20, then 14 - 10 < 20 - 14 steps back to index 1.
    int index(double v) const {
        const auto it = std::lower_bound(edges_.begin(), edges_.end(), v);
        int i = static_cast<int>(it - edges_.begin());
        if (i >= static_cast<int>(edges_.size()))
            i = static_cast<int>(edges_.size()) - 1;
        if (i > 0 && v - edges_[i - 1] < edges_[i] - v)
            --i;
        return std::max(i, 0);
    }
    double edge(int i) const { return edges_[i]; }
    int count() const { return static_cast<int>(edges_.size()); }

private:
    std::vector<double> raw_;
    std::vector<double> edges_;
};

struct Cell {
    QString text;
    int lastRow = 0, lastCol = 0; // merged range end (inclusive)
    const PrimitiveStyle *style = nullptr;
    bool boxOnly = true; // only a frame or fill, no text
    int frameSides = 0;
    QColor fill;
};

// Only plain decimals count: an optional minus, an integer part of 0 or up to 15 digits without a
// leading zero, and a fraction after a dot or comma. So "-12,5" gives -12.5, while "1 000", "+5"
// and "1e3" stay text.
bool numberValue(const QString &text, double *value) {
    // A leading zero marks a code or a telephone number ("05321234567"): it stays text.
    static const QRegularExpression re(QStringLiteral(R"(^-?(0|[1-9]\d{0,14})([.,]\d+)?$)"));
    if (!re.match(text).hasMatch())
        return false;
    QString t = text;
    t.replace(u',', u'.');
    bool ok = false;
    *value = t.toDouble(&ok);
    return ok;
}

class Writer {
public:
    explicit Writer(lxw_workbook *wb) : wb_(wb) {}

    // Formats are cached by a key of the font family, size, bold, italic, alignments, wrap, frame
    // sides and fill, so cells with the same key share one workbook format instead of each adding
    // a new one.
    lxw_format *format(const Cell &c, bool multiLine) {
        const PrimitiveStyle *s = c.style;
        const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                                .arg(s ? s->font.family : QString())
                                .arg(s ? s->font.pointSize : 10)
                                .arg(s && s->font.bold)
                                .arg(s && s->font.italic)
                                .arg(s ? int(s->hAlign) : 0)
                                .arg(s ? int(s->vAlign) : 0)
                                .arg(multiLine)
                                .arg(c.frameSides)
                                .arg(c.fill.isValid() ? c.fill.name() : QString());
        if (lxw_format *f = formats_.value(key))
            return f;
        lxw_format *f = workbook_add_format(wb_);
        if (s) {
            const QByteArray family = s->font.family.toUtf8();
            format_set_font_name(f, family.constData());
            format_set_font_size(f, s->font.pointSize);
            if (s->font.bold)
                format_set_bold(f);
            if (s->font.italic)
                format_set_italic(f);
            // Black is the default font colour and is left unset; rgb() carries an opaque alpha
            // byte, which the mask drops to leave the 0xRRGGBB value the library takes.
            if (s->font.color.isValid() && s->font.color != Qt::black)
                format_set_font_color(f, s->font.color.rgb() & 0xFFFFFF);
            format_set_align(f, s->hAlign == HAlign::Center    ? LXW_ALIGN_CENTER
                                : s->hAlign == HAlign::Right   ? LXW_ALIGN_RIGHT
                                : s->hAlign == HAlign::Justify ? LXW_ALIGN_JUSTIFY
                                                               : LXW_ALIGN_LEFT);
            format_set_align(f, s->vAlign == VAlign::Center   ? LXW_ALIGN_VERTICAL_CENTER
                                : s->vAlign == VAlign::Bottom ? LXW_ALIGN_VERTICAL_BOTTOM
                                                              : LXW_ALIGN_VERTICAL_TOP);
        }
        if (multiLine)
            format_set_text_wrap(f);
        if (c.frameSides & FrameLeft)
            format_set_left(f, LXW_BORDER_THIN);
        if (c.frameSides & FrameTop)
            format_set_top(f, LXW_BORDER_THIN);
        if (c.frameSides & FrameRight)
            format_set_right(f, LXW_BORDER_THIN);
        if (c.frameSides & FrameBottom)
            format_set_bottom(f, LXW_BORDER_THIN);
        if (c.fill.isValid()) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, c.fill.rgb() & 0xFFFFFF);
        }
        formats_.insert(key, f);
        return f;
    }

private:
    lxw_workbook *wb_;
    QHash<QString, lxw_format *> formats_;
};

} // namespace

void exportXlsx(const PreparedDocument &doc, const QString &path, const XlsxOptions &options) {
    auto fail = [&](const QString &message) {
        throw Error(QStringLiteral("Excel dosyası %1 yazılamadı; klasörün var olduğunu ve "
                                   "yazılabildiğini, dosyanın başka bir programda açık "
                                   "olmadığını denetleyin.")
                        .arg(path),
                    QStringLiteral("%1: %2").arg(path, message));
    };

    // Columns are shared by all pages; rows run on from page to page.
    Grid cols, rows;
    // pageTop[i] is page i's top in the stacked layout: with pages 297 mm high, page 1 starts at
    // 297, so its item at 5 mm lands on 302.
    std::vector<double> pageTop;
    double top = 0;
    cols.add(0);
    for (const PreparedPage &page : doc.pages) {
        pageTop.push_back(top);
        rows.add(top);
        for (const Primitive &p : page.items) {
            if (p.kind == Primitive::Kind::Line ||
                (p.kind == Primitive::Kind::Image && !options.pictures))
                continue;
            const QRectF r = p.rect.normalized();
            cols.add(r.left());
            cols.add(r.right());
            rows.add(top + r.top());
            rows.add(top + r.bottom());
        }
        top += page.size.height();
    }
    // Column 0 starts at the left page edge and the last column ends at the first page's width;
    // the rows end at the bottom of the last page.
    cols.add(doc.pages.isEmpty() ? 0 : doc.pages.first().size.width());
    rows.add(top);
    cols.build(options.snapMm);
    rows.build(options.snapMm);

    // Cells keyed by (row, column), in page order.
    QMap<QPair<int, int>, Cell> cells;
    struct Picture {
        int row, col;
        double dx, dy, w, h; // mm
        QImage image;
    };
    std::vector<Picture> pictures;
    for (int pi = 0; pi < doc.pages.size(); ++pi) {
        for (const Primitive &p : doc.pages[pi].items) {
            const QRectF r = p.rect.normalized();
            const int c0 = cols.index(r.left());
            const int r0 = rows.index(pageTop[pi] + r.top());
            if (p.kind == Primitive::Kind::Image) {
                if (options.pictures)
                    pictures.push_back({r0, c0, r.left() - cols.edge(c0),
                                        pageTop[pi] + r.top() - rows.edge(r0), r.width(),
                                        r.height(), p.image});
                continue;
            }
            if (p.kind == Primitive::Kind::Line)
                continue;
            // The end edges are the first grid lines the primitive does not cover, so one is
            // subtracted; max keeps a span that snapped shut as a single cell.
            const int c1 = std::max(c0, cols.index(r.right()) - 1);
            const int r1 = std::max(r0, rows.index(pageTop[pi] + r.bottom()) - 1);
            // operator[] creates the cell on first use. Later primitives starting there widen the
            // span, add frame sides and replace the fill; a box gives its style only to a
            // styleless cell, while text is appended on a new line and always takes over the
            // style.
            Cell &cell = cells[{r0, c0}];
            cell.lastRow = std::max(cell.lastRow, r1);
            cell.lastCol = std::max(cell.lastCol, c1);
            if (p.kind == Primitive::Kind::Box) {
                cell.frameSides |= p.style->frameSides;
                if (p.style->fill.isValid())
                    cell.fill = p.style->fill;
                if (!cell.style)
                    cell.style = p.style.get();
            } else {
                const QString text = p.lines.join(u'\n');
                cell.text = cell.text.isEmpty() ? text : cell.text + u'\n' + text;
                cell.style = p.style.get();
                cell.boxOnly = false;
            }
        }
    }

    const QString partPath = path + QStringLiteral(".part");
    const QByteArray partName = QFile::encodeName(partPath);
    lxw_workbook *wb = workbook_new(partName.constData());
    if (!wb)
        fail(QStringLiteral("cannot create the file"));
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Rapor");
    Writer writer(wb);

    for (int c = 0; c + 1 < cols.count(); ++c) {
        const double px = (cols.edge(c + 1) - cols.edge(c)) * PxPerMm;
        // Inverts the library's pixel formula for the default font, 12 px per unit below one unit
        // and 7 px per unit plus 5 above. A 20 mm column is 75.6 px, so its width is (75.6 - 5) /
        // 7 = 10.1.
        worksheet_set_column(ws, c, c, px <= 12 ? px / 12 : (px - 5) / 7, nullptr);
    }
    // Row heights are in points: a 6 mm row is 6 · 72 / 25.4 = 17.0 pt.
    for (int r = 0; r + 1 < rows.count(); ++r)
        worksheet_set_row(ws, r, (rows.edge(r + 1) - rows.edge(r)) * 72 / 25.4, nullptr);

    // Merged ranges must not overlap: a range that would cover a used cell stays one cell.
    QSet<QPair<int, int>> used;
    // Every start cell is marked before any range grows, so no span swallows another start cell,
    // earlier or later. With cells at (0,0) spanning to (0,2) and at (0,1), the first stays one
    // cell; a kept range's cells are then claimed against later ranges.
    for (auto it = cells.begin(); it != cells.end(); ++it)
        used.insert(it.key());
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        const int r0 = it.key().first, c0 = it.key().second;
        Cell &cell = it.value();
        bool free = true;
        for (int r = r0; r <= cell.lastRow && free; ++r)
            for (int c = c0; c <= cell.lastCol && free; ++c)
                if ((r != r0 || c != c0) && used.contains({r, c}))
                    free = false;
        if (!free) {
            cell.lastRow = r0;
            cell.lastCol = c0;
        }
        for (int r = r0; r <= cell.lastRow; ++r)
            for (int c = c0; c <= cell.lastCol; ++c)
                used.insert({r, c});
        lxw_format *f = writer.format(cell, cell.text.contains(u'\n'));
        const bool merged = cell.lastRow > r0 || cell.lastCol > c0;
        double number = 0;
        const bool isNumber = !cell.boxOnly && numberValue(cell.text, &number);
        // The library takes C strings: a NUL in a value would end the cell there.
        const QByteArray utf8 = QString(cell.text).remove(QChar(0)).toUtf8();
        // A merged number is merged empty and then written as a number into its top-left cell, so
        // it stays numeric. Unmerged box-only cells are written blank so their frame and fill
        // still show.
        if (merged)
            worksheet_merge_range(ws, r0, c0, cell.lastRow, cell.lastCol,
                                  isNumber ? "" : utf8.constData(), f);
        if (isNumber)
            worksheet_write_number(ws, r0, c0, number, f);
        else if (!merged && cell.boxOnly)
            worksheet_write_blank(ws, r0, c0, f);
        else if (!merged)
            worksheet_write_string(ws, r0, c0, utf8.constData(), f);
    }

    std::vector<QByteArray> pictureData;
    pictureData.reserve(pictures.size());
    for (const Picture &pic : pictures) {
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        pic.image.save(&buf, "PNG");
        pictureData.push_back(png);
        lxw_image_options opt = {};
        opt.x_offset = static_cast<int32_t>(pic.dx * PxPerMm);
        opt.y_offset = static_cast<int32_t>(pic.dy * PxPerMm);
        // Scales are the target size in pixels over the image's pixel size: a 30 mm wide, 300 px
        // image gives 113.4 / 300 = 0.378; max(1, ...) avoids dividing by zero for an empty image.
        opt.x_scale = pic.w * PxPerMm / std::max(1, pic.image.width());
        opt.y_scale = pic.h * PxPerMm / std::max(1, pic.image.height());
        worksheet_insert_image_buffer_opt(
            ws, pic.row, pic.col,
            reinterpret_cast<const unsigned char *>(pictureData.back().constData()),
            pictureData.back().size(), &opt);
    }

    std::vector<lxw_row_t> breaks;
    for (size_t i = 1; i < pageTop.size(); ++i)
        breaks.push_back(rows.index(pageTop[i]));
    breaks.push_back(0);
    if (breaks.size() > 1)
        worksheet_set_h_pagebreaks(ws, breaks.data());
    if (!doc.pages.isEmpty() && doc.pages.first().landscape)
        worksheet_set_landscape(ws);
    worksheet_set_paper(ws, 9); // A4
    // Margins are in inches.
    worksheet_set_margins(ws, 0.2, 0.2, 0.2, 0.2);

    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        QFile::remove(partPath);
        fail(QString::fromUtf8(lxw_strerror(rc)));
    }
    // QFile::rename does not overwrite, so an existing target is removed first; if that fails, the
    // new file is dropped and the old one is kept.
    if (QFile::exists(path) && !QFile::remove(path)) {
        QFile::remove(partPath);
        fail(QStringLiteral("the file is in use"));
    }
    if (!QFile::rename(partPath, path))
        fail(QStringLiteral("cannot rename the written file"));
}

} // namespace vc::reports
