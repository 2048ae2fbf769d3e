// Small builders for layouts written in code (the reports' built-in layouts): a memo, a framed
// cell, a picture, a line, a band, a page and a field reference, with the defaults those
// layouts share.
#pragma once

#include "reports/engine/Template.h"

namespace vc::reports::layout {

inline ReportObject text(const QString &name, double left, double top, double width, double height,
                         const QString &content, bool bold = false, HAlign align = HAlign::Left) {
    ReportObject o;
    o.kind = ObjectKind::Memo;
    o.name = name;
    o.left = left;
    o.top = top;
    o.width = width;
    o.height = height;
    o.text = content;
    o.font.bold = bold;
    o.hAlign = align;
    o.vAlign = VAlign::Center;
    o.wordWrap = false;
    return o;
}

// A memo framed on all four sides.
inline ReportObject cell(const QString &name, double left, double top, double width, double height,
                         const QString &content, bool bold = false, HAlign align = HAlign::Center) {
    ReportObject o = text(name, left, top, width, height, content, bold, align);
    o.frame.sides = FrameAll;
    return o;
}

inline ReportObject picture(const QString &name, double left, double top, double width,
                            double height, PictureFit fit) {
    ReportObject o;
    o.kind = ObjectKind::Picture;
    o.name = name;
    o.left = left;
    o.top = top;
    o.width = width;
    o.height = height;
    o.fit = fit;
    return o;
}

inline ReportObject line(const QString &name, double left, double top, double width, double height,
                         double points = 1) {
    ReportObject o;
    o.kind = ObjectKind::Line;
    o.name = name;
    o.left = left;
    o.top = top;
    o.width = width;
    o.height = height;
    o.lineWidth = points;
    return o;
}

inline Band band(BandKind kind, const QString &name, double height, const QString &dataSet = {}) {
    Band b;
    b.kind = kind;
    b.name = name;
    b.height = height;
    b.dataSet = dataSet;
    return b;
}

// A page with the same margin on every side.
inline Page page(const QString &name, bool landscape, double margin) {
    Page p = defaultPage(name);
    p.landscape = landscape;
    p.marginLeft = p.marginTop = p.marginRight = p.marginBottom = margin;
    return p;
}

// The expression text of a data set's field: [T_Olcu."BAZANO"].
inline QString field(const QString &dataSet, const QString &name) {
    return QStringLiteral("[%1.\"%2\"]").arg(dataSet, name);
}

} // namespace vc::reports::layout
