/*
 * Turns per-profile cutting plans into a printable cutting list. kesimListesiHazirla fills three
 * in-memory tables and a set of report variables: one row per profile with its totals, one row per
 * bar with a PNG diagram drawn by boyCizimi, and one row per piece left out of every bar.
 * kesimListesiJson dumps those tables and variables without their pictures. kesimListesiVarsayilan
 * builds the default layout that reads them through the same table names and variable names.
 * profilToplami, boyCizimi and the bar rows share one rule: a leftover goes to stock only when it
 * is positive and at least enKisaArtik, and otherwise it is waste.
 */
#include "production/report/KesimListesi.h"

#include "reports/engine/LayoutBuilder.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QJsonArray>
#include <QPainter>

#include <algorithm>

namespace vc::production {

using reports::FieldType;
using reports::MemTable;

namespace {

// These names serve as the tables' names, the JSON keys and the layout's data sets and field
// references. Changing one means changing all of them together.
const QString BOY = QStringLiteral("T_KesimBoy");
const QString PROFIL = QStringLiteral("T_KesimProfil");
const QString SIGMAYAN = QStringLiteral("T_KesimSigmayan");

// The diagram's size in pixels and on paper (mm): ten pixels a millimetre.
constexpr int ResimGenislik = 1900, ResimYukseklik = 120;

// QString::number with 'f' always writes a point, which is then swapped for the separator. For
// example, 1.234 with 2 places and ',' gives "1,23".
QString ondalik(double deger, int basamak, QChar ayirac) {
    QString s = QString::number(deger, 'f', basamak);
    s.replace(u'.', ayirac);
    return s;
}

// Encodes the image as PNG bytes in memory for the bar table's blob column.
QByteArray png(const QImage &resim) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    resim.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Bars with stokId 0 count as new, all others as stock bars, and all their lengths and piece
// lengths are summed. Waste is whatever is neither a piece nor a leftover kept for stock, so saw
// cuts, trim and short leftovers all count as waste. For example, a 6000 bar with pieces 2500 +
// 2500, a leftover of 950 and enKisaArtik 500 gives stoka 950 and waste 50, which is 0.83 %.
ProfilToplami profilToplami(const ProfilPlani &plan) {
    ProfilToplami t;
    for (const KesimBoyu &b : plan.boylar) {
        if (b.stokId == 0)
            ++t.yeniBoy;
        else
            ++t.stokBoy;
        t.boyMm += b.uzunluk;
        for (const Parca &p : b.parcalar)
            t.parcaMm += p.uzunluk;
        if (b.artik > 0 && b.artik >= plan.ayar.enKisaArtik)
            t.stokaMm += b.artik;
    }
    t.fireMm = t.boyMm - t.parcaMm - t.stokaMm;
    // With no bar length the percentage is 0, with no division by zero.
    t.fireYuzde = t.boyMm > 0 ? 100.0 * double(t.fireMm) / double(t.boyMm) : 0.0;
    return t;
}

// Fixes the three tables' columns. The lengths given with the strings are their widths, and RESIM
// holds the bar's PNG.
KesimListesiVerisi::KesimListesiVerisi()
    : T_KesimBoy(BOY, {{QStringLiteral("PROFIL"), FieldType::String, 100},
                       {QStringLiteral("SIRA"), FieldType::Integer, 0},
                       {QStringLiteral("BOYSAYISI"), FieldType::Integer, 0},
                       {QStringLiteral("KAYNAK"), FieldType::String, 50},
                       {QStringLiteral("UZUNLUK"), FieldType::Integer, 0},
                       {QStringLiteral("PARCASAYISI"), FieldType::Integer, 0},
                       {QStringLiteral("PARCALAR"), FieldType::String, 4000},
                       {QStringLiteral("ARTIK"), FieldType::Integer, 0},
                       {QStringLiteral("ARTIKDURUM"), FieldType::String, 10},
                       {QStringLiteral("RESIM"), FieldType::Blob, 0}}),
      T_KesimProfil(PROFIL, {{QStringLiteral("SIRA"), FieldType::Integer, 0},
                             {QStringLiteral("PROFIL"), FieldType::String, 100},
                             {QStringLiteral("BOYUZUNLUGU"), FieldType::Integer, 0},
                             {QStringLiteral("YENIBOY"), FieldType::Integer, 0},
                             {QStringLiteral("STOKBOY"), FieldType::Integer, 0},
                             {QStringLiteral("LISTEBOYU"), FieldType::Integer, 0},
                             {QStringLiteral("ALTSINIR"), FieldType::Integer, 0},
                             {QStringLiteral("PARCAM"), FieldType::String, 20},
                             {QStringLiteral("BOYM"), FieldType::String, 20},
                             {QStringLiteral("FIRE"), FieldType::String, 20},
                             {QStringLiteral("SIGMAYAN"), FieldType::Integer, 0}}),
      T_KesimSigmayan(SIGMAYAN, {{QStringLiteral("SIRA"), FieldType::Integer, 0},
                                 {QStringLiteral("PROFIL"), FieldType::String, 100},
                                 {QStringLiteral("UZUNLUK"), FieldType::Integer, 0},
                                 {QStringLiteral("CEPHE"), FieldType::String, 10},
                                 {QStringLiteral("KANAT"), FieldType::String, 10},
                                 {QStringLiteral("KULLANILIR"), FieldType::Integer, 0}}) {}

// Writes the piece length, followed by the facade's number in cepheSirasi and the panel when they
// are known. A facade missing from the map shows its ID instead. For example, 1200 on facade ID 57
// mapped to 2, panel 3, gives "1200 (C2 K3)". A piece with no facade shows only its length, and
// panel 0 is left out.
QString parcaEtiketi(const Parca &parca, const QHash<int, int> &cepheSirasi) {
    QString s = QString::number(parca.uzunluk);
    if (parca.cepheId == 0)
        return s;
    s += QStringLiteral(" (C%1").arg(cepheSirasi.value(parca.cepheId, parca.cepheId));
    if (parca.kanat > 0)
        s += QStringLiteral(" K%1").arg(parca.kanat);
    return s + u')';
}

// Draws the bar from left to right: the trim, each piece in alternating colours with its length,
// the saw cut after each piece, then the hatched rest and an outline. An image under 4 px either
// way, or a bar with no length, stays plain white.
QImage boyCizimi(const KesimBoyu &boy, const ProfilPlani &plan, QSize boyut) {
    QImage resim(boyut, QImage::Format_RGB32);
    resim.fill(Qt::white);
    const int W = boyut.width(), H = boyut.height();
    if (W < 4 || H < 4 || boy.uzunluk <= 0)
        return resim;
    QPainter p(&resim);
    // Millimetres along the bar to pixels; positions are taken from the running length in mm,
    // so rounding never adds up along the bar.
    const double olcek = double(W - 1) / boy.uzunluk;
    // Clamping keeps the drawing inside the image even when pieces and cuts add up past the bar's
    // length.
    auto px = [olcek, W](double mm) { return std::clamp(int(std::lround(mm * olcek)), 0, W - 1); };
    const int ust = 0, alt = H - 1;
    // The edge line thickness. It is 3 px at a height of 120 and never less than 1.
    const int kenar = std::max(1, H / 40);

    QFont yazi(QStringLiteral("Arial"));
    // At a height of 120 the two fonts are 48 and 30 px tall.
    yazi.setPixelSize(std::max(8, H * 2 / 5));
    QFont kucuk = yazi;
    kucuk.setPixelSize(std::max(7, H / 4));
    // Writes the text centred in the larger font if it fits with 6 px to spare, otherwise in the
    // smaller one. If neither fits, nothing is written.
    auto yaz = [&p, &yazi, &kucuk](const QRect &r, const QString &metin) {
        for (const QFont &f : {yazi, kucuk}) {
            const QFontMetrics fm(f);
            if (fm.horizontalAdvance(metin) + 6 <= r.width() && fm.height() <= r.height()) {
                p.setFont(f);
                p.setPen(Qt::black);
                p.drawText(r, Qt::AlignCenter, metin);
                return;
            }
        }
    };

    double mm = 0;
    // Negative settings are drawn as 0.
    const int kirpma = std::max(0, plan.ayar.kirpma), testere = std::max(0, plan.ayar.testere);
    if (kirpma > 0) {
        p.fillRect(QRect(QPoint(0, ust), QPoint(std::max(0, px(kirpma) - 1), alt)),
                   boycizimi::Kirpma);
        mm = kirpma;
    }
    int sira = 0;
    for (const Parca &parca : boy.parcalar) {
        // Each area ends one pixel before the next begins, so neighbours do not overlap. It is
        // always at least one pixel wide.
        const int x1 = px(mm), x2 = std::max(x1, px(mm + parca.uzunluk) - 1);
        const QRect r(QPoint(x1, ust), QPoint(x2, alt));
        p.fillRect(r, sira++ % 2 == 0 ? boycizimi::Parca1 : boycizimi::Parca2);
        p.fillRect(QRect(QPoint(x1, ust), QPoint(x2, ust + kenar - 1)), Qt::black);
        p.fillRect(QRect(QPoint(x1, alt - kenar + 1), QPoint(x2, alt)), Qt::black);
        yaz(r, QString::number(parca.uzunluk));
        mm += parca.uzunluk;
        // The saw cut after the piece.
        const int k1 = px(mm), k2 = std::max(k1, px(mm + testere) - 1);
        p.fillRect(QRect(QPoint(k1, ust), QPoint(k2, alt)), boycizimi::Testere);
        mm += testere;
    }
    if (mm < boy.uzunluk) {
        // Same stock rule as profilToplami and the ARTIKDURUM column, so the hatching colour
        // matches the table.
        const bool stoga = boy.artik > 0 && boy.artik >= plan.ayar.enKisaArtik;
        const QRect r(QPoint(std::min(W - 1, px(mm) + (boy.parcalar.empty() ? 0 : 1)), ust),
                      QPoint(W - 1, alt));
        if (r.width() > 0) {
            // Diagonal hatching, thick enough to show on paper.
            p.save();
            p.setClipRect(r);
            p.setPen(QPen(stoga ? boycizimi::Stoga : boycizimi::Fire, std::max(2, H / 30)));
            const int aralik = std::max(6, H / 5);
            // Each line rises across the full height at 45°. Starting H to the left of the area
            // lets the lines cover its left corner, and the clip trims them to the area.
            for (int x = r.left() - H; x <= r.right(); x += aralik)
                p.drawLine(x, alt, x + H, ust);
            p.restore();
            // Any space left over is hatched, but it is labelled only when there is a positive
            // leftover.
            if (boy.artik > 0) {
                const QString metin = stoga ? QStringLiteral("Artık %1").arg(boy.artik)
                                            : QStringLiteral("Fire %1").arg(boy.artik);
                // The label on a white ground so that it reads over the hatching.
                QFont f = yazi;
                // The first font that fits with 10 px of margin is taken. If none fits, the small
                // one stays chosen, and the check below may still drop the label.
                for (const QFont &aday : {yazi, kucuk}) {
                    f = aday;
                    if (QFontMetrics(f).horizontalAdvance(metin) + 10 <= r.width())
                        break;
                }
                const QFontMetrics fm(f);
                const int w = fm.horizontalAdvance(metin) + 8;
                if (w + 2 <= r.width()) {
                    const QRect kutu(r.center().x() - w / 2, r.center().y() - fm.height() / 2, w,
                                     fm.height());
                    p.fillRect(kutu, Qt::white);
                    p.setFont(f);
                    p.setPen(Qt::black);
                    p.drawText(kutu, Qt::AlignCenter, metin);
                }
            }
        }
    }
    // The bar's outline.
    p.setPen(QPen(Qt::black, kenar));
    p.setBrush(Qt::NoBrush);
    // Inset by half the pen width so the whole outline stays inside the image.
    p.drawRect(QRect(0, 0, W - 1, H - 1).adjusted(kenar / 2, kenar / 2, -kenar / 2, -kenar / 2));
    p.end();
    return resim;
}

// Plans with no bars and no left-out pieces add no rows. The profile and left-out counters run
// across all plans from 1, while a bar's SIRA restarts at 1 for each profile. The layout prints a
// table's heading only on the row with SIRA 1, which these counters supply.
KesimListesiVerisi kesimListesiHazirla(const KesimListesiGirdisi &girdi) {
    KesimListesiVerisi v;
    const QChar ayirac = girdi.OndalikAyirac;
    int profilSira = 0, sigmayanSira = 0, toplamYeni = 0, toplamListe = 0;
    for (const ProfilPlani &plan : girdi.planlar) {
        if (plan.boylar.empty() && plan.sigmayan.empty())
            continue; // an item with no pieces in this balcony
        const ProfilToplami t = profilToplami(plan);
        toplamYeni += t.yeniBoy;
        toplamListe += plan.listeBoyu;
        MemTable &pr = v.T_KesimProfil;
        pr.append();
        pr.setValue(QStringLiteral("SIRA"), ++profilSira);
        pr.setValue(QStringLiteral("PROFIL"), plan.ad);
        pr.setValue(QStringLiteral("BOYUZUNLUGU"), plan.boyUzunlugu);
        pr.setValue(QStringLiteral("YENIBOY"), t.yeniBoy);
        pr.setValue(QStringLiteral("STOKBOY"), t.stokBoy);
        pr.setValue(QStringLiteral("LISTEBOYU"), plan.listeBoyu);
        pr.setValue(QStringLiteral("ALTSINIR"), plan.altSinir);
        // Millimetres to metres with two decimals. For example, 12345 mm becomes "12,35" with ','.
        pr.setValue(QStringLiteral("PARCAM"), ondalik(t.parcaMm / 1000.0, 2, ayirac));
        pr.setValue(QStringLiteral("BOYM"), ondalik(t.boyMm / 1000.0, 2, ayirac));
        pr.setValue(QStringLiteral("FIRE"), ondalik(t.fireYuzde, 1, ayirac));
        pr.setValue(QStringLiteral("SIGMAYAN"), int(plan.sigmayan.size()));
        pr.post();

        int sira = 0;
        for (const KesimBoyu &boy : plan.boylar) {
            QStringList parcalar;
            for (const Parca &p : boy.parcalar)
                parcalar << parcaEtiketi(p, girdi.cepheSirasi);
            // The same stock rule as profilToplami decides the ARTIKDURUM text.
            const bool stoga = boy.artik > 0 && boy.artik >= plan.ayar.enKisaArtik;
            MemTable &b = v.T_KesimBoy;
            b.append();
            b.setValue(QStringLiteral("PROFIL"), plan.ad);
            b.setValue(QStringLiteral("SIRA"), ++sira);
            // The bar count of its profile, which the layout prints as "boy n / count".
            b.setValue(QStringLiteral("BOYSAYISI"), int(plan.boylar.size()));
            b.setValue(QStringLiteral("KAYNAK"),
                       boy.stokId == 0 ? QStringLiteral("Yeni boy")
                                       : QStringLiteral("Stok artığı no %1").arg(boy.stokId));
            b.setValue(QStringLiteral("UZUNLUK"), boy.uzunluk);
            b.setValue(QStringLiteral("PARCASAYISI"), int(boy.parcalar.size()));
            b.setValue(QStringLiteral("PARCALAR"), parcalar.join(QStringLiteral(", ")));
            b.setValue(QStringLiteral("ARTIK"), boy.artik);
            b.setValue(QStringLiteral("ARTIKDURUM"),
                       stoga ? QStringLiteral("stoğa") : QStringLiteral("fire"));
            b.setValue(QStringLiteral("RESIM"),
                       png(boyCizimi(boy, plan, QSize(ResimGenislik, ResimYukseklik))));
            b.post();
        }
        for (const Parca &p : plan.sigmayan) {
            MemTable &s = v.T_KesimSigmayan;
            s.append();
            s.setValue(QStringLiteral("SIRA"), ++sigmayanSira);
            s.setValue(QStringLiteral("PROFIL"), plan.ad);
            s.setValue(QStringLiteral("UZUNLUK"), p.uzunluk);
            s.setValue(QStringLiteral("CEPHE"),
                       p.cepheId == 0
                           ? QString()
                           : QString::number(girdi.cepheSirasi.value(p.cepheId, p.cepheId)));
            s.setValue(QStringLiteral("KANAT"), p.kanat > 0 ? QString::number(p.kanat) : QString());
            // The length a bar can give once it is trimmed, never below 0. For example, 6500 with
            // a trim of 10 gives 6490.
            s.setValue(QStringLiteral("KULLANILIR"),
                       std::max(0, plan.boyUzunlugu - std::max(0, plan.ayar.kirpma)));
            s.post();
        }
    }
    // The keys must match the variable names that kesimListesiVarsayilan declares. The settings
    // shown come from the input's own settings, not from the plans. The totals add up every plan
    // that has rows.
    v.Degiskenler = {{QStringLiteral("Unvani"), girdi.Unvan},
                     {QStringLiteral("Aciklama"), girdi.Aciklama},
                     {QStringLiteral("Renk"), girdi.Renk},
                     {QStringLiteral("Tarih"), girdi.Tarih.toString(QStringLiteral("dd.MM.yyyy"))},
                     {QStringLiteral("Testere"), QString::number(girdi.ayar.testere)},
                     {QStringLiteral("Kirpma"), QString::number(girdi.ayar.kirpma)},
                     {QStringLiteral("EnKisaArtik"), QString::number(girdi.ayar.enKisaArtik)},
                     {QStringLiteral("ToplamYeniBoy"), QString::number(toplamYeni)},
                     {QStringLiteral("ToplamListeBoyu"), QString::number(toplamListe)}};
    return v;
}

QJsonObject kesimListesiJson(const KesimListesiVerisi &veri) {
    auto tablo = [](MemTable t) { // a copy: the caller's cursor stays
        QJsonArray satirlar;
        const QList<reports::FieldDef> alanlar = t.fieldDefs();
        for (t.first(); !t.eof(); t.next()) {
            QJsonObject s;
            for (const reports::FieldDef &a : alanlar) {
                // Pictures are left out of the JSON. Integer columns become JSON numbers and every
                // other column becomes a string.
                if (a.type == FieldType::Blob)
                    continue;
                if (a.type == FieldType::Integer)
                    s.insert(a.name, t.value(a.name).toInt());
                else
                    s.insert(a.name, t.value(a.name).toString());
            }
            satirlar.append(s);
        }
        return satirlar;
    };
    QJsonObject degiskenler;
    for (const auto &[ad, deger] : veri.Degiskenler)
        degiskenler.insert(ad, deger);
    // Keys are the three table names plus "variables".
    return QJsonObject{{BOY, tablo(veri.T_KesimBoy)},
                       {PROFIL, tablo(veri.T_KesimProfil)},
                       {SIGMAYAN, tablo(veri.T_KesimSigmayan)},
                       {QStringLiteral("variables"), degiskenler}};
}

// --- the built-in layout ----------------------------------------------------------------------

namespace {

using namespace reports;
using namespace reports::layout;

const QColor Gri(210, 210, 210);

// One table column: its caption, the table field it shows, its width in millimetres and its
// alignment.
struct Sutun {
    const char *baslik;
    const char *alan;
    double genislik;
    HAlign hiza;
};

// A table of one data set in two bands over it: the first row with the table's heading and
// column captions above it, every later row alone.
void tablo(Page &sayfa, const QString &veri, const QString &ad, const QString &baslik,
           const QList<Sutun> &sutunlar, const QColor &baslikRengi) {
    // The heading sits at 2 and is 6 high, the captions at 8 and 6 high, so the first data row
    // starts at 14.
    const double baslikYuksekligi = 14, satir = 6;
    Band ilk =
        band(BandKind::MasterData, ad + QStringLiteral("Ilk"), baslikYuksekligi + satir, veri);
    // A table with no rows prints neither its heading nor its captions.
    ilk.printWhen = veri + QStringLiteral(".\"SIRA\" = 1");
    ReportObject h = text(ad + QStringLiteral("Baslik"), 0, 2, 190, 6, baslik, true);
    h.font.pointSize = 11;
    h.font.color = baslikRengi;
    ilk.objects << h;
    Band sonraki = band(BandKind::MasterData, ad + QStringLiteral("Satir"), satir, veri);
    sonraki.printWhen = veri + QStringLiteral(".\"SIRA\" > 1");
    double x = 0;
    int i = 0;
    for (const Sutun &s : sutunlar) {
        ++i;
        ReportObject c = cell(QStringLiteral("%1H%2").arg(ad).arg(i), x, 8, s.genislik, 6,
                              QString::fromUtf8(s.baslik), true);
        c.fill = Gri;
        c.font.pointSize = 8;
        ilk.objects << c;
        for (Band *b : {&ilk, &sonraki}) {
            ReportObject d = cell(QStringLiteral("%1%2%3").arg(ad, b == &ilk ? "I" : "D").arg(i), x,
                                  b == &ilk ? baslikYuksekligi : 0, s.genislik, satir,
                                  field(veri, QString::fromLatin1(s.alan)), false, s.hiza);
            d.font.pointSize = 9;
            b->objects << d;
        }
        // Column widths add up to 190 in both tables, matching the headings' width.
        x += s.genislik;
    }
    sayfa.bands << ilk << sonraki;
}

} // namespace

ReportTemplate kesimListesiVarsayilan() {
    ReportTemplate r;
    r.dataSets = QStringList{BOY, PROFIL, SIGMAYAN};
    // The names match the Degiskenler keys filled by kesimListesiHazirla.
    r.variables = {{"Unvani", "''"},      {"Aciklama", "''"},      {"Renk", "''"},
                   {"Tarih", "''"},       {"Testere", "''"},       {"Kirpma", "''"},
                   {"EnKisaArtik", "''"}, {"ToplamYeniBoy", "''"}, {"ToplamListeBoyu", "''"}};
    Page p = defaultPage(QStringLiteral("Page1"));

    // Title band rows sit at 0, 10, 16, 22 and 28 within its 36.
    Band title = band(BandKind::ReportTitle, "ReportTitle1", 36);
    ReportObject heading =
        text("MemoBaslik", 0, 0, 190, 8, QString::fromUtf8("KESİM LİSTESİ"), true, HAlign::Center);
    heading.font.pointSize = 14;
    title.objects << heading;
    title.objects << text("Memo1", 0, 10, 25, 5, QString::fromUtf8("Ünvanı:"), true);
    title.objects << text("Memo2", 25, 10, 115, 5, "[Unvani]");
    title.objects << text("Memo3", 140, 10, 20, 5, "Tarih:", true);
    title.objects << text("Memo4", 160, 10, 30, 5, "[Tarih]");
    title.objects << text("Memo5", 0, 16, 25, 5, QString::fromUtf8("Açıklama:"), true);
    title.objects << text("Memo6", 25, 16, 115, 5, "[Aciklama]");
    title.objects << text("Memo7", 140, 16, 20, 5, "Renk:", true);
    title.objects << text("Memo8", 160, 16, 30, 5, "[Renk]");
    ReportObject ayar =
        text("MemoAyar", 0, 22, 190, 5,
             QString::fromUtf8("Testere [Testere] mm · boy başı kırpma [Kirpma] mm · "
                               "stoğa giren en kısa artık [EnKisaArtik] mm"));
    ayar.font.pointSize = 9;
    title.objects << ayar;
    ReportObject toplam =
        text("MemoToplam", 0, 28, 190, 6,
             QString::fromUtf8("Toplam yeni boy: [ToplamYeniBoy]   (malzeme listesindeki "
                               "boy sayısı: [ToplamListeBoyu])"),
             true);
    title.objects << toplam;
    p.bands << title;

    tablo(p, PROFIL, QStringLiteral("Profil"), QString::fromUtf8("PROFİL TOPLAMLARI"),
          {{"Profil", "PROFIL", 58, HAlign::Left},
           {"Boy mm", "BOYUZUNLUGU", 15, HAlign::Center},
           {"Yeni boy", "YENIBOY", 15, HAlign::Center},
           {"Stoktan", "STOKBOY", 15, HAlign::Center},
           {"Liste boyu", "LISTEBOYU", 17, HAlign::Center},
           {"Alt sınır", "ALTSINIR", 15, HAlign::Center},
           {"Parça m", "PARCAM", 18, HAlign::Right},
           {"Boy m", "BOYM", 18, HAlign::Right},
           {"Fire %", "FIRE", 19, HAlign::Right}},
          Qt::black);

    tablo(p, SIGMAYAN, QStringLiteral("Sigmayan"),
          QString::fromUtf8("TEK PARÇA ÇIKMAZ (boydan uzun parçalar, kesilmedi)"),
          {{"Profil", "PROFIL", 80, HAlign::Left},
           {"Uzunluk mm", "UZUNLUK", 25, HAlign::Center},
           {"Cephe", "CEPHE", 20, HAlign::Center},
           {"Kanat", "KANAT", 20, HAlign::Center},
           {"Boyda kullanılır mm", "KULLANILIR", 45, HAlign::Center}},
          QColor(200, 0, 0));

    // One block per bar: what it is, its diagram, its pieces in cutting order.
    Band boy = band(BandKind::MasterData, "MasterDataBoy", 27, BOY);
    ReportObject ust = text("MemoBoy", 0, 2, 140, 5,
                            QString::fromUtf8("[T_KesimBoy.\"PROFIL\"] — boy "
                                              "[T_KesimBoy.\"SIRA\"] / [T_KesimBoy.\"BOYSAYISI\"]"
                                              " — [T_KesimBoy.\"KAYNAK\"], "
                                              "[T_KesimBoy.\"UZUNLUK\"] mm"),
                            true);
    ust.font.pointSize = 9;
    boy.objects << ust;
    ReportObject artik = text("MemoArtik", 140, 2, 50, 5,
                              QString::fromUtf8("Artık: [T_KesimBoy.\"ARTIK\"] mm "
                                                "([T_KesimBoy.\"ARTIKDURUM\"])"),
                              false, HAlign::Right);
    artik.font.pointSize = 9;
    boy.objects << artik;
    // 190 × 12 mm at ten pixels a millimetre matches the 1900 × 120 px diagram, so stretching
    // keeps its proportions.
    ReportObject resim = picture("PictureBoy", 0, 7.5, 190, 12, PictureFit::Stretch);
    resim.dataField = QStringLiteral("T_KesimBoy.RESIM");
    boy.objects << resim;
    ReportObject parcalar = text("MemoParcalar", 0, 20, 190, 5,
                                 QString::fromUtf8("Kesim sırası: [T_KesimBoy.\"PARCALAR\"]"));
    parcalar.font.pointSize = 8;
    parcalar.wordWrap = true;
    // Wrapping and stretching let a long piece list grow the band instead of being cut off.
    parcalar.stretch = true;
    parcalar.vAlign = VAlign::Top;
    boy.objects << parcalar;
    p.bands << boy;

    // The page footer shows the page number, page count and a key to the C, K and hatching marks.
    Band footer = band(BandKind::PageFooter, "PageFooter1", 8);
    footer.objects << text("MemoSayfa", 140, 2, 50, 5, "Sayfa [Page#] / [TotalPages#]", false,
                           HAlign::Right);
    footer.objects << text("MemoAlt", 0, 2, 140, 5,
                           QString::fromUtf8("C: cephe sırası, K: kanat. Parçalar kesim "
                                             "sırasıyla; taralı kısım artık."));
    p.bands << footer;
    r.pages << p;
    return r;
}

} // namespace vc::production
