/*
 * Builds the offer's report layout in code as one page of bands. A title band holds the office
 * heading, title, dates and customer card. A band repeats per T_TeklifSistem row with its areas
 * and drawing. Another band, bound to the one-row T_TeklifOzet, prints the column headings once. A
 * band per T_Teklif line follows, then a summary with totals, validity and signature lines, and a
 * page footer. Every field reference names a table field that tablolariDoldur fills, so renaming
 * one side requires renaming the other.
 */
#include "reports/offer/TeklifSablonu.h"

#include "reports/engine/LayoutBuilder.h"

namespace vc::reports::offer {

namespace {

using namespace layout;

// Fill colour shared by the column headings and the grand-total cells.
const QColor Grey(210, 210, 210);

// Reference to a field of the one-row summary table.
QString ozet(const char *name) {
    return layout::field(QStringLiteral("T_TeklifOzet"), QLatin1String(name));
}

QString u(const char *utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

ReportTemplate teklifSablonu() {
    ReportTemplate r;
    r.dataSets = QStringList{"T_Teklif", "T_TeklifSistem", "T_TeklifOzet"};
    Page p = page(QStringLiteral("Page1"), false, 10);

    // Heading: the office on the left, the title and dates on the right; the customer card
    // under a rule.
    Band title = band(BandKind::ReportTitle, "ReportTitle1", 62);
    ReportObject firma = text("MemoFirma", 0, 0, 118, 22, ozet("FIRMABASLIK"), true);
    firma.wordWrap = true;
    firma.vAlign = VAlign::Top;
    title.objects << firma;
    ReportObject baslik = text("MemoBaslik", 120, 0, 70, 10, u("TEKLİF"), true, HAlign::Right);
    baslik.font.pointSize = 18;
    title.objects << baslik;
    title.objects << text("MemoTarihE", 120, 12, 40, 5, u("Teklif Tarihi:"), true, HAlign::Right);
    title.objects << text("MemoTarih", 160, 12, 30, 5, ozet("TEKLIFTARIHI"), false, HAlign::Right);
    title.objects << text("MemoGecerE", 120, 17, 40, 5, u("Geçerlilik Tarihi:"), true,
                          HAlign::Right);
    title.objects << text("MemoGecer", 160, 17, 30, 5, ozet("GECERLILIKTARIHI"), false,
                          HAlign::Right);
    title.objects << line("LineBaslik", 0, 24, 190, 0, 1.5);

    // One label-and-value row of the customer card; rows taller than 5 get word wrap, which fits
    // the address and system name.
    struct Satir {
        const char *ad, *etiket, *alan;
        double top, height;
    };
    const Satir musteri[] = {{"Unvan", "Ünvanı:", "UNVAN", 27, 5},
                             {"Yetkili", "Yetkili:", "YETKILI", 32, 5},
                             {"Telefon", "Telefon:", "TELEFON", 37, 5},
                             {"Gsm", "GSM:", "GSM", 42, 5},
                             {"Adres", "Adres:", "ADRES", 47, 10}};
    for (const Satir &s : musteri) {
        title.objects << text(QStringLiteral("MemoE%1").arg(QLatin1String(s.ad)), 0, s.top, 22, 5,
                              u(s.etiket), true);
        ReportObject deger = text(QStringLiteral("Memo%1").arg(QLatin1String(s.ad)), 22, s.top, 93,
                                  s.height, ozet(s.alan));
        deger.wordWrap = s.height > 5;
        deger.vAlign = VAlign::Top;
        title.objects << deger;
    }
    // The right-hand column starts at 118, just past the office heading's width, and its values
    // end at 190 like the rules.
    const Satir sag[] = {{"Balkon", "Balkon:", "BALKON", 27, 5},
                         {"Sistem", "Sistem:", "SISTEMADI", 32, 10},
                         {"SistemM2", "Sistem m²:", "SISTEMM2", 42, 5},
                         {"CamM2", "Cam m²:", "CAMM2", 47, 5}};
    for (const Satir &s : sag) {
        title.objects << text(QStringLiteral("MemoE%1").arg(QLatin1String(s.ad)), 118, s.top, 24, 5,
                              u(s.etiket), true);
        ReportObject deger = text(QStringLiteral("Memo%1").arg(QLatin1String(s.ad)), 142, s.top, 48,
                                  s.height, ozet(s.alan));
        deger.wordWrap = s.height > 5;
        deger.vAlign = VAlign::Top;
        title.objects << deger;
    }
    title.objects << line("LineMusteri", 0, 59, 190, 0, 0.5);
    p.bands << title;

    // One block per system: its number and areas, then its elevation.
    Band sistem = band(BandKind::MasterData, "MasterDataSistem", 50, "T_TeklifSistem");
    sistem.objects << text("MemoSistemNo", 0, 1, 40, 5,
                           u("Sistem ") + layout::field("T_TeklifSistem", "SISTEMNO"), true);
    sistem.objects << text("MemoSistemAlan", 40, 1, 75, 5,
                           u("Sistem m²: ") + layout::field("T_TeklifSistem", "SISTEMM2"));
    sistem.objects << text("MemoSistemCam", 115, 1, 75, 5,
                           u("Cam m²: ") + layout::field("T_TeklifSistem", "CAMM2"));
    ReportObject resim = picture("PictureSistem", 0, 7, 190, 42, PictureFit::KeepAspect);
    resim.dataField = QStringLiteral("T_TeklifSistem.RESIM");
    resim.highQuality = true;
    sistem.objects << resim;
    p.bands << sistem;

    // The column headings of the priced lines (printed once, from the one summary row).
    const char *const heads[] = {"Sıra", "Açıklama", "Miktar", "Birim Fiyat", "Tutar"};
    // Each left edge plus its width gives the next left edge (0+10, 10+82, 92+28, 120+35), ending
    // at 190, so heading and line cells share columns.
    const double lefts[] = {0, 10, 92, 120, 155};
    const double widths[] = {10, 82, 28, 35, 35};
    // Bound to the summary table, which holds one row, so the headings print once between the
    // systems and the lines.
    Band basliklar = band(BandKind::MasterData, "MasterDataBaslik", 11, "T_TeklifOzet");
    for (int i = 0; i < 5; ++i) {
        ReportObject h = cell(QStringLiteral("MemoH%1").arg(i + 1), lefts[i], 4, widths[i], 7,
                              u(heads[i]), true, HAlign::Center);
        h.fill = Grey;
        basliklar.objects << h;
    }
    p.bands << basliklar;

    Band kalem = band(BandKind::MasterData, "MasterDataKalem", 6, "T_Teklif");
    const char *const fields[] = {"SIRANO", "ACIKLAMA", "MIKTAR", "BIRIMFIYAT", "TUTAR"};
    const HAlign aligns[] = {HAlign::Center, HAlign::Left, HAlign::Right, HAlign::Right,
                             HAlign::Right};
    for (int i = 0; i < 5; ++i)
        kalem.objects << cell(QStringLiteral("MemoD%1").arg(i + 1), lefts[i], 0, widths[i], 6,
                              layout::field("T_Teklif", QLatin1String(fields[i])), false,
                              aligns[i]);
    p.bands << kalem;

    // Totals, validity and signatures.
    Band toplam = band(BandKind::ReportSummary, "ReportSummary1", 52);
    // Spans the Miktar and Birim Fiyat columns (92 to 155) while the values fill the Tutar column,
    // so the two newline-joined lists print side by side.
    ReportObject etiketler =
        text("MemoToplamBasliklari", 92, 2, 63, 20, ozet("TOPLAMBASLIKLARI"), true, HAlign::Right);
    etiketler.wordWrap = true;
    etiketler.vAlign = VAlign::Top;
    toplam.objects << etiketler;
    ReportObject degerler =
        text("MemoToplamlar", 155, 2, 35, 20, ozet("TOPLAMLAR"), false, HAlign::Right);
    degerler.wordWrap = true;
    degerler.vAlign = VAlign::Top;
    toplam.objects << degerler;
    // The grand total sits 23 down, just below the 20-high totals block that starts at 2.
    ReportObject genelE =
        cell("MemoGenelToplamE", 92, 23, 63, 7, u("GENEL TOPLAM (KDV dahil)"), true, HAlign::Right);
    genelE.fill = Grey;
    toplam.objects << genelE;
    ReportObject genel =
        cell("MemoGenelToplam", 155, 23, 35, 7, ozet("GENELTOPLAM"), true, HAlign::Right);
    genel.fill = Grey;
    toplam.objects << genel;
    // The validity sentence combines the date and the day count from the summary row.
    ReportObject gecerlilik =
        text("MemoGecerlilik", 0, 32, 190, 5,
             u("Bu teklif ") + ozet("GECERLILIKTARIHI") + u(" tarihine kadar (") +
                 ozet("GECERLILIKGUN") + u(" gün) geçerlidir."));
    toplam.objects << gecerlilik;
    toplam.objects << text("MemoVeren", 10, 38, 70, 5, u("Teklifi Veren"), true, HAlign::Center);
    toplam.objects << text("MemoKabul", 110, 38, 70, 5, u("Teklifi Kabul Eden"), true,
                           HAlign::Center);
    // Signature lines sit 5 inside the 70-wide captions above them, leaving 60 for each line.
    toplam.objects << line("LineVeren", 15, 50, 60, 0, 0.5);
    toplam.objects << line("LineKabul", 115, 50, 60, 0, 0.5);
    p.bands << toplam;

    Band footer = band(BandKind::PageFooter, "PageFooter1", 8);
    footer.objects << text("MemoSayfa", 0, 2, 190, 5, "Sayfa [Page#] / [TotalPages#]", false,
                           HAlign::Right);
    p.bands << footer;
    r.pages << p;
    return r;
}

} // namespace vc::reports::offer
