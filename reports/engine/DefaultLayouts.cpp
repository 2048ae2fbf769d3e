/*
 * Builds the two built-in report templates in code, a glass list and a cost sheet, out of small
 * helpers that make memos, framed cells, pictures, bands and pages. It also keeps a process-wide
 * registry of named layouts. glassLayout and costLayout each build one page, adding its bands in
 * the order title, page header, data, then an optional child band, summary and footer.
 * defaultLayout and defaultTemplateFileName map the DefaultLayout enum to a builder and a file
 * name. registerBuiltInLayout, builtInLayout and builtInLayoutNames all share the same static
 * list, kept in registration order.
 */
#include "reports/engine/DefaultLayouts.h"

namespace vc::reports {

namespace {

// Background fill for the column heading cells of both layouts.
const QColor Grey(192, 192, 192);

// A memo that is centred vertically and does not wrap. Font size, family and frame keep whatever
// ReportObject starts with, unless the caller changes them afterwards.
ReportObject text(const QString &name, double left, double top, double width, double height,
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

// The same memo as text(), but framed on all four sides and centred horizontally by default, so
// that adjacent cells draw a table grid.
ReportObject cell(const QString &name, double left, double top, double width, double height,
                  const QString &content, bool bold = false, HAlign align = HAlign::Center) {
    ReportObject o = text(name, left, top, width, height, content, bold, align);
    o.frame.sides = FrameAll;
    return o;
}

ReportObject picture(const QString &name, double left, double top, double width, double height,
                     PictureFit fit) {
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

// dataSet stays empty unless a caller passes one; only the data bands below pass one.
Band band(BandKind kind, const QString &name, double height, const QString &dataSet = {}) {
    Band b;
    b.kind = kind;
    b.name = name;
    b.height = height;
    b.dataSet = dataSet;
    return b;
}

// Starts from defaultPage(name) and replaces the orientation and all four margins with the values
// given.
Page page(const QString &name, bool landscape, double margin) {
    Page p = defaultPage(name);
    p.landscape = landscape;
    p.marginLeft = p.marginTop = p.marginRight = p.marginBottom = margin;
    return p;
}

// Builds a field reference in the engine's expression form. For example, field("T_Cam", "ADET")
// gives [T_Cam."ADET"].
QString field(const QString &dataSet, const QString &name) {
    return QStringLiteral("[%1.\"%2\"]").arg(dataSet, name);
}

} // namespace

ReportTemplate glassLayout() {
    ReportTemplate r;
    r.dataSets = QStringList{"T_Cam", "T_Cari", "T_Balkon", "T_Cephe", "T_Seri"};
    // Each variable starts as the expression '', a quoted empty string, until the caller fills it
    // in.
    r.variables = {{"Unvani", "''"}, {"Aciklama", "''"}, {"CamM2", "''"}};
    Page p = page("Page1", false, 10);

    Band title = band(BandKind::ReportTitle, "ReportTitle1", 24);
    ReportObject heading =
        text("MemoBaslik", 0, 0, 190, 8, QString::fromUtf8("CAM LİSTESİ"), true, HAlign::Center);
    heading.font.pointSize = 14;
    title.objects << heading;
    title.objects << text("Memo1", 0, 10, 25, 5, QString::fromUtf8("Ünvanı:"), true);
    title.objects << text("Memo2", 25, 10, 165, 5, "[Unvani]");
    title.objects << text("Memo3", 0, 16, 25, 5, QString::fromUtf8("Açıklama:"), true);
    title.objects << text("Memo4", 25, 16, 165, 5, "[Aciklama]");
    p.bands << title;

    Band header = band(BandKind::PageHeader, "PageHeader1", 7);
    // heads, lefts and widths are parallel arrays. The columns sit edge to edge: 0+30=30,
    // 30+30=60, 60+20=80, 80+70=150, 150+40=190, which is the 190 mm width the title memos span.
    const char *const heads[] = {"Genişlik", "Yükseklik", "Adet", "Cam Cinsi", "Delik"};
    const double lefts[] = {0, 30, 60, 80, 150};
    const double widths[] = {30, 30, 20, 70, 40};
    for (int i = 0; i < 5; ++i) {
        ReportObject h = cell(QStringLiteral("MemoH%1").arg(i + 1), lefts[i], 0, widths[i], 7,
                              QString::fromUtf8(heads[i]), true);
        h.fill = Grey;
        header.objects << h;
    }
    p.bands << header;

    // Only the first four columns read plain fields. The fifth column is the IIF expression below,
    // and the data band also uses the same lefts and widths as the header.
    Band data = band(BandKind::MasterData, "MasterData1", 6, "T_Cam");
    const char *const fields[] = {"GENISLIK", "YUKSEKLIK", "ADET", "CINSI"};
    // i < 3 makes the three numeric columns bold and centred. The glass type column (i == 3) is
    // plain and left-aligned.
    for (int i = 0; i < 4; ++i)
        data.objects << cell(QStringLiteral("MemoD%1").arg(i + 1), lefts[i], 0, widths[i], 6,
                             field("T_Cam", QString::fromLatin1(fields[i])), i < 3,
                             i == 3 ? HAlign::Left : HAlign::Center);
    ReportObject hole = cell("MemoDelik", lefts[4], 0, widths[4], 6,
                             "[IIF(T_Cam.\"DELIKVAR\" = 1, 'Delikli', '')]");
    data.objects << hole;
    // Links the data band to the child band defined below, so the hole picture can print under its
    // own row.
    data.childBand = "Child1";
    p.bands << data;

    // The hole picture of a holed pane (100 x 150 pixels), under its row.
    Band child = band(BandKind::Child, "Child1", 32);
    // The child band prints only for rows whose DELIKVAR is 1. Its picture takes its image from
    // the DELIK field.
    child.printWhen = "T_Cam.\"DELIKVAR\" = 1";
    // Sits at 150 + 10 = 160 mm and is 20 mm wide, so it stays inside the 150–190 mm hole column.
    ReportObject pic = picture("PictureDelik", lefts[4] + 10, 1, 20, 30, PictureFit::KeepAspect);
    pic.dataField = "T_Cam.DELIK";
    child.objects << pic;
    p.bands << child;

    Band summary = band(BandKind::ReportSummary, "ReportSummary1", 10);
    summary.objects << text("MemoToplam", 80, 2, 40, 6, QString::fromUtf8("Toplam Cam m²:"), true,
                            HAlign::Right);
    summary.objects << text("MemoCamM2", 120, 2, 30, 6, "[CamM2]", true);
    p.bands << summary;

    Band footer = band(BandKind::PageFooter, "PageFooter1", 8);
    // Page number and total pages come from the engine's Page# and TotalPages# variables.
    footer.objects << text("MemoSayfa", 0, 2, 190, 5, "Sayfa [Page#] / [TotalPages#]", false,
                           HAlign::Right);
    p.bands << footer;
    r.pages << p;
    return r;
}

ReportTemplate costLayout() {
    ReportTemplate r;
    r.dataSets = QStringList{"T_Maliyet"};
    r.variables = {{"SistemAdi", "''"}};
    Page p = page("Page1", false, 10);

    Band title = band(BandKind::ReportTitle, "ReportTitle1", 18);
    ReportObject heading = text("MemoBaslik", 0, 0, 190, 8, QString::fromUtf8("MALZEME LİSTESİ"),
                                true, HAlign::Center);
    heading.font.pointSize = 14;
    title.objects << heading;
    title.objects << text("Memo1", 0, 10, 25, 5, "Sistem:", true);
    title.objects << text("Memo2", 25, 10, 165, 5, "[SistemAdi]");
    p.bands << title;

    const char *const heads[] = {"Sıra", "Malzeme", "Miktar", "Ağırlık", "Birim Fiyat", "Tutar"};
    // These widths also abut and add up to 190: 12, 82, 112, 137, 164, and 164 + 26 = 190.
    const double lefts[] = {0, 12, 82, 112, 137, 164};
    const double widths[] = {12, 70, 30, 25, 27, 26};
    Band header = band(BandKind::PageHeader, "PageHeader1", 7);
    for (int i = 0; i < 6; ++i) {
        ReportObject h = cell(QStringLiteral("MemoH%1").arg(i + 1), lefts[i], 0, widths[i], 7,
                              QString::fromUtf8(heads[i]), true);
        h.fill = Grey;
        header.objects << h;
    }
    p.bands << header;

    Band data = band(BandKind::MasterData, "MasterData1", 6, "T_Maliyet");
    // The last two columns are expressions rather than field references, so prices print with two
    // decimals through FormatFloat.
    const QString contents[] = {field("T_Maliyet", "SIRANO"),
                                field("T_Maliyet", "ACIKLAMA"),
                                field("T_Maliyet", "ADET"),
                                field("T_Maliyet", "KILO"),
                                "[FormatFloat('0.00', T_Maliyet.\"BIRIMFIYAT\")]",
                                "[FormatFloat('0.00', T_Maliyet.\"TUTAR\")]"};
    const HAlign aligns[] = {HAlign::Center, HAlign::Left,  HAlign::Right,
                             HAlign::Right,  HAlign::Right, HAlign::Right};
    for (int i = 0; i < 6; ++i)
        data.objects << cell(QStringLiteral("MemoD%1").arg(i + 1), lefts[i], 0, widths[i], 6,
                             contents[i], false, aligns[i]);
    p.bands << data;

    Band footer = band(BandKind::PageFooter, "PageFooter1", 8);
    footer.objects << text("MemoSayfa", 0, 2, 190, 5, "Sayfa [Page#] / [TotalPages#]", false,
                           HAlign::Right);
    p.bands << footer;
    r.pages << p;
    return r;
}

// Each enumerator returns inside the switch. The trailing empty template is reached only for a
// value outside the enum.
ReportTemplate defaultLayout(DefaultLayout which) {
    switch (which) {
    case DefaultLayout::Glass:
        return glassLayout();
    case DefaultLayout::Cost:
        return costLayout();
    }
    return {};
}

QString defaultTemplateFileName(DefaultLayout which) {
    switch (which) {
    case DefaultLayout::Glass:
        return QStringLiteral("CamRapor.fr3");
    case DefaultLayout::Cost:
        return QStringLiteral("Maliyet.fr3");
    }
    return {};
}

namespace {

// A function-local static is created on its first call. The list therefore exists whenever a
// registration runs, even one made from another unit's static initialiser.
QList<BuiltInLayout> &registry() {
    static QList<BuiltInLayout> layouts;
    return layouts;
}

} // namespace

// A name already registered is overwritten in place, so it keeps its position. Names are compared
// case-sensitively.
void registerBuiltInLayout(const BuiltInLayout &layout) {
    for (BuiltInLayout &l : registry())
        if (l.name == layout.name) {
            l = layout;
            return;
        }
    registry().append(layout);
}

// Returns a copy of the first entry with exactly this name, or nullopt if no layout has that name.
std::optional<BuiltInLayout> builtInLayout(const QString &name) {
    for (const BuiltInLayout &l : registry())
        if (l.name == name)
            return l;
    return std::nullopt;
}

// Names come out in registration order, with each name once, since registering a name again
// replaces its entry.
QStringList builtInLayoutNames() {
    QStringList names;
    for (const BuiltInLayout &l : registry())
        names << l.name;
    return names;
}

} // namespace vc::reports
