/*
 * Lays out a report template into prepared pages. Report::prepare builds a Layout, which first
 * compiles each template object into a shared style, font metrics and parsed expressions. It then
 * walks each page that no sub-report uses, in this order: title, page headers, one data band per
 * record flowing down columns, then the summary. Footers are added as each page finishes. A band
 * that overruns the room is cut by splitBand and continued in the next column or on the next page.
 * When any text uses the page total, prepare lays out twice. It also keeps a snapshot of template,
 * variables, locale and data, so that each earlier run can be laid out again with the final total.
 */
#include "reports/engine/Report.h"

#include "reports/engine/TemplateFile.h"
#include "reports/engine/TextMetrics.h"
#include "reports/engine/TurkishText.h"

#include <QFileInfo>
#include <QSet>

namespace vc::reports {

namespace {

// Millimetres per typographic point: 25.4 / 72 ≈ 0.353, so a 1 pt frame is 0.353 mm wide.
constexpr double PointMm = 25.4 / 72.0;
// Inner margin of memo text, used both for line breaking and for stretch height.
constexpr double TextPaddingX = 0.5;
constexpr double TextPaddingY = 0.3;
// Top-level bands are depth 0; a sub-report deeper than this is skipped with a warning.
constexpr int MaxSubReportDepth = 4;

// Everything compiled from one template object, once per preparation.
struct Compiled {
    MemoText text;
    Expression beforePrintText;
    Expression beforePrintVisible;
    // Shared by all primitives built from this object on every row, so rows do not copy it.
    std::shared_ptr<const PrimitiveStyle> style;
    // Set only for memos.
    std::shared_ptr<const TextMetrics> metrics;
};

struct BandInstance {
    double height = 0;
    // Band-relative positions let the same instance be placed in any column or page with
    // translate.
    QVector<Primitive> items; // relative to the band's top-left corner
};

// Moves band-relative items to their place on the page.
void translate(QVector<Primitive> &items, double dx, double dy) {
    for (Primitive &p : items)
        p.rect.translate(dx, dy);
}

// A band instance cut at `cut` mm from its top: the part above the cut and the rest, moved
// up to start at 0. Text is cut between lines (the lines that fit stay above), a box is cut
// in two, a line or a picture goes whole to the part it starts in. Pieces of a cut text are
// aligned to the top of their boxes.
std::pair<BandInstance, BandInstance> splitBand(const BandInstance &inst, double cut) {
    // Tolerance, so an item that ends exactly at the cut stays whole above it.
    constexpr double Eps = 1e-6;
    BandInstance head, tail;
    head.height = cut;
    tail.height = inst.height - cut;
    // Heights of the two pieces of every text that is cut, by its box, so that the memo's
    // frame or fill is cut in the same place.
    QHash<QPair<double, double>, QPair<double, double>> textCuts; // (top, bottom) -> heights
    // Copies the style only when it is not top-aligned already, so the other primitives keep
    // sharing the original.
    auto topAligned = [](const std::shared_ptr<const PrimitiveStyle> &style) {
        if (style->vAlign == VAlign::Top)
            return style;
        auto copy = std::make_shared<PrimitiveStyle>(*style);
        copy->vAlign = VAlign::Top;
        return std::shared_ptr<const PrimitiveStyle>(copy);
    };
    // First pass: only texts that cross the cut are split here; everything else is handled below.
    for (const Primitive &p : inst.items) {
        const double top = p.rect.top(), bottom = p.rect.bottom();
        if (p.kind != Primitive::Kind::Text || bottom <= cut + Eps || top >= cut - Eps)
            continue;
        const PrimitiveStyle &st = *p.style;
        const qsizetype lines = p.lines.size();
        // Number of lines that fit above the cut. With top 10, cut 25, padding 0.3 and line height
        // 4.5: (25 − 10 − 0.3) / 4.5 = 3.27, so 3 lines stay. A zero line height keeps every line
        // above.
        qsizetype k = st.lineHeight > 0
                          ? static_cast<qsizetype>((cut - top - st.paddingY + Eps) / st.lineHeight)
                          : lines;
        k = std::clamp<qsizetype>(k, 0, lines);
        // Tail height is the rest of the box or the room the remaining lines need, whichever is
        // larger. With 7 lines, k = 3 and bottom 40: max(15, 4 × 4.5 + 0.6) = 18.6 mm.
        const double tailHeight =
            std::max(bottom - cut, (lines - k) * st.lineHeight + 2 * st.paddingY);
        // Keyed by the unsplit box, so a frame or fill box with the same top and bottom is cut at
        // the same heights below.
        textCuts.insert({top, bottom}, {cut - top, tailHeight});
        const auto style = topAligned(p.style);
        // With k = 0 the head gets no text piece; any frame box is still cut.
        if (k > 0) {
            head.items.append({Primitive::Kind::Text,
                               QRectF(p.rect.left(), top, p.rect.width(), cut - top),
                               p.lines.mid(0, k),
                               {},
                               style,
                               p.wrapped.mid(0, k)});
        }
        if (k < lines) {
            tail.items.append({Primitive::Kind::Text,
                               QRectF(p.rect.left(), 0, p.rect.width(), tailHeight),
                               p.lines.mid(k),
                               {},
                               style,
                               p.wrapped.mid(k)});
            tail.height = std::max(tail.height, tailHeight);
        }
    }
    // Second pass over every primitive, boxes included; texts across the cut were already placed.
    for (const Primitive &p : inst.items) {
        // Upper and lower ignore sign, so a line drawn upwards is classed the same as one drawn
        // downwards.
        const double upper = std::min(p.rect.top(), p.rect.bottom());
        const double lower = std::max(p.rect.top(), p.rect.bottom());
        const bool crosses = upper < cut - Eps && lower > cut + Eps;
        if (p.kind == Primitive::Kind::Text && crosses)
            continue; // cut above
        // Items wholly above the cut stay. Lines and pictures that cross it also go whole to the
        // head, since they start there.
        if (lower <= cut + Eps || (crosses && p.kind != Primitive::Kind::Box)) {
            head.items.append(p);
        } else if (!crosses) {
            Primitive moved = p;
            moved.rect.translate(0, -cut);
            tail.items.append(moved);
            tail.height = std::max(tail.height, lower - cut);
        } else { // a box across the cut
            // A box with the same top and bottom as a cut text takes that text's piece heights.
            // Any other box is cut exactly at the cut line.
            const auto it = textCuts.constFind({p.rect.top(), p.rect.bottom()});
            const double headHeight = it != textCuts.constEnd() ? it->first : cut - upper;
            const double tailHeight = it != textCuts.constEnd() ? it->second : lower - cut;
            Primitive above = p, below = p;
            above.rect = QRectF(p.rect.left(), upper, p.rect.width(), headHeight);
            below.rect = QRectF(p.rect.left(), 0, p.rect.width(), tailHeight);
            head.items.append(above);
            tail.items.append(below);
            tail.height = std::max(tail.height, tailHeight);
        }
    }
    return {head, tail};
}

// Lays out one template into an output document. As an EvalContext it answers expressions with
// fields of the data sets' current rows, variables, and the page number of the page being built.
class Layout : public EvalContext {
public:
    Layout(const ReportTemplate &t, const QHash<QString, DataSet *> &dataSets,
           const Variables &variables, const QLocale &locale, PreparedDocument &out,
           QStringList &warnings, int totalPages)
        : t_(t), dataSets_(dataSets), variables_(variables), locale_(locale), out_(out),
          warnings_(warnings), totalPages_(totalPages) {
        compile();
    }

    // Known once the constructor has compiled every object.
    bool usesTotalPages() const { return usesTotalPages_; }

    // Pages named by a sub-report object are laid out only inside their sub-report, never as pages
    // of their own.
    void run() {
        QSet<QString> subPages;
        for (const Page &p : t_.pages)
            for (const Band &b : p.bands)
                for (const ReportObject &o : b.objects)
                    if (o.kind == ObjectKind::SubReport)
                        subPages.insert(o.subPage);
        // Every data set a data band walks starts on its first row, so titles printed before
        // the data show the first row.
        for (const Page &p : t_.pages)
            for (const Band &b : p.bands)
                if (b.kind == BandKind::MasterData)
                    if (DataSet *ds = dataSets_.value(nameKey(b.dataSet)))
                        ds->first();
        // Pages are laid out in template order, each appending to out_.
        for (const Page &p : t_.pages)
            if (!subPages.contains(p.name))
                layoutPage(p);
    }

    // EvalContext
    QVariant field(const QString &dataSet, const QString &field, bool *found) const override {
        // Data set names are looked up through nameKey, the same key Report uses to store them.
        DataSet *ds = dataSets_.value(nameKey(dataSet));
        *found = ds && ds->hasField(field);
        return *found ? ds->fieldValue(field) : QVariant();
    }
    QVariant variable(const QString &name, bool *found, ExprError *error) const override {
        return variables_.evaluate(name, *this, found, error);
    }
    // newPage appends before any content is built, so on the third page this gives 3.
    int pageNumber() const override { return static_cast<int>(out_.pages.size()); }
    // In a first pass this is only the page count given by prepare; the true total comes in the
    // second pass.
    int totalPages() const override { return totalPages_; }
    QLocale locale() const override { return locale_; }

private:
    // ------------------------------------------------------------ compiling

    void compile() {
        // Everything compiled is keyed by addresses inside t_, so the template must not move or
        // change while the Layout lives.
        for (const Page &p : t_.pages)
            for (const Band &b : p.bands) {
                if (!b.printWhen.isEmpty())
                    printWhen_.insert(&b, Expression::parse(b.printWhen));
                for (const ReportObject &o : b.objects)
                    compileObject(o);
            }
    }

    // False when the band's print condition says no. A failing condition prints the band and
    // names the fault in the warnings.
    bool bandPrints(const Band &b, QString *errorText) {
        // A band with no print condition always prints.
        const auto it = printWhen_.constFind(&b);
        if (it == printWhen_.constEnd())
            return true;
        ExprError e;
        const QVariant v = it->evaluate(*this, &e);
        bool ok = false;
        const bool yes = valueTruth(v, &ok);
        // A failing or non-boolean condition still prints the band; the error's position is made
        // 1-based for the message.
        if (e.isSet() || !ok) {
            *errorText = memoErrorText(
                b.name, e.position + 1,
                e.isSet() ? e.message
                          : QStringLiteral("'%1' is not true or false").arg(v.toString()));
            return true;
        }
        return yes;
    }

    void compileObject(const ReportObject &o) {
        Compiled c;
        auto style = std::make_shared<PrimitiveStyle>();
        style->font = o.font;
        style->hAlign = o.hAlign;
        style->vAlign = o.vAlign;
        style->fill = o.fill;
        style->frameSides = o.frame.sides;
        // Template widths are in points; primitives use mm.
        style->penWidth = o.frame.width * PointMm;
        style->penColor = o.frame.color;
        style->fit = o.fit;
        style->highQuality = o.highQuality;
        // Lines use their own width and colour instead of the frame's.
        if (o.kind == ObjectKind::Line) {
            style->penWidth = o.lineWidth * PointMm;
            style->penColor = o.lineColor;
        }
        if (o.kind == ObjectKind::Memo) {
            c.text = MemoText(o.text);
            if (!o.beforePrintText.isEmpty())
                c.beforePrintText = Expression::parse(o.beforePrintText);
            if (!o.beforePrintVisible.isEmpty())
                c.beforePrintVisible = Expression::parse(o.beforePrintVisible);
            // Collected over every memo, so one use of the total anywhere asks for a second pass.
            usesTotalPages_ =
                usesTotalPages_ || c.text.usesTotalPages() || c.beforePrintText.usesTotalPages();
            // Memos with the same font share one TextMetrics through metricsFor.
            auto metrics = metricsFor(o.font);
            style->lineHeight = metrics->lineHeight();
            style->ascent = metrics->ascent();
            style->paddingX = TextPaddingX;
            style->paddingY = TextPaddingY;
            c.metrics = metrics;
        }
        c.style = style;
        compiled_.insert(&o, c);
    }

    std::shared_ptr<const TextMetrics> metricsFor(const FontSpec &f) {
        // Family, size, bold and italic make the key, e.g. "Arial|10|1|0".
        const QString key =
            QStringLiteral("%1|%2|%3|%4").arg(f.family).arg(f.pointSize).arg(f.bold).arg(f.italic);
        auto it = metrics_.find(key);
        if (it == metrics_.end())
            it = metrics_.insert(key, std::make_shared<const TextMetrics>(f));
        return *it;
    }

    // ------------------------------------------------------------ bands

    QString expressionError(const ReportObject &o, const ExprError &e) const {
        return memoErrorText(o.name, e.position + 1, e.message);
    }

    // Builds the band for the current rows; `skipped` when its print condition is false.
    BandInstance buildBand(const Band &band, int depth, bool *skipped = nullptr) {
        // A skipped band has height 0 and no items; callers stop its child chain on skipped.
        BandInstance inst;
        QString bandError;
        if (!bandPrints(band, &bandError)) {
            if (skipped)
                *skipped = true;
            return inst;
        }
        if (skipped)
            *skipped = false;
        if (!bandError.isEmpty())
            warn(bandError);
        // Starts at the design height; stretching memos and sub-reports can only make it taller.
        inst.height = band.height;
        for (const ReportObject &o : band.objects) {
            if (!o.visible)
                continue;
            const Compiled &c = compiled_[&o];
            QString errorText;
            // An error in the visibility condition keeps the object and passes the error on. Only
            // a memo shows the error text; other kinds ignore it.
            if (c.beforePrintVisible.isValid() || !c.beforePrintVisible.text().isEmpty()) {
                ExprError e;
                const QVariant v = c.beforePrintVisible.evaluate(*this, &e);
                bool ok = false;
                const bool visible = valueTruth(v, &ok);
                if (e.isSet())
                    errorText = expressionError(o, e);
                else if (!ok)
                    errorText = memoErrorText(
                        o.name, 1, QStringLiteral("'%1' is not true or false").arg(v.toString()));
                else if (!visible)
                    continue;
            }
            switch (o.kind) {
            case ObjectKind::Memo:
                buildMemo(o, c, errorText, inst);
                break;
            case ObjectKind::Rect:
                // A rectangle with neither fill nor frame draws nothing, so no primitive is made.
                if (c.style->fill.isValid() || c.style->frameSides)
                    inst.items.append({Primitive::Kind::Box,
                                       QRectF(o.left, o.top, o.width, o.height),
                                       {},
                                       {},
                                       c.style});
                break;
            case ObjectKind::Line:
                // Start and end points as designed; width or height may be negative for lines that
                // go left or up.
                inst.items.append(
                    {Primitive::Kind::Line,
                     QRectF(QPointF(o.left, o.top), QPointF(o.left + o.width, o.top + o.height)),
                     {},
                     {},
                     c.style});
                break;
            case ObjectKind::Picture: {
                QImage image = o.picture;
                // A data field, when given, replaces the designed picture; a failed lookup gives a
                // null image.
                if (!o.dataField.isEmpty())
                    image = pictureFromField(o);
                // Null images add nothing.
                if (!image.isNull())
                    inst.items.append({Primitive::Kind::Image,
                                       QRectF(o.left, o.top, o.width, o.height),
                                       {},
                                       image,
                                       c.style});
                break;
            }
            case ObjectKind::SubReport: {
                const Page *page = t_.findPage(o.subPage);
                if (!page) {
                    warn(QStringLiteral("%1: page '%2' not found").arg(o.name, o.subPage));
                    break;
                }
                // The depth check runs before recursion, so a sub-report that includes itself
                // stops at the limit.
                if (depth >= MaxSubReportDepth) {
                    warn(QStringLiteral("%1: sub-reports nested too deeply").arg(o.name));
                    break;
                }
                BandInstance sub = buildSubReport(*page, depth + 1);
                // The sub-report's bands are placed at the object's position inside this band.
                translate(sub.items, o.left, o.top);
                inst.items += sub.items;
                // The band grows to hold the whole sub-report below the object's top.
                inst.height = std::max(inst.height, o.top + sub.height);
                break;
            }
            }
        }
        return inst;
    }

    void buildMemo(const ReportObject &o, const Compiled &c, const QString &errorText,
                   BandInstance &inst) {
        // An error from the visibility check is printed in place of the memo's text.
        QString text = errorText;
        if (text.isEmpty()) {
            if (!o.beforePrintText.isEmpty()) {
                ExprError e;
                const QVariant v = c.beforePrintText.evaluate(*this, &e);
                // A before-print text expression replaces the memo's own text entirely.
                text = e.isSet() ? expressionError(o, e) : valueText(v, locale_);
            } else {
                text = c.text.evaluate(*this, o.name);
            }
        }
        QVector<bool> wrapped;
        // Lines are broken to the box width less padding on both sides. The per-line flags are
        // filled only for justified text.
        const QStringList lines =
            text.isEmpty()
                ? QStringList()
                : c.metrics->breakLines(text, o.width - 2 * TextPaddingX, o.wordWrap,
                                        o.hAlign == HAlign::Justify ? &wrapped : nullptr);
        double height = o.height;
        // Stretch only grows: with 5 lines at 4.5 mm, 5 × 4.5 + 0.6 = 23.1 mm replaces a designed
        // 10 mm, but never shrinks a taller box.
        if (o.stretch)
            height = std::max(height, lines.size() * c.style->lineHeight + 2 * TextPaddingY);
        const QRectF box(o.left, o.top, o.width, height);
        // The frame box has exactly the text's rectangle, which lets splitBand pair the two when
        // cutting.
        if (c.style->fill.isValid() || c.style->frameSides)
            inst.items.append({Primitive::Kind::Box, box, {}, {}, c.style});
        if (!lines.isEmpty())
            inst.items.append({Primitive::Kind::Text, box, lines, {}, c.style, wrapped});
        // Only stretching memos push the band's height.
        if (o.stretch)
            inst.height = std::max(inst.height, o.top + height);
    }

    QImage pictureFromField(const ReportObject &o) {
        // "T_Cam.DELIK" or T_Cam."DELIK"
        const qsizetype dot = o.dataField.indexOf(u'.');
        if (dot < 0) {
            warn(QStringLiteral("%1: field '%2' names no data set").arg(o.name, o.dataField));
            return {};
        }
        QString fieldName = o.dataField.mid(dot + 1);
        fieldName.remove(u'"');
        bool found = false;
        const QVariant v = field(o.dataField.left(dot), fieldName, &found);
        if (!found) {
            warn(QStringLiteral("%1: field '%2' not found").arg(o.name, o.dataField));
            return {};
        }
        // The field's bytes are decoded as an image file; bytes QImage cannot read give a null
        // image, so nothing is drawn.
        return QImage::fromData(v.toByteArray());
    }

    // Bands of a page laid out one under another in a box (sub-report).
    BandInstance buildSubReport(const Page &page, int depth) {
        BandInstance out;
        // A skipped band also drops the children after it in its chain.
        auto add = [&](const Band &b) {
            for (const Band *band : chain(page, b)) {
                bool skipped = false;
                BandInstance inst = buildBand(*band, depth, &skipped);
                if (skipped)
                    break;
                translate(inst.items, 0, out.height);
                out.items += inst.items;
                out.height += inst.height;
            }
        };
        // Bands are taken by kind in this fixed order, not template order. Headers and footers
        // appear once, inline, since a sub-report has no pages.
        for (BandKind kind : {BandKind::ReportTitle, BandKind::PageHeader, BandKind::MasterData,
                              BandKind::ReportSummary, BandKind::PageFooter})
            for (const Band &b : page.bands) {
                if (b.kind != kind)
                    continue;
                if (kind != BandKind::MasterData) {
                    add(b);
                    continue;
                }
                DataSet *ds = dataSetOf(b);
                if (!ds)
                    continue;
                // One band chain per record; the data set is left at its end afterwards.
                for (ds->first(); !ds->eof(); ds->next())
                    add(b);
            }
        return out;
    }

    // A band followed by its child bands; a chain that comes back to itself stops there.
    QList<const Band *> chain(const Page &page, const Band &band) {
        // Without the loop check a chain naming itself through its children would never end.
        QList<const Band *> out{&band};
        for (const Band *c = childOf(page, band); c; c = childOf(page, *c)) {
            if (out.contains(c)) {
                warn(QStringLiteral("%1: child bands form a loop").arg(band.name));
                break;
            }
            out << c;
        }
        return out;
    }

    const Band *childOf(const Page &page, const Band &band) {
        if (band.childBand.isEmpty())
            return nullptr;
        // Only a Child band with that name, and never the band itself, can follow.
        for (const Band &b : page.bands)
            if (b.name == band.childBand && b.kind == BandKind::Child && &b != &band)
                return &b;
        warn(QStringLiteral("%1: child band '%2' not found").arg(band.name, band.childBand));
        return nullptr;
    }

    DataSet *dataSetOf(const Band &b) {
        DataSet *ds = dataSets_.value(nameKey(b.dataSet));
        if (!ds)
            warn(QStringLiteral("%1: data set '%2' is not available").arg(b.name, b.dataSet));
        return ds;
    }

    // A band that cannot be cut to fit (its page has no room for even one line) is printed
    // whole and runs past the bottom of the page: said, not hidden.
    void warnOverflow(const Band &b) {
        warn(QStringLiteral("%1: bant sayfaya sığmıyor, sayfanın altından taşıyor; bandı ya da "
                            "sayfa kenar boşluklarını küçültün")
                 .arg(b.name));
    }

    void warn(const QString &text) {
        // Duplicates are dropped, so a fault repeated on every row is reported once.
        if (!warnings_.contains(text))
            warnings_ << text;
    }

    // ------------------------------------------------------------ pages

    void newPage(const Page &p, bool withHeaders) {
        // The previous page gets its footers before the new page is appended.
        if (page_)
            finishPage();
        PreparedPage pp;
        pp.size = QSizeF(p.width(), p.height());
        pp.landscape = p.landscape;
        out_.pages.append(pp);
        page_ = &p;
        y_ = p.marginTop;
        double footer = 0;
        for (const Band &b : p.bands)
            if (b.kind == BandKind::PageFooter)
                footer += b.height;
        // Footers sit at the bottom, above the margin: 297 mm paper, 10 mm margin and 15 mm of
        // footers give 272 mm.
        footerTop_ = p.height() - p.marginBottom - footer;
        column_ = 0;
        columnTop_ = colY_ = y_;
        columnBottom_ = y_;
        pageHasData_ = false;
        // False only for a page's first page, where the title is placed before the headers.
        headersPlaced_ = withHeaders;
        if (withHeaders) {
            // inHeaders_ keeps placeFull from breaking or cutting while headers are placed.
            inHeaders_ = true; // headers never break the page, however tall
            for (const Band &b : p.bands)
                if (b.kind == BandKind::PageHeader)
                    placeFull(b);
            inHeaders_ = false;
            // Later pages use this for their room; it reflects the headers as they were actually
            // built.
            pageTop_ = y_;
        }
    }

    void finishPage() {
        const Page &p = *page_;
        // Footers stack downward from footerTop_ at the left margin, built for the current rows.
        double y = footerTop_;
        for (const Band &b : p.bands)
            if (b.kind == BandKind::PageFooter) {
                BandInstance inst = buildBand(b, 0);
                translate(inst.items, p.marginLeft, y);
                out_.pages.last().items += inst.items;
                y += inst.height;
            }
        // Cleared so the next newPage does not finish this page twice.
        page_ = nullptr;
    }

    // A full-width band and its children at the flow position; a new page when it does not
    // fit below the content already on the page.
    void placeFull(const Band &band) {
        for (const Band *b : chain(*page_, band)) {
            bool skipped = false;
            BandInstance inst = buildBand(*b, 0, &skipped);
            if (skipped)
                break;
            // A new page is started only when the band does not fit, the page already holds more
            // than its headers, and the band is not one to be cut here.
            if (!inHeaders_ && y_ + inst.height > footerTop_ + 1e-6 && y_ > topOfContent() &&
                !splitsHere(inst, footerTop_ - y_)) {
                newPage(*page_, true);
                // The new page has just placed the headers, so placing this header again would
                // repeat it.
                if (b->kind == BandKind::PageHeader)
                    return;
            }
            // Taller than the page: what fits stays here, the rest goes on to the next pages
            // (page headers are not cut: they start every page).
            while (!inHeaders_ && band.kind != BandKind::PageHeader &&
                   y_ + inst.height > footerTop_ + 1e-6) {
                const double room = footerTop_ - y_;
                auto [head, tail] = splitBand(inst, room);
                // A split that leaves no room or gives no shorter tail would loop forever; the
                // band is printed whole instead.
                if (room < 1e-6 || tail.height >= inst.height - 1e-6) {
                    warnOverflow(*b);
                    break;
                }
                // The part that fits goes on this page; the tail is retried on the next one.
                translate(head.items, page_->marginLeft, y_);
                out_.pages.last().items += head.items;
                newPage(*page_, true);
                inst = std::move(tail);
            }
            translate(inst.items, page_->marginLeft, y_);
            out_.pages.last().items += inst.items;
            y_ += inst.height;
        }
    }

    // A band that does not fit in the room left is moved to the next column or page; one
    // taller than a whole page is cut there anyway, so it starts right here unless the room
    // left is too small to be worth a piece.
    static constexpr double MinPieceMm = 10;
    // A band taller than a fresh page starts in the room left if at least 10 mm remain. With room
    // 12, band 300 and fresh room 250 it starts here; with room 8 it moves on.
    bool splitsHere(const BandInstance &inst, double room) const {
        return room >= MinPieceMm && inst.height > freshRoom() + 1e-6;
    }
    // Room for bands on a new page: below its headers as the last new page had them.
    double freshRoom() const { return footerTop_ - (pageTop_ >= 0 ? pageTop_ : topOfContent()); }

    // Design heights of all page headers, ignoring print conditions and stretching.
    double topOfContent() const {
        double y = page_->marginTop;
        for (const Band &b : page_->bands)
            if (b.kind == BandKind::PageHeader)
                y += b.height;
        return y;
    }

    // A data band row (and its children) in the column flow: down a column, then the next
    // column from the same top, then a new page.
    void placeData(const Band &band) {
        // Column x offsets are multiples of this: margin 10, width 95 and column 1 give x = 105.
        const Page &p = *page_;
        const double colWidth = p.effectiveColumnWidth();
        for (const Band *b : chain(p, band)) {
            bool skipped = false;
            BandInstance inst = buildBand(*b, 0, &skipped);
            if (skipped)
                break;
            // The first row of a data band on a page starts its columns at the current flow
            // position.
            if (!pageHasData_) {
                columnTop_ = colY_ = columnBottom_ = y_;
                column_ = 0;
                pageHasData_ = true;
            }
            // Down a column, then the next column from the same top, then a new page. The next
            // column is taken when it has more room than this one and room for the band (or,
            // for a band that will be cut anyway, for a piece of it).
            auto nextPage = [&] {
                newPage(p, true);
                columnTop_ = colY_ = columnBottom_ = y_;
                pageHasData_ = true;
            };
            // Moves to the next column only when one exists and its room is enough for the band or
            // a 10 mm piece. Otherwise a new page is started.
            auto nextColumn = [&](double needed) {
                const double room = footerTop_ - columnTop_;
                if (column_ + 1 < p.columns && room >= std::min(needed, MinPieceMm) - 1e-6) {
                    ++column_;
                    colY_ = columnTop_;
                } else {
                    nextPage();
                }
            };
            const double room = footerTop_ - colY_;
            if (colY_ + inst.height > footerTop_ + 1e-6 && !splitsHere(inst, room)) {
                // A column that already holds rows moves on. An empty column moves to a new page
                // only when the fresh page has more room and that room suffices.
                if (colY_ > columnTop_ + 1e-6)
                    nextColumn(inst.height);
                else if (freshRoom() > room + 1e-6 &&
                         freshRoom() >= std::min(inst.height, MinPieceMm) - 1e-6)
                    nextPage(); // columns under a title too short for the first row
            }
            // Taller than the column: what fits stays, the rest goes on in the next columns.
            while (colY_ + inst.height > footerTop_ + 1e-6) {
                const double room = footerTop_ - colY_;
                auto [head, tail] = splitBand(inst, room);
                if (room < 1e-6 || tail.height >= inst.height - 1e-6) {
                    warnOverflow(*b);
                    break;
                }
                translate(head.items, p.marginLeft + column_ * colWidth, colY_);
                out_.pages.last().items += head.items;
                // The cut column is now full; y_ follows the lowest column so later full-width
                // bands go below every column.
                colY_ = footerTop_;
                columnBottom_ = std::max(columnBottom_, colY_);
                y_ = columnBottom_;
                nextColumn(tail.height);
                inst = std::move(tail);
            }
            // Columns are placed side by side from the left margin.
            translate(inst.items, p.marginLeft + column_ * colWidth, colY_);
            out_.pages.last().items += inst.items;
            colY_ += inst.height;
            columnBottom_ = std::max(columnBottom_, colY_);
            y_ = columnBottom_;
        }
    }

    void layoutPage(const Page &p) {
        // No headers yet, so the report title comes first on the page.
        newPage(p, false);
        for (const Band &b : p.bands)
            if (b.kind == BandKind::ReportTitle)
                placeFull(b);
        // When a title overflowed, newPage already placed headers on the new page.
        if (!headersPlaced_) // a long title may already have started a page with headers
            for (const Band &b : p.bands)
                if (b.kind == BandKind::PageHeader)
                    placeFull(b);
        for (const Band &b : p.bands) {
            if (b.kind != BandKind::MasterData)
                continue;
            DataSet *ds = dataSetOf(b);
            if (!ds)
                continue;
            // Each data band starts its columns fresh at the current position.
            pageHasData_ = false;
            for (ds->first(); !ds->eof(); ds->next())
                placeData(b);
        }
        for (const Band &b : p.bands)
            if (b.kind == BandKind::ReportSummary)
                placeFull(b);
        // The last page gets its footers here.
        finishPage();
    }

    const ReportTemplate &t_;
    const QHash<QString, DataSet *> &dataSets_;
    const Variables &variables_;
    QLocale locale_;
    PreparedDocument &out_;
    QStringList &warnings_;
    int totalPages_;
    bool usesTotalPages_ = false;
    QHash<const ReportObject *, Compiled> compiled_;
    QHash<const Band *, Expression> printWhen_;
    QHash<QString, std::shared_ptr<const TextMetrics>> metrics_;

    const Page *page_ = nullptr;
    // Flow position below the last full-width band or the lowest column.
    double y_ = 0;
    double footerTop_ = 0;
    int column_ = 0;
    // Top of the current column set, bottom of the current column, and bottom of the tallest
    // column on the page.
    double columnTop_ = 0, colY_ = 0, columnBottom_ = 0;
    bool pageHasData_ = false;
    bool headersPlaced_ = false;
    bool inHeaders_ = false;
    double pageTop_ = -1; // where content starts below the headers; -1 before any new page
};

// A copy of a data set's rows as they were when a run was prepared.
class SnapshotDataSet : public DataSet {
public:
    // Reads every row of every field now, so later re-layouts see the data as it was; the source
    // is rewound afterwards.
    explicit SnapshotDataSet(DataSet &source) : name_(source.name()), fields_(source.fieldNames()) {
        for (source.first(); !source.eof(); source.next()) {
            QVector<QVariant> row;
            row.reserve(fields_.size());
            for (const QString &f : fields_)
                row << source.fieldValue(f);
            rows_ << row;
        }
        source.first();
    }
    QString name() const override { return name_; }
    QStringList fieldNames() const override { return fields_; }
    void first() override { current_ = 0; }
    void next() override {
        // Stops at the end, so eof stays true after extra next calls.
        if (current_ < rows_.size())
            ++current_;
    }
    bool eof() const override { return current_ >= rows_.size(); }
    int recordCount() const override { return static_cast<int>(rows_.size()); }
    QVariant fieldValue(const QString &field) const override {
        if (rows_.isEmpty())
            return QVariant();
        // A position past the end reads the last row; an empty snapshot gives invalid values.
        const QVector<QVariant> &row = rows_[std::min<qsizetype>(current_, rows_.size() - 1)];
        for (qsizetype i = 0; i < fields_.size(); ++i)
            if (sameName(fields_[i], field))
                return row[i];
        return QVariant();
    }

private:
    QString name_;
    QStringList fields_;
    QList<QVector<QVariant>> rows_;
    qsizetype current_ = 0;
};

} // namespace

struct Report::Run {
    // The run's slice of the prepared pages: its first page index and page count.
    int firstPage = 0, pageCount = 0;
    // Kept only when the run prints the page total.
    bool keepsData = false;
    ReportTemplate layout;
    Variables variables;
    QLocale locale;
    std::vector<std::unique_ptr<DataSet>> data;
    // Points into data, keyed like the report's own data sets, so Layout can look them up by name.
    QHash<QString, DataSet *> dataSets;
};

void Report::loadFromFile(const QString &path, const ReportTemplate *fallback) {
    fileName_ = path;
    // A missing file with a fallback quietly uses the fallback; the file name is still remembered
    // for saving.
    if (fallback && !QFileInfo::exists(path)) {
        setTemplate(*fallback);
        return;
    }
    try {
        setTemplate(loadTemplateFile(path));
    } catch (const Error &) {
        // On a load error the report is left with the fallback or an empty template before the
        // error is rethrown.
        setTemplate(fallback ? *fallback : ReportTemplate());
        throw;
    }
}

void Report::saveToFile(const QString &path) {
    const QString target = path.isEmpty() ? fileName_ : path;
    if (target.isEmpty())
        throw Error(QStringLiteral("Rapor şablonunun kaydedileceği dosya belli değil."),
                    QStringLiteral("no file name to save to"));
    saveTemplateFile(template_, target);
    // Only a successful save remembers the new path.
    fileName_ = target;
}

void Report::setTemplate(const ReportTemplate &t) {
    template_ = t;
    // Variables are rebuilt from the template, so values set earlier with setVariable are dropped.
    variables_.clear();
    for (const VariableDef &v : template_.variables)
        variables_.setExpression(v.name, v.value);
}

bool Report::setPicture(const QString &objectName, const QImage &image) {
    ReportObject *o = template_.findObject(objectName);
    // False for unknown names and for objects that are not pictures.
    if (!o || o->kind != ObjectKind::Picture)
        return false;
    o->picture = image;
    return true;
}

void Report::addDataSet(DataSet *dataSet) {
    // A later data set whose name gives the same key replaces the earlier one.
    dataSets_.insert(nameKey(dataSet->name()), dataSet);
}

void Report::removeDataSet(const QString &name) {
    dataSets_.remove(nameKey(name));
}

DataSet *Report::dataSet(const QString &name) const {
    return dataSets_.value(nameKey(name));
}

QStringList Report::dataSetNames() const {
    QStringList out;
    for (DataSet *d : dataSets_)
        out << d->name();
    out.sort();
    return out;
}

void Report::setVariable(const QString &name, const QString &expressionText) {
    variables_.setExpression(name, expressionText);
}

void Report::setVariableValue(const QString &name, const QVariant &value) {
    variables_.setValue(name, value);
}

void Report::prepare(bool clearPrevious) {
    // Without clearing, this run's pages are appended after the earlier runs' pages.
    if (clearPrevious) {
        prepared_.pages.clear();
        runs_.clear();
    }
    warnings_.clear();
    const qsizetype before = prepared_.pages.size();
    // Laid out on a copy, so prepared_ changes only once the run is complete.
    PreparedDocument doc = prepared_;
    // The first pass gets the count of earlier pages as its total, since the real total is not
    // known yet.
    Layout first(template_, dataSets_, variables_, locale_, doc, warnings_,
                 static_cast<int>(before));
    first.run();
    if (first.usesTotalPages()) {
        // Page counts are known only after a first pass.
        const int total = static_cast<int>(doc.pages.size());
        // The second pass restarts from the earlier pages with the real total: 3 earlier pages
        // plus 5 new gives 8.
        doc = prepared_;
        warnings_.clear();
        Layout second(template_, dataSets_, variables_, locale_, doc, warnings_, total);
        second.run();
    }
    auto run = std::make_shared<Run>();
    run->firstPage = static_cast<int>(before);
    run->pageCount = static_cast<int>(doc.pages.size() - before);
    // Only runs that print the total keep a snapshot, because only they may need to be laid out
    // again.
    if (first.usesTotalPages()) {
        run->keepsData = true;
        run->layout = template_;
        run->variables = variables_;
        run->locale = locale_;
        for (auto it = dataSets_.constBegin(); it != dataSets_.constEnd(); ++it) {
            run->data.push_back(std::make_unique<SnapshotDataSet>(*it.value()));
            run->dataSets.insert(it.key(), run->data.back().get());
        }
    }
    prepared_ = std::move(doc);
    runs_.push_back(std::move(run));

    // Earlier runs that print the page total learn the total of the whole document.
    const int total = static_cast<int>(prepared_.pages.size());
    // Every run but the newest is redone with the final total; the newest already used it.
    for (size_t i = 0; i + 1 < runs_.size(); ++i) {
        const Run &r = *runs_[i];
        if (!r.keepsData)
            continue;
        PreparedDocument again;
        // The pages before the run are copied in, so page numbers continue as in the document.
        again.pages = prepared_.pages.mid(0, r.firstPage);
        QStringList ignored; // reported when the run was first prepared
        Layout layout(r.layout, r.dataSets, r.variables, r.locale, again, ignored, total);
        layout.run();
        // A redo that would change the run's page count is dropped, since it would shift all later
        // pages.
        if (again.pages.size() - r.firstPage != r.pageCount)
            continue; // a run that would change its length keeps its pages
        for (int p = 0; p < r.pageCount; ++p)
            prepared_.pages[r.firstPage + p] = again.pages[r.firstPage + p];
    }
}

} // namespace vc::reports
