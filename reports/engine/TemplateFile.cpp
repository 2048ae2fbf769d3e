/*
 * Reads and writes report templates as XML with QXmlStreamReader and QXmlStreamWriter. The Reader
 * walks root, pages, bands and objects in nested loops. For each element it gathers all
 * attributes, ticks off the known ones through take and keeps the remainder as extras. It captures
 * unknown child elements as XmlNode trees, and writeTemplate writes both back. Every problem goes
 * through fail, which keeps only the first error on the stream reader; readTemplate then turns it
 * into a thrown Error with the line number. The file functions wrap these with QFile for loading
 * and QSaveFile for saving.
 */
#include "reports/engine/TemplateFile.h"

#include "core/Error.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace vc::reports {

namespace {

// Name of the root element: readRoot refuses any other and writeTemplate writes this one, so the
// two must agree.
const QString RootName = QStringLiteral("VerdalReport");
// Depth limit for readUnknown: depth 0 is the unknown element itself, so its descendants may reach
// 255 levels below it.
constexpr int MaxUnknownNesting = 256;

// ---------------------------------------------------------------- reading

class Reader {
public:
    // Holds only a reference. The QXmlStreamReader must outlive the Reader, and all parsing state,
    // including the error, lives in it.
    explicit Reader(QXmlStreamReader &xml) : xml_(xml) {}

    // Keeps only the first error. raiseError puts the stream in its error state, after which
    // readNext and readNextStartElement stop, so every loop below ends and readTemplate reports
    // this message.
    void fail(const QString &message) {
        if (!xml_.hasError())
            xml_.raiseError(message);
    }

    // Attributes of the current element; each one read is ticked off, the rest become extras.
    void beginAttributes() {
        // Must run at the start of each element, before take and its wrappers, and it replaces the
        // previous element's list.
        pending_.clear();
        for (const QXmlStreamAttribute &a : xml_.attributes())
            pending_.append({a.qualifiedName().toString(), a.value().toString()});
    }
    // Removes the attribute it finds, so whatever is still pending when rest is called was read by
    // no known field. Only the first attribute with that name is taken.
    bool take(const QString &name, QString *value) {
        for (int i = 0; i < pending_.size(); ++i)
            if (pending_[i].first == name) {
                *value = pending_[i].second;
                pending_.removeAt(i);
                return true;
            }
        return false;
    }
    QString text(const QString &name, const QString &def = QString()) {
        QString v;
        return take(name, &v) ? v : def;
    }
    double number(const QString &name, double def) {
        QString v;
        if (!take(name, &v))
            return def;
        bool ok = false;
        const double d = v.toDouble(&ok);
        // Rejects text that is not a number as well as inf and nan. For example, width="abc" or
        // width="inf" raises the error and the field keeps def.
        if (!ok || !std::isfinite(d)) {
            fail(QStringLiteral("attribute %1=\"%2\" is not a number").arg(name, v));
            return def;
        }
        return d;
    }
    bool flag(const QString &name, bool def) {
        QString v;
        if (!take(name, &v))
            return def;
        // Only these four spellings are accepted; "yes" or "True" fail the load.
        if (v == QLatin1String("1") || v == QLatin1String("true"))
            return true;
        if (v == QLatin1String("0") || v == QLatin1String("false"))
            return false;
        fail(QStringLiteral("attribute %1=\"%2\" is not true or false").arg(name, v));
        return def;
    }
    QColor color(const QString &name, const QColor &def) {
        QString v;
        if (!take(name, &v))
            return def;
        // An empty value or "none" means no colour, an invalid QColor, for example no fill;
        // colorText writes invalid colours back as "none".
        if (v.isEmpty() || v == QLatin1String("none"))
            return QColor();
        // Accepts what QColor::fromString parses, such as "#ff0000", or "#80ff0000" with alpha
        // first.
        QColor c = QColor::fromString(v);
        if (!c.isValid())
            fail(QStringLiteral("attribute %1=\"%2\" is not a colour").arg(name, v));
        return c;
    }
    // Maps an attribute to an enum value by exact, case-sensitive match against the listed
    // spellings; hAlign="Center" fails because only "center" is listed.
    template <typename E>
    E choice(const QString &name, E def, std::initializer_list<std::pair<const char *, E>> map) {
        QString v;
        if (!take(name, &v))
            return def;
        for (const auto &[key, value] : map)
            if (v == QLatin1String(key))
                return value;
        fail(QStringLiteral("attribute %1=\"%2\" has an unknown value").arg(name, v));
        return def;
    }
    // Call after every take for the element. These pairs are written back after the known
    // attributes by writeExtras.
    ExtraAttributes rest() { return pending_; }

    // Elements this program does not know are kept as they are (for a later version to read),
    // nested at most MaxUnknownNesting deep; a deeper file is refused rather than read by
    // ever deeper recursion.
    XmlNode readUnknown(int depth = 0) {
        XmlNode node;
        // The too-deep element is returned empty, and the raised error stops the stream so nothing
        // more is read.
        if (depth >= MaxUnknownNesting) {
            fail(QStringLiteral("öğeler çok derin iç içe (en çok %1 düzey okunur)")
                     .arg(MaxUnknownNesting));
            return node;
        }
        // Starts on the current start element and consumes everything up to and including its end
        // element.
        node.name = xml_.qualifiedName().toString();
        for (const QXmlStreamAttribute &a : xml_.attributes())
            node.attributes.append({a.qualifiedName().toString(), a.value().toString()});
        // Text pieces are concatenated and whitespace-only runs dropped, and comments and
        // processing instructions are not kept. writeNode later puts all text before the children.
        while (xml_.readNext() != QXmlStreamReader::Invalid) {
            if (xml_.isEndElement())
                break;
            if (xml_.isStartElement())
                node.children.append(readUnknown(depth + 1));
            else if (xml_.isCharacters() && !xml_.isWhitespace())
                node.text += xml_.text();
        }
        return node;
    }

    // Text content of the current element (which must hold no child elements).
    QString elementText() {
        // Reads up to the end element. A child element inside, for example <Text><b/></Text>, is
        // an error rather than being skipped.
        return xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    }

    void readFont(FontSpec &f) {
        f.family = text(QStringLiteral("fontName"), f.family);
        f.pointSize = number(QStringLiteral("fontSize"), f.pointSize);
        // Checked after reading so an absent attribute keeps the incoming size; fontSize="0" or
        // "600" fails.
        if (f.pointSize <= 0 || f.pointSize > 500)
            fail(QStringLiteral("font size %1 is out of range").arg(f.pointSize));
        f.bold = flag(QStringLiteral("bold"), f.bold);
        f.italic = flag(QStringLiteral("italic"), f.italic);
        f.underline = flag(QStringLiteral("underline"), f.underline);
        f.color = color(QStringLiteral("fontColor"), f.color);
    }

    void readFrame(FrameSpec &fr) {
        QString sides;
        // Letters may come in any order and repeat, since each ORs its flag: "lb" and "bll" both
        // give 1|8 = 9. An empty value clears every side, and an absent one keeps the passed-in
        // sides.
        if (take(QStringLiteral("frame"), &sides)) {
            fr.sides = 0;
            for (QChar c : sides) {
                if (c == u'l')
                    fr.sides |= FrameLeft;
                else if (c == u't')
                    fr.sides |= FrameTop;
                else if (c == u'r')
                    fr.sides |= FrameRight;
                else if (c == u'b')
                    fr.sides |= FrameBottom;
                else
                    fail(QStringLiteral("frame=\"%1\" may only hold the letters l, t, r, b")
                             .arg(sides));
            }
        }
        fr.width = number(QStringLiteral("frameWidth"), fr.width);
        fr.color = color(QStringLiteral("frameColor"), fr.color);
    }

    bool readObject(ReportObject &o) {
        // Returns false before touching the attributes or moving the stream, so readBand can still
        // hand the whole element to readUnknown.
        const QStringView tag = xml_.name();
        if (tag == u"Memo")
            o.kind = ObjectKind::Memo;
        else if (tag == u"Picture")
            o.kind = ObjectKind::Picture;
        else if (tag == u"Line")
            o.kind = ObjectKind::Line;
        else if (tag == u"Rect")
            o.kind = ObjectKind::Rect;
        else if (tag == u"SubReport")
            o.kind = ObjectKind::SubReport;
        else
            return false;
        beginAttributes();
        o.name = text(QStringLiteral("name"));
        o.left = number(QStringLiteral("left"), 0);
        o.top = number(QStringLiteral("top"), 0);
        o.width = number(QStringLiteral("width"), 0);
        o.height = number(QStringLiteral("height"), 0);
        o.visible = flag(QStringLiteral("visible"), true);
        // Frame and fill are read for rectangles as well as memos, matching writeObject, which
        // writes them for both kinds.
        if (o.kind == ObjectKind::Memo || o.kind == ObjectKind::Rect) {
            readFrame(o.frame);
            o.fill = color(QStringLiteral("fill"), QColor());
        }
        if (o.kind == ObjectKind::Memo) {
            readFont(o.font);
            o.hAlign = choice(QStringLiteral("hAlign"), HAlign::Left,
                              {{"left", HAlign::Left},
                               {"center", HAlign::Center},
                               {"right", HAlign::Right},
                               {"justify", HAlign::Justify}});
            o.vAlign = choice(
                QStringLiteral("vAlign"), VAlign::Top,
                {{"top", VAlign::Top}, {"center", VAlign::Center}, {"bottom", VAlign::Bottom}});
            o.wordWrap = flag(QStringLiteral("wordWrap"), true);
            o.stretch = flag(QStringLiteral("stretch"), false);
        } else if (o.kind == ObjectKind::Picture) {
            o.dataField = text(QStringLiteral("field"));
            o.fit = choice(QStringLiteral("fit"), PictureFit::Stretch,
                           {{"stretch", PictureFit::Stretch},
                            {"keepAspect", PictureFit::KeepAspect},
                            {"center", PictureFit::Center}});
            o.highQuality = flag(QStringLiteral("highQuality"), false);
        } else if (o.kind == ObjectKind::Line) {
            o.lineWidth = number(QStringLiteral("lineWidth"), 1);
            o.lineColor = color(QStringLiteral("color"), Qt::black);
        } else if (o.kind == ObjectKind::SubReport) {
            o.subPage = text(QStringLiteral("page"));
        }
        // Taken after the kind-specific attributes, so an attribute belonging to another kind,
        // such as fit on a Memo, is kept as an extra.
        o.extra = rest();
        // Child elements are matched by name for each kind; anything else, including an Image
        // under a Memo, is kept as an unknown child.
        while (xml_.readNextStartElement()) {
            if (o.kind == ObjectKind::Memo && xml_.name() == u"Text") {
                o.text = elementText();
            } else if (o.kind == ObjectKind::Memo && xml_.name() == u"BeforePrint") {
                // Refills pending_ with the BeforePrint element's own attributes; o.extra was
                // already copied above.
                beginAttributes();
                o.beforePrintText = text(QStringLiteral("text"));
                o.beforePrintVisible = text(QStringLiteral("visible"));
                xml_.skipCurrentElement();
            } else if (o.kind == ObjectKind::Picture && xml_.name() == u"Image") {
                // A decoding that aborts yields an empty array, which, like an empty element,
                // leaves the picture null. Only bytes that decode but do not load as an image
                // raise an error.
                const QByteArray data = QByteArray::fromBase64(
                    elementText().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
                if (!data.isEmpty() && !o.picture.loadFromData(data))
                    fail(QStringLiteral("picture '%1' holds no readable image").arg(o.name));
            } else {
                o.unknownChildren.append(readUnknown());
            }
        }
        return true;
    }

    void readBand(Band &b) {
        beginAttributes();
        // A missing kind makes a MasterData band; an unlisted one fails.
        b.kind = choice(QStringLiteral("kind"), BandKind::MasterData,
                        {{"ReportTitle", BandKind::ReportTitle},
                         {"PageHeader", BandKind::PageHeader},
                         {"MasterData", BandKind::MasterData},
                         {"Child", BandKind::Child},
                         {"ReportSummary", BandKind::ReportSummary},
                         {"PageFooter", BandKind::PageFooter}});
        b.name = text(QStringLiteral("name"));
        b.height = number(QStringLiteral("height"), b.height);
        // A height of 0 is allowed; only negative heights fail.
        if (b.height < 0)
            fail(QStringLiteral("band '%1' has a negative height").arg(b.name));
        b.dataSet = text(QStringLiteral("dataSet"));
        b.childBand = text(QStringLiteral("child"));
        b.printWhen = text(QStringLiteral("printWhen"));
        b.extra = rest();
        // Each child that readObject does not recognise is read whole by readUnknown.
        while (xml_.readNextStartElement()) {
            ReportObject o;
            if (readObject(o))
                b.objects.append(o);
            else
                b.unknownChildren.append(readUnknown());
        }
    }

    void readPage(Page &p) {
        beginAttributes();
        p.name = text(QStringLiteral("name"));
        p.paperWidth = number(QStringLiteral("paperWidth"), p.paperWidth);
        p.paperHeight = number(QStringLiteral("paperHeight"), p.paperHeight);
        // Checked on the raw paper size; landscape only swaps width and height later in
        // Page::width and Page::height.
        if (p.paperWidth <= 0 || p.paperHeight <= 0)
            fail(QStringLiteral("page '%1' has no paper size").arg(p.name));
        p.landscape = choice(QStringLiteral("orientation"), false,
                             {{"portrait", false}, {"landscape", true}});
        p.marginLeft = number(QStringLiteral("marginLeft"), p.marginLeft);
        p.marginTop = number(QStringLiteral("marginTop"), p.marginTop);
        p.marginRight = number(QStringLiteral("marginRight"), p.marginRight);
        p.marginBottom = number(QStringLiteral("marginBottom"), p.marginBottom);
        // Read as a double and truncated, so columns="2.9" gives 2, and the range 1 to 50 is
        // checked on the truncated value.
        p.columns = static_cast<int>(number(QStringLiteral("columns"), 1));
        if (p.columns < 1 || p.columns > 50)
            fail(QStringLiteral("page '%1' has %2 columns").arg(p.name).arg(p.columns));
        // 0 keeps the automatic width, printable width divided by columns, in
        // Page::effectiveColumnWidth.
        p.columnWidth = number(QStringLiteral("columnWidth"), 0);
        p.extra = rest();
        while (xml_.readNextStartElement()) {
            if (xml_.name() == u"Band") {
                Band b;
                readBand(b);
                p.bands.append(b);
            } else {
                p.unknownChildren.append(readUnknown());
            }
        }
    }

    void readRoot(ReportTemplate &r) {
        // A document that is empty or holds only whitespace has no start element.
        if (!xml_.readNextStartElement()) {
            fail(QStringLiteral("the file holds no report"));
            return;
        }
        if (xml_.name() != RootName) {
            fail(QStringLiteral("not a report template (root element <%1>)")
                     .arg(xml_.name().toString()));
            return;
        }
        beginAttributes();
        // A missing version reads as 0 and fails, as does any value above FormatVersion, such as
        // 2, or a fraction like 1.5.
        const double version = number(QStringLiteral("version"), 0);
        if (version < 1 || version > ReportTemplate::FormatVersion) {
            fail(QStringLiteral("template format version %1 is not supported (this program "
                                "reads version %2)")
                     .arg(version)
                     .arg(ReportTemplate::FormatVersion));
            return;
        }
        // version was taken above, so it is not among the extras; writeTemplate writes the current
        // version itself.
        r.extra = rest();
        while (xml_.readNextStartElement()) {
            if (xml_.name() == u"DataSets") {
                // Only DataSet children add a name; other children of DataSets are skipped without
                // being kept.
                while (xml_.readNextStartElement()) {
                    beginAttributes();
                    if (xml_.name() == u"DataSet")
                        r.dataSets << text(QStringLiteral("name"));
                    xml_.skipCurrentElement();
                }
            } else if (xml_.name() == u"Variables") {
                // Only Variable children are added, and a missing name or value gives empty text.
                while (xml_.readNextStartElement()) {
                    beginAttributes();
                    if (xml_.name() == u"Variable")
                        r.variables.append(
                            {text(QStringLiteral("name")), text(QStringLiteral("value"))});
                    xml_.skipCurrentElement();
                }
            } else if (xml_.name() == u"Page") {
                Page p;
                readPage(p);
                r.pages.append(p);
            } else {
                r.unknownChildren.append(readUnknown());
            }
        }
        // Whatever follows the root must be well formed too (catches a truncated file).
        while (!xml_.atEnd())
            xml_.readNext();
    }

private:
    QXmlStreamReader &xml_;
    ExtraAttributes pending_;
};

// ---------------------------------------------------------------- writing

QString num(double v) {
    // Twelve significant digits in 'g' form: 210 gives "210", 0.1 gives "0.1", and
    // 1234567.891234567 gives "1234567.89123". A value with more digits does not survive a save
    // exactly.
    return QString::number(v, 'g', 12);
}

QString colorText(const QColor &c) {
    if (!c.isValid())
        return QStringLiteral("none");
    // Opaque colours are written as #rrggbb and others as #aarrggbb, and QColor::fromString reads
    // both forms back.
    return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
}

void writeExtras(QXmlStreamWriter &w, const ExtraAttributes &extra) {
    for (const auto &[name, value] : extra)
        w.writeAttribute(name, value);
}

// Writes the element back with its attributes in the kept order and its text before its children.
void writeNode(QXmlStreamWriter &w, const XmlNode &n) {
    w.writeStartElement(n.name);
    writeExtras(w, n.attributes);
    if (!n.text.isEmpty())
        w.writeCharacters(n.text);
    for (const XmlNode &c : n.children)
        writeNode(w, c);
    w.writeEndElement();
}

void writeUnknown(QXmlStreamWriter &w, const QList<XmlNode> &nodes) {
    for (const XmlNode &n : nodes)
        writeNode(w, n);
}

const char *alignName(HAlign a) {
    switch (a) {
    case HAlign::Left:
        return "left";
    case HAlign::Center:
        return "center";
    case HAlign::Right:
        return "right";
    case HAlign::Justify:
        return "justify";
    }
    return "left";
}

const char *alignName(VAlign a) {
    switch (a) {
    case VAlign::Top:
        return "top";
    case VAlign::Center:
        return "center";
    case VAlign::Bottom:
        return "bottom";
    }
    return "top";
}

// Frame letters are always written in l, t, r, b order, so "bl" read in comes back as "lb". No
// sides writes frame="", which reads back as no sides.
void writeFrame(QXmlStreamWriter &w, const ReportObject &o) {
    QString sides;
    if (o.frame.sides & FrameLeft)
        sides += u'l';
    if (o.frame.sides & FrameTop)
        sides += u't';
    if (o.frame.sides & FrameRight)
        sides += u'r';
    if (o.frame.sides & FrameBottom)
        sides += u'b';
    w.writeAttribute(QStringLiteral("frame"), sides);
    w.writeAttribute(QStringLiteral("frameWidth"), num(o.frame.width));
    w.writeAttribute(QStringLiteral("frameColor"), colorText(o.frame.color));
    w.writeAttribute(QStringLiteral("fill"), colorText(o.fill));
}

void writeObject(QXmlStreamWriter &w, const ReportObject &o) {
    // Indexed by the ObjectKind value, so the order must match the enum: Memo, Picture, Line,
    // Rect, SubReport.
    static const char *const tags[] = {"Memo", "Picture", "Line", "Rect", "SubReport"};
    w.writeStartElement(QLatin1String(tags[static_cast<int>(o.kind)]));
    w.writeAttribute(QStringLiteral("name"), o.name);
    w.writeAttribute(QStringLiteral("left"), num(o.left));
    w.writeAttribute(QStringLiteral("top"), num(o.top));
    w.writeAttribute(QStringLiteral("width"), num(o.width));
    w.writeAttribute(QStringLiteral("height"), num(o.height));
    // visible is written only when false, as true is the reader's default; italic and underline
    // below work the same way, while bold, wordWrap and stretch are always written.
    if (!o.visible)
        w.writeAttribute(QStringLiteral("visible"), QStringLiteral("false"));
    if (o.kind == ObjectKind::Memo || o.kind == ObjectKind::Rect)
        writeFrame(w, o);
    switch (o.kind) {
    case ObjectKind::Memo:
        w.writeAttribute(QStringLiteral("fontName"), o.font.family);
        w.writeAttribute(QStringLiteral("fontSize"), num(o.font.pointSize));
        w.writeAttribute(QStringLiteral("bold"), o.font.bold ? "true" : "false");
        if (o.font.italic)
            w.writeAttribute(QStringLiteral("italic"), QStringLiteral("true"));
        if (o.font.underline)
            w.writeAttribute(QStringLiteral("underline"), QStringLiteral("true"));
        w.writeAttribute(QStringLiteral("fontColor"), colorText(o.font.color));
        w.writeAttribute(QStringLiteral("hAlign"), QLatin1String(alignName(o.hAlign)));
        w.writeAttribute(QStringLiteral("vAlign"), QLatin1String(alignName(o.vAlign)));
        w.writeAttribute(QStringLiteral("wordWrap"), o.wordWrap ? "true" : "false");
        w.writeAttribute(QStringLiteral("stretch"), o.stretch ? "true" : "false");
        break;
    case ObjectKind::Picture:
        if (!o.dataField.isEmpty())
            w.writeAttribute(QStringLiteral("field"), o.dataField);
        w.writeAttribute(QStringLiteral("fit"), o.fit == PictureFit::Stretch      ? "stretch"
                                                : o.fit == PictureFit::KeepAspect ? "keepAspect"
                                                                                  : "center");
        w.writeAttribute(QStringLiteral("highQuality"), o.highQuality ? "true" : "false");
        break;
    case ObjectKind::Line:
        w.writeAttribute(QStringLiteral("lineWidth"), num(o.lineWidth));
        w.writeAttribute(QStringLiteral("color"), colorText(o.lineColor));
        break;
    case ObjectKind::SubReport:
        w.writeAttribute(QStringLiteral("page"), o.subPage);
        break;
    case ObjectKind::Rect:
        break;
    }
    // Extras come after every known attribute and before the first child element, because the
    // writer needs all attributes first.
    writeExtras(w, o.extra);
    if (o.kind == ObjectKind::Memo) {
        // A carriage return would be read back as a plain line feed; keep it as a reference.
        w.writeStartElement(QStringLiteral("Text"));
        const QStringList parts = o.text.split(u'\r');
        // For example, "a\rb" becomes the text a, the reference &#13; and the text b.
        for (int i = 0; i < parts.size(); ++i) {
            if (i > 0)
                w.writeEntityReference(QStringLiteral("#13"));
            w.writeCharacters(parts[i]);
        }
        w.writeEndElement();
        // BeforePrint is written only when one of its expressions is set, and each attribute only
        // when non-empty; the reader reads a missing one as empty text.
        if (!o.beforePrintText.isEmpty() || !o.beforePrintVisible.isEmpty()) {
            w.writeEmptyElement(QStringLiteral("BeforePrint"));
            if (!o.beforePrintText.isEmpty())
                w.writeAttribute(QStringLiteral("text"), o.beforePrintText);
            if (!o.beforePrintVisible.isEmpty())
                w.writeAttribute(QStringLiteral("visible"), o.beforePrintVisible);
        }
    }
    // The picture is always re-encoded as PNG, whatever format it was read from; a null picture
    // writes no Image element.
    if (o.kind == ObjectKind::Picture && !o.picture.isNull()) {
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        o.picture.save(&buf, "PNG");
        w.writeStartElement(QStringLiteral("Image"));
        w.writeAttribute(QStringLiteral("format"), QStringLiteral("png"));
        w.writeCharacters(QString::fromLatin1(png.toBase64()));
        w.writeEndElement();
    }
    writeUnknown(w, o.unknownChildren);
    w.writeEndElement();
}

const char *bandKindName(BandKind k) {
    switch (k) {
    case BandKind::ReportTitle:
        return "ReportTitle";
    case BandKind::PageHeader:
        return "PageHeader";
    case BandKind::MasterData:
        return "MasterData";
    case BandKind::Child:
        return "Child";
    case BandKind::ReportSummary:
        return "ReportSummary";
    case BandKind::PageFooter:
        return "PageFooter";
    }
    return "MasterData";
}

} // namespace

// Parses the whole byte array. On any reader error no partial template is returned; the Error
// carries sourceName and the line where reading stopped.
ReportTemplate readTemplate(const QByteArray &xml, const QString &sourceName) {
    ReportTemplate report;
    QXmlStreamReader reader(xml);
    Reader(reader).readRoot(report);
    if (reader.hasError()) {
        QString what = reader.errorString();
        // A file cut off in the middle of an element gets this prefix on the technical text.
        if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            what = QStringLiteral("the file ends too early (truncated?): ") + what;
        throw Error(
            QStringLiteral("Rapor şablonu %1 okunamadı (satır %2). Dosyayı düzeltin ya "
                           "da yeniden oluşturun.")
                .arg(sourceName)
                .arg(reader.lineNumber()),
            QStringLiteral("%1, line %2: %3").arg(sourceName).arg(reader.lineNumber()).arg(what));
    }
    return report;
}

ReportTemplate loadTemplateFile(const QString &path) {
    QFile file(path);
    // A file that cannot be opened throws before any parsing, with the path and QFile's error
    // text.
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Rapor şablonu %1 açılamadı.").arg(path),
                    QStringLiteral("%1: %2").arg(path, file.errorString()));
    return readTemplate(file.readAll(), path);
}

QByteArray writeTemplate(const ReportTemplate &r) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeStartElement(RootName);
    // The written version is always FormatVersion, replacing whatever version the file was read
    // with.
    w.writeAttribute(QStringLiteral("version"), QString::number(ReportTemplate::FormatVersion));
    writeExtras(w, r.extra);
    // DataSets and Variables are written even when empty, and readRoot accepts them empty.
    w.writeStartElement(QStringLiteral("DataSets"));
    for (const QString &d : r.dataSets) {
        w.writeEmptyElement(QStringLiteral("DataSet"));
        w.writeAttribute(QStringLiteral("name"), d);
    }
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("Variables"));
    for (const VariableDef &v : r.variables) {
        w.writeEmptyElement(QStringLiteral("Variable"));
        w.writeAttribute(QStringLiteral("name"), v.name);
        w.writeAttribute(QStringLiteral("value"), v.value);
    }
    w.writeEndElement();
    for (const Page &p : r.pages) {
        w.writeStartElement(QStringLiteral("Page"));
        w.writeAttribute(QStringLiteral("name"), p.name);
        w.writeAttribute(QStringLiteral("paperWidth"), num(p.paperWidth));
        w.writeAttribute(QStringLiteral("paperHeight"), num(p.paperHeight));
        w.writeAttribute(QStringLiteral("orientation"),
                         p.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
        w.writeAttribute(QStringLiteral("marginLeft"), num(p.marginLeft));
        w.writeAttribute(QStringLiteral("marginTop"), num(p.marginTop));
        w.writeAttribute(QStringLiteral("marginRight"), num(p.marginRight));
        w.writeAttribute(QStringLiteral("marginBottom"), num(p.marginBottom));
        // Page attributes come first, then page extras, then bands in list order, then the page's
        // unknown children, which is the order readPage reads them in.
        w.writeAttribute(QStringLiteral("columns"), QString::number(p.columns));
        w.writeAttribute(QStringLiteral("columnWidth"), num(p.columnWidth));
        writeExtras(w, p.extra);
        for (const Band &b : p.bands) {
            w.writeStartElement(QStringLiteral("Band"));
            w.writeAttribute(QStringLiteral("kind"), QLatin1String(bandKindName(b.kind)));
            w.writeAttribute(QStringLiteral("name"), b.name);
            w.writeAttribute(QStringLiteral("height"), num(b.height));
            // Optional band attributes are left out when empty; readBand reads a missing one as an
            // empty string, so a round trip keeps them.
            if (!b.dataSet.isEmpty())
                w.writeAttribute(QStringLiteral("dataSet"), b.dataSet);
            if (!b.childBand.isEmpty())
                w.writeAttribute(QStringLiteral("child"), b.childBand);
            if (!b.printWhen.isEmpty())
                w.writeAttribute(QStringLiteral("printWhen"), b.printWhen);
            writeExtras(w, b.extra);
            for (const ReportObject &o : b.objects)
                writeObject(w, o);
            writeUnknown(w, b.unknownChildren);
            w.writeEndElement();
        }
        writeUnknown(w, p.unknownChildren);
        w.writeEndElement();
    }
    writeUnknown(w, r.unknownChildren);
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

void saveTemplateFile(const ReportTemplate &report, const QString &path) {
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // leaves any existing template in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(writeTemplate(report)) < 0 || !file.commit())
        throw Error(QStringLiteral("Rapor şablonu %1 kaydedilemedi; klasörün yazılabildiğini "
                                   "denetleyin.")
                        .arg(path),
                    QStringLiteral("%1: %2").arg(path, file.errorString()));
}

} // namespace vc::reports
