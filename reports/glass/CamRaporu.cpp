/*
 * Builds a glass list from facade input and the default page that prints it. camRaporuHazirla
 * takes each facade's pane widths and subtracts the arm allowance from each. It takes the pane
 * height as the facade height less the series gap. It then fills T_Cam: equal panes without a hole
 * share one row whose ADET grows, while each pane with a vent gets its own row carrying a BMP hole
 * picture. Alongside the table it keeps Satirlar in the same record order, sums the area and
 * formats it with camM2Metni into the report variables. camRaporuJson reads the table back out as
 * JSON, and camRaporuVarsayilan describes the printed layout.
 */
#include "reports/glass/CamRaporu.h"

#include "reports/engine/LayoutBuilder.h"

#include "core/Error.h"
#include "design/PanelList.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>

#include <cmath>

namespace vc::reports {

namespace {

// These field names are shared by the schema, the writes, the locate key and the JSON keys, so
// renaming one here changes all of them together.
const QString GENISLIK = QStringLiteral("GENISLIK");
const QString YUKSEKLIK = QStringLiteral("YUKSEKLIK");
const QString ADET = QStringLiteral("ADET");
const QString CINSI = QStringLiteral("CINSI");
const QString DELIKVAR = QStringLiteral("DELIKVAR");
const QString DELIK = QStringLiteral("DELIK");

// A whole number as the glass list line holds it: blanks around it and a sign allowed.
std::optional<long long> tamSayi(const QString &text) {
    bool ok = false;
    // Base 10 only. An empty or non-numeric line leaves ok false and gives nullopt; " -12 " gives
    // -12.
    const long long v = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<long long>(v) : std::nullopt;
}

// Encodes the picture as BMP bytes in memory for the DELIK blob field.
QByteArray bmpAkisi(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace

MemTable bosCamTablosu() {
    // Six columns; only CINSI has a size, 200.
    return MemTable(QStringLiteral("T_Cam"), {{GENISLIK, FieldType::Integer, 0},
                                              {YUKSEKLIK, FieldType::Integer, 0},
                                              {ADET, FieldType::Integer, 0},
                                              {CINSI, FieldType::String, 200},
                                              {DELIKVAR, FieldType::Integer, 0},
                                              {DELIK, FieldType::Blob, 0}});
}

// Each new result starts with the empty six-field table.
CamRaporuVerisi::CamRaporuVerisi() : T_Cam(bosCamTablosu()) {}

QString camM2Metni(double m2, QChar ondalikAyirac) {
    // Halves away from zero on the value as written with 15 digits: 0.87 x 2.45 = 2.1315 is
    // 2,132 although the nearest double lies just below the half.
    const double binde = std::round(QString::number(m2 * 1000, 'g', 15).toDouble());
    // Always three decimals: a binde of 2132 prints as 2.132.
    QString s = QString::number(binde / 1000, 'f', 3);
    // A small negative area such as -0.0004 rounds to -0 and would otherwise print with a sign.
    if (s == QLatin1String("-0.000"))
        s = QStringLiteral("0.000");
    // With ',' as the separator, 2.132 becomes 2,132.
    s.replace(u'.', ondalikAyirac);
    return s;
}

CamRaporuVerisi camRaporuHazirla(const CamRaporuGirdisi &girdi) {
    CamRaporuVerisi v;
    MemTable &cam = v.T_Cam;
    double alan = 0;
    // An empty list that facades without vents bind to, so the reference below always has a
    // target.
    const std::vector<drawing::MenfezRow> menfezYok;
    // A row just posted is the current one: its details go in at the same place.
    auto satirEkle = [&v, &cam](CamSatiri satir) {
        // The index is the record number less one, which keeps Satirlar in T_Cam's record order.
        v.Satirlar.insert(v.Satirlar.begin() + (cam.recNo() - 1), std::move(satir));
    };
    // Counts from 1 and also counts skipped facades, so messages number facades as the input lists
    // them.
    int cepheNo = 0;
    for (const design::CepheRow &cephe : girdi.Cepheler) {
        ++cepheNo;
        const QStringList camlar = design::PanelList::parseLines(cephe.CAMUZUNLUK);
        if (camlar.isEmpty())
            continue; // never calculated: no panes
        const QStringList kollar = design::PanelList::parseLines(cephe.KOLBOSLUK);
        // The series must be found before any pane is added: its CAMBOSLUK sets every pane's
        // height and feeds the hole picture.
        const auto seri = girdi.Seriler.constFind(cephe.BALKONSISTEMI);
        if (seri == girdi.Seriler.constEnd())
            throw Error(QStringLiteral("%1. cephenin cam balkon sistemi (seri %2) bulunamadı; "
                                       "camların yüksekliği hesaplanamıyor. Cepheye bir sistem "
                                       "seçip balkonu yeniden hesaplatın.")
                            .arg(cepheNo)
                            .arg(cephe.BALKONSISTEMI));
        // For example, a 2500 mm facade with a 50 mm gap gives 2450 mm panes. Every pane of one
        // facade shares this height.
        const int yukseklik = cephe.YUKSEKLIK - seri->CAMBOSLUK;
        const auto delikler = girdi.Menfezler.constFind(cephe.ID);
        const std::vector<drawing::MenfezRow> &menfezler =
            delikler == girdi.Menfezler.constEnd() ? menfezYok : *delikler;
        for (int i = 0; i < camlar.size(); ++i) {
            const std::optional<long long> w = tamSayi(camlar[i]);
            if (!w)
                throw Error(QStringLiteral("%1. cephenin %2. kanadının cam ölçüsü '%3' bir tam "
                                           "sayı değil; cam listesi hazırlanamadı. Balkonu "
                                           "yeniden hesaplatın.")
                                .arg(cepheNo)
                                .arg(i + 1)
                                .arg(camlar[i]),
                            QStringLiteral("CEPHE.ID %1: CAMUZUNLUK line %2 '%3'")
                                .arg(cephe.ID)
                                .arg(i + 1)
                                .arg(camlar[i]));
            // lineAt is called with the pane number counted from 1, and the glass part of that arm
            // allowance comes off the width, so 1510 - 20 = 1490.
            const long long kol =
                design::PanelList::armAllowance(design::PanelList::lineAt(kollar, i + 1)).glass;
            const int genislik = int(*w - kol);
            // Converts millimetres to square metres per pane before any grouping, so each pane
            // adds once: 2450 x 1490 mm adds 3.6505.
            alan += (yukseklik / 1000.0) * (genislik / 1000.0);

            const CamKanadi kanat{cephe.ID, cepheNo, i + 1, cephe.CAMCINSI, cephe.CAMRENGI};
            // Only the first vent whose KANATID equals the pane number, counted from 1, is used.
            const auto menfez =
                std::find_if(menfezler.begin(), menfezler.end(),
                             [i](const drawing::MenfezRow &m) { return m.KANATID == i + 1; });
            // A pane with a vent never merges with others; it always gets a new row with ADET 1.
            if (menfez != menfezler.end()) {
                cam.insert();
                cam.setValue(GENISLIK, genislik);
                cam.setValue(YUKSEKLIK, yukseklik);
                cam.setValue(ADET, 1);
                cam.setValue(CINSI, cephe.CAMCINSI);
                cam.setValue(DELIKVAR, 1);
                cam.setValue(DELIK,
                             bmpAkisi(drawing::DelikResmi(*menfez, genislik, seri->CAMBOSLUK)));
                cam.post();
                CamSatiri satir{genislik, yukseklik, cephe.CAMCINSI, {kanat}, std::nullopt};
                satir.Delik = CamDeligi{
                    *menfez, drawing::delikMerkezi(*menfez, genislik, yukseklik, seri->CAMBOSLUK)};
                satirEkle(std::move(satir));
            } else if (cam.locate({GENISLIK, YUKSEKLIK, DELIKVAR}, {genislik, yukseklik, 0})) {
                cam.edit();
                cam.setValue(ADET, cam.value(ADET).toInt() + 1);
                cam.post();
                // The found record's number indexes its Satirlar entry, which gains this pane.
                v.Satirlar[size_t(cam.recNo() - 1)].Kanatlar.push_back(kanat);
            } else {
                cam.insert();
                cam.setValue(GENISLIK, genislik);
                cam.setValue(YUKSEKLIK, yukseklik);
                cam.setValue(ADET, 1);
                cam.setValue(CINSI, cephe.CAMCINSI);
                cam.setValue(DELIKVAR, 0);
                cam.post();
                satirEkle(CamSatiri{genislik, yukseklik, cephe.CAMCINSI, {kanat}, std::nullopt});
            }
        }
    }
    v.CamAlani = alan;
    // CamM2 is text already formatted with the caller's decimal separator.
    v.Degiskenler = {{QStringLiteral("Unvani"), girdi.Unvan},
                     {QStringLiteral("Aciklama"), girdi.Aciklama},
                     {QStringLiteral("CamM2"), camM2Metni(alan, girdi.OndalikAyirac)}};
    return v;
}

QJsonObject camRaporuJson(const CamRaporuVerisi &veri) {
    MemTable cam = veri.T_Cam; // a copy: the caller's cursor stays
    QJsonArray satirlar;
    // Walks every record from the first one.
    for (cam.first(); !cam.eof(); cam.next()) {
        QJsonObject s;
        for (const QString &alan : {GENISLIK, YUKSEKLIK, ADET})
            s.insert(alan, cam.value(alan).toInt());
        s.insert(CINSI, cam.value(CINSI).toString());
        s.insert(DELIKVAR, cam.value(DELIKVAR).toInt());
        const QByteArray bmp = cam.value(DELIK).toByteArray();
        // A row without a hole has an empty blob and gets null.
        if (bmp.isEmpty()) {
            s.insert(DELIK, QJsonValue::Null);
        } else {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            // The stored BMP is re-encoded as PNG. The base64 text and the PNG byte count are
            // written together.
            QImage::fromData(bmp).save(&buffer, "PNG");
            s.insert(DELIK,
                     QJsonObject{{QStringLiteral("base64"), QString::fromLatin1(png.toBase64())},
                                 {QStringLiteral("pngBytes"), png.size()}});
        }
        satirlar.append(s);
    }
    QJsonObject degiskenler;
    for (const auto &[ad, deger] : veri.Degiskenler)
        degiskenler.insert(ad, deger);
    return QJsonObject{{QStringLiteral("T_Cam"), satirlar},
                       {QStringLiteral("variables"), degiskenler}};
}

// --- the built-in layout ----------------------------------------------------------------------

namespace {

using namespace layout;

const QColor Grey(192, 192, 192);

// Qualifies a T_Cam field name for use in a layout expression.
QString field(const QString &name) {
    return layout::field(QStringLiteral("T_Cam"), name);
}

} // namespace

ReportTemplate camRaporuVarsayilan() {
    ReportTemplate r;
    // Only T_Cam is bound by the bands below; the other names are just listed in the template.
    r.dataSets = QStringList{"T_Cam", "T_Cari", "T_Balkon", "T_Cephe", "T_Seri"};
    // Each variable defaults to an empty string expression.
    r.variables = {{"Unvani", "''"}, {"Aciklama", "''"}, {"CamM2", "''"}};
    Page p = defaultPage(QStringLiteral("Page1"));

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
    const char *const heads[] = {"Genişlik", "Yükseklik", "Adet", "Cam Cinsi", "Delik"};
    // The five columns sit edge to edge from 0 to 190 mm, the same width as the title lines.
    const double lefts[] = {0, 30, 60, 80, 150};
    const double widths[] = {30, 30, 20, 70, 40};
    for (int i = 0; i < 5; ++i) {
        ReportObject h = cell(QStringLiteral("MemoH%1").arg(i + 1), lefts[i], 0, widths[i], 7,
                              QString::fromUtf8(heads[i]), true);
        h.fill = Grey;
        header.objects << h;
    }
    p.bands << header;

    Band data = band(BandKind::MasterData, "MasterData1", 6, "T_Cam");
    const char *const fields[] = {"GENISLIK", "YUKSEKLIK", "ADET", "CINSI"};
    for (int i = 0; i < 4; ++i)
        data.objects << cell(QStringLiteral("MemoD%1").arg(i + 1), lefts[i], 0, widths[i], 6,
                             field(QString::fromLatin1(fields[i])), i < 3,
                             i == 3 ? HAlign::Left : HAlign::Center);
    // The hole column prints a word rather than the picture, which the child band shows.
    data.objects << cell("MemoDelik", lefts[4], 0, widths[4], 6,
                         "[IIF(T_Cam.\"DELIKVAR\" = 1, 'Delikli', '')]");
    data.childBand = "Child1";
    p.bands << data;

    // The hole picture of a holed pane (100 x 150 pixels), under its row.
    Band child = band(BandKind::Child, "Child1", 32);
    // Printed only for rows with a hole, so other rows take no extra 32 mm.
    child.printWhen = "T_Cam.\"DELIKVAR\" = 1";
    ReportObject pic;
    pic.kind = ObjectKind::Picture;
    pic.name = "PictureDelik";
    // Starts at 160 mm, inside the 150 to 190 mm hole column. The 20 x 30 mm box has the same 2:3
    // ratio as a 100 x 150 pixel picture.
    pic.left = lefts[4] + 10;
    pic.top = 1;
    pic.width = 20;
    pic.height = 30;
    pic.fit = PictureFit::KeepAspect;
    pic.dataField = "T_Cam.DELIK";
    child.objects << pic;
    p.bands << child;

    Band summary = band(BandKind::ReportSummary, "ReportSummary1", 10);
    // The label ends at 120 mm, where the value box to its right starts.
    summary.objects << text("MemoToplam", 80, 2, 40, 6, QString::fromUtf8("Toplam Cam m²:"), true,
                            HAlign::Right);
    summary.objects << text("MemoCamM2", 120, 2, 30, 6, "[CamM2]", true);
    p.bands << summary;

    Band footer = band(BandKind::PageFooter, "PageFooter1", 8);
    // Right-aligned across the full 190 mm, with the current page number and the total page count.
    footer.objects << text("MemoSayfa", 0, 2, 190, 5, "Sayfa [Page#] / [TotalPages#]", false,
                           HAlign::Right);
    p.bands << footer;
    r.pages << p;
    return r;
}

} // namespace vc::reports
