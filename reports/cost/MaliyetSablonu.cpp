/*
 * Builds the material list's built-in layout in code: a portrait page with 10 mm margins that
 * holds a title band with the heading and the SistemAdi variable, a grey column header band, one
 * data row per T_Maliyet record and a page-number footer. The header and data bands use the same
 * column positions and widths, so each heading sits exactly over its values. The template declares
 * T_Maliyet as its only data set and SistemAdi as its only variable, with '' as its default.
 */
#include "reports/cost/MaliyetSablonu.h"

#include "reports/engine/LayoutBuilder.h"

namespace vc::reports::cost {

namespace {

using namespace layout;

const QColor Grey(192, 192, 192);

// Binds a cell to a column of T_Maliyet, the one data set the template declares, so the plain data
// cells cannot name another table.
QString field(const char *name) {
    return layout::field(QStringLiteral("T_Maliyet"), QLatin1String(name));
}

} // namespace

ReportTemplate maliyetSablonu() {
    ReportTemplate r;
    r.dataSets = QStringList{"T_Maliyet"};
    r.variables = {{"SistemAdi", "''"}};
    Page p = defaultPage("Page1");
    p.landscape = false;
    p.marginLeft = p.marginTop = p.marginRight = p.marginBottom = 10;

    Band title = band(BandKind::ReportTitle, "ReportTitle1", 18);
    ReportObject heading = text("MemoBaslik", 0, 0, 190, 8, QString::fromUtf8("MALZEME LİSTESİ"),
                                true, HAlign::Center);
    heading.font.pointSize = 14;
    title.objects << heading;
    title.objects << text("Memo1", 0, 10, 25, 5, "Sistem:", true);
    title.objects << text("Memo2", 25, 10, 165, 5, "[SistemAdi]");
    p.bands << title;

    // Six columns, indexed in step with lefts and widths. Each left is the previous left plus its
    // width (0+12=12, 12+70=82, 82+30=112, 112+25=137, 137+27=164), and 164+26=190 matches the 190
    // mm width of the title and footer objects.
    const char *const heads[] = {"Sıra", "Malzeme", "Miktar", "Ağırlık", "Birim Fiyat", "Tutar"};
    const double lefts[] = {0, 12, 82, 112, 137, 164};
    const double widths[] = {12, 70, 30, 25, 27, 26};
    Band header = band(BandKind::PageHeader, "PageHeader1", 7);
    for (int i = 0; i < 6; ++i) {
        ReportObject h = cell(QStringLiteral("MemoH%1").arg(i + 1), lefts[i], 0, widths[i], 7,
                              QString::fromUtf8(heads[i]), true, HAlign::Center);
        h.fill = Grey;
        header.objects << h;
    }
    p.bands << header;

    Band data = band(BandKind::MasterData, "MasterData1", 6, "T_Maliyet");
    // Unit price and amount are printed through FormatFloat with two decimals. The other four
    // columns print the stored text as is, and ADET and KILO already carry their units, such as "2
    // BOY" and "17,80 KG".
    const QString contents[] = {field("SIRANO"),
                                field("ACIKLAMA"),
                                field("ADET"),
                                field("KILO"),
                                "[FormatFloat('0.00', T_Maliyet.\"BIRIMFIYAT\")]",
                                "[FormatFloat('0.00', T_Maliyet.\"TUTAR\")]"};
    const HAlign aligns[] = {HAlign::Center, HAlign::Left,  HAlign::Right,
                             HAlign::Right,  HAlign::Right, HAlign::Right};
    // The data row reuses lefts and widths, so every value falls under its heading.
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

} // namespace vc::reports::cost
