// The report template: pages, bands and objects, all positions in millimetres.
//
// One template holds one whole report. Objects are placed relative to the top-left corner of
// their band; a band's width is the page's printable width (or one column's width for a
// multi-column data band). Attributes and child elements this program does not know are
// kept so that a template written by a newer program survives a load-save cycle.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace vc::reports {

// An XML element kept as read (unknown parts of a template).
struct XmlNode {
    QString name;
    QList<QPair<QString, QString>> attributes;
    QString text;
    QList<XmlNode> children;
};

using ExtraAttributes = QList<QPair<QString, QString>>;

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;
};

enum class HAlign { Left, Center, Right, Justify };
enum class VAlign { Top, Center, Bottom };

enum FrameSide { FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

struct FrameSpec {
    int sides = 0;    // FrameSide flags
    double width = 1; // points
    QColor color = Qt::black;
};

enum class ObjectKind { Memo, Picture, Line, Rect, SubReport };
enum class PictureFit { Stretch, KeepAspect, Center };

struct ReportObject {
    ObjectKind kind = ObjectKind::Memo;
    QString name;
    double left = 0, top = 0, width = 0, height = 0;
    bool visible = true;

    // Memo: text with [expressions]; also the fill and frame of a rectangle.
    QString text;
    FontSpec font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    bool stretch = false;
    FrameSpec frame;
    QColor fill; // invalid: no fill

    // "Before print" rule: when set, the expression's result replaces the memo's text, and
    // the visibility expression (true/false) decides whether the object prints at all.
    QString beforePrintText;
    QString beforePrintVisible;

    // Picture: an embedded image or one read from a blob field ("T_Cam.DELIK").
    QImage picture;
    QString dataField;
    PictureFit fit = PictureFit::Stretch;
    bool highQuality = false;

    // Line from (left, top) to (left + width, top + height).
    double lineWidth = 1; // points
    QColor lineColor = Qt::black;

    // Sub-report: the bands of another page laid out inside this box.
    QString subPage;

    ExtraAttributes extra;
    QList<XmlNode> unknownChildren;
};

enum class BandKind { ReportTitle, PageHeader, MasterData, Child, ReportSummary, PageFooter };

struct Band {
    BandKind kind = BandKind::MasterData;
    QString name;
    double height = 5;
    QString dataSet;   // master data: data set name
    QString childBand; // name of a child band printed right after this one
    QString printWhen; // expression; when set, the band prints only where it is true
    QList<ReportObject> objects;

    ExtraAttributes extra;
    QList<XmlNode> unknownChildren;
};

struct Page {
    QString name;
    double paperWidth = 210, paperHeight = 297; // portrait dimensions
    bool landscape = false;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    int columns = 1;
    double columnWidth = 0; // 0: printable width divided by the columns
    QList<Band> bands;

    ExtraAttributes extra;
    QList<XmlNode> unknownChildren;

    double width() const { return landscape ? paperHeight : paperWidth; }
    double height() const { return landscape ? paperWidth : paperHeight; }
    double printableWidth() const { return width() - marginLeft - marginRight; }
    double effectiveColumnWidth() const {
        return columns > 1 ? (columnWidth > 0 ? columnWidth : printableWidth() / columns)
                           : printableWidth();
    }
};

struct VariableDef {
    QString name;
    QString value; // expression text
};

struct ReportTemplate {
    static constexpr int FormatVersion = 1;

    QList<Page> pages;
    QStringList dataSets;
    QList<VariableDef> variables;

    ExtraAttributes extra;
    QList<XmlNode> unknownChildren;

    ReportObject *findObject(const QString &name);
    const ReportObject *findObject(const QString &name) const;
    Page *findPage(const QString &name);
    const Page *findPage(const QString &name) const;
};

// A page with a report-engine default setup (A4 portrait, 10 mm margins).
Page defaultPage(const QString &name);

} // namespace vc::reports
