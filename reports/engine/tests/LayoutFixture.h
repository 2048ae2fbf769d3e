// Small helpers shared by the layout and export tests: templates built in code and lookups
// of printed text in prepared pages.
#pragma once

#include "reports/engine/MemTable.h"
#include "reports/engine/PreparedPage.h"
#include "reports/engine/Template.h"

#include <memory>

namespace vc::reports::test {

inline ReportObject memo(const QString &name, double left, double top, double width, double height,
                         const QString &text) {
    ReportObject o;
    o.name = name;
    o.left = left;
    o.top = top;
    o.width = width;
    o.height = height;
    o.text = text;
    o.wordWrap = false;
    return o;
}

inline Band band(BandKind kind, const QString &name, double height,
                 QList<ReportObject> objects = {}, const QString &dataSet = QString()) {
    Band b;
    b.kind = kind;
    b.name = name;
    b.height = height;
    b.objects = objects;
    b.dataSet = dataSet;
    return b;
}

// A table "T" with a string field "N" holding "r1", "r2", ... and an integer "I".
inline std::unique_ptr<MemTable> numbered(const QString &name, int rows) {
    auto t = std::make_unique<MemTable>(
        name, QList<FieldDef>{{"N", FieldType::String, 20}, {"I", FieldType::Integer}});
    for (int i = 1; i <= rows; ++i) {
        t->append();
        t->setValue("N", QStringLiteral("r%1").arg(i));
        t->setValue("I", i);
        t->post();
    }
    return t;
}

struct Found {
    int page = -1;
    QRectF rect;
    QStringList lines;
};

// The text primitive whose joined lines equal `text`.
inline Found findText(const PreparedDocument &doc, const QString &text) {
    for (int p = 0; p < doc.pages.size(); ++p)
        for (const Primitive &item : doc.pages[p].items)
            if (item.kind == Primitive::Kind::Text && item.lines.join(u'\n') == text)
                return {p, item.rect, item.lines};
    return {};
}

inline int countTexts(const PreparedPage &page, const QString &prefix) {
    int n = 0;
    for (const Primitive &item : page.items)
        if (item.kind == Primitive::Kind::Text && item.lines.join(u'\n').startsWith(prefix))
            ++n;
    return n;
}

} // namespace vc::reports::test
