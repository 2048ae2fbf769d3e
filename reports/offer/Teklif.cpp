/*
 * Turns a balcony's facades, material list and price list into the offer's figures, then into the
 * three in-memory report tables and their JSON form. teklifHazirla sums areas in mm² per system,
 * in total and per glass type and colour, and rounds each sum once to thousandths of a m². It then
 * builds priced lines from materials, glass groups and labour, may fold them into one per-m² line,
 * and takes the totals from toplamlar. tablolariDoldur takes teklifHazirla's result and empties
 * and refills each table, while teklifJson reads the filled tables back row by row.
 */
#include "reports/offer/Teklif.h"

#include "core/Error.h"
#include "reports/engine/MemTable.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vc::reports::offer {

namespace {

// Converts a UTF-8 literal so the Turkish letters and the "m²" sign reach QString intact.
QString u(const char *utf8) {
    return QString::fromUtf8(utf8);
}

// An invalid date, such as one left unset, prints as an empty text.
QString tarihYazisi(const QDate &d) {
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// Area text with its unit: 14563 thousandths and ',' give "14,563 m²".
QString kareMetre(std::int64_t mili, QChar ondalik) {
    return alanYazisi(mili, ondalik) + u(" m²");
}

} // namespace

// A facade with no panels counts as zero area, whatever its length and height.
std::int64_t cepheAlani(const TeklifCephesi &c) {
    if (c.kanatSayisi <= 0)
        return 0;
    // Widened to 64 bits before multiplying so two int millimetre values cannot overflow: 3000 x
    // 2500 = 7,500,000 mm².
    return std::int64_t(c.UZUNLUK) * c.YUKSEKLIK;
}

std::int64_t camAlani(const TeklifCephesi &c) {
    // The glass height is the facade height less the series' allowance, clamped at zero so a large
    // allowance cannot produce a negative area.
    const std::int64_t yukseklik = std::max(0, c.YUKSEKLIK - c.camBosluk);
    std::int64_t toplam = 0;
    QString liste = c.CAMUZUNLUK;
    // Dropping '\r' lets lists with CR-LF line ends split the same way as '\n' lists.
    liste.remove(u'\r');
    const QStringList satirlar = liste.split(u'\n');
    for (qsizetype i = 0; i < satirlar.size(); ++i) {
        const QString s = satirlar[i].trimmed();
        // Only an empty last line is skipped; an empty line elsewhere fails the number check below
        // and throws.
        if (s.isEmpty() && i == satirlar.size() - 1)
            break; // the list ends with a line break
        bool ok = false;
        const long long genislik = s.toLongLong(&ok);
        if (!ok)
            throw Error(QStringLiteral("Cephe %1 için hesaplanan cam genişliği bir tam sayı "
                                       "değil: \"%2\". Balkonu yeniden hesaplayın.")
                            .arg(c.ID)
                            .arg(s));
        // Negative widths parse but add nothing. With widths "700\n700\n", height 2000 and
        // allowance 100: 2 x 700 x 1900 = 2,660,000 mm².
        toplam += std::max(0LL, genislik) * yukseklik;
    }
    return toplam;
}

// A thousandth of a m² is 1000 mm², so 2,660,500 mm² gives 2660.5, rounded away from zero to 2661.
std::int64_t miliM2(std::int64_t mm2) {
    return bolYuvarla(mm2, 1000);
}

// Rates are in hundredths of a percent, so dividing rate x amount by 10000 yields kuruş; the
// __int128 product cannot overflow. Subtotal 100000, discount 1250 (12,5%) gives 12500, discounted
// 87500; VAT 2000 (20%) gives 17500; total 105000.
Toplamlar toplamlar(const std::vector<Kurus> &satirlar, int iskontoOrani, int kdvOrani) {
    Toplamlar t;
    for (Kurus k : satirlar)
        t.araToplam += k;
    t.iskonto = bolYuvarla(__int128(t.araToplam) * iskontoOrani, 10000);
    t.iskontolu = t.araToplam - t.iskonto;
    t.kdv = bolYuvarla(__int128(t.iskontolu) * kdvOrani, 10000);
    t.genelToplam = t.iskontolu + t.kdv;
    return t;
}

TeklifVerisi teklifHazirla(const TeklifGirdisi &g) {
    TeklifVerisi v;
    v.musteri = g.musteri;
    v.seriAdi = g.seriAdi;
    v.bicim = g.bicim;
    const TeklifAyarlari &a = g.fiyatlar.ayar;
    v.firmaBaslik = a.firmaBaslik;
    v.paraBirimi = a.paraBirimi;
    v.iskontoOrani = a.iskonto;
    v.kdvOrani = a.kdv;
    v.teklifTarihi = g.teklifTarihi;
    v.gecerlilikGun = a.gecerlilikGun;
    // Without an offer date, the validity date also stays invalid.
    v.gecerlilikTarihi =
        g.teklifTarihi.isValid() ? g.teklifTarihi.addDays(a.gecerlilikGun) : QDate();

    // Areas: per system, and glass by type and colour.
    std::int64_t sistemMm2 = 0, camMm2 = 0;
    // Systems that come with a drawing are listed first, in input order, with zero areas for the
    // facades to fill.
    for (const SistemResmi &s : g.sistemler)
        v.sistemler.push_back({s.sistemNo, 0, 0, s.resim});
    std::vector<std::int64_t> grupMm2;
    for (const TeklifCephesi &c : g.cepheler) {
        const std::int64_t alan = cepheAlani(c), cam = camAlani(c);
        sistemMm2 += alan;
        camMm2 += cam;
        auto sistem =
            std::find_if(v.sistemler.begin(), v.sistemler.end(),
                         [&](const TeklifSistemi &s) { return s.sistemNo == c.sistemNo; });
        // A facade whose system has no drawing adds a new entry with an empty image after the
        // drawn ones.
        if (sistem == v.sistemler.end()) {
            v.sistemler.push_back({c.sistemNo, 0, 0, QImage()});
            sistem = v.sistemler.end() - 1;
        }
        // Kept in mm² until the end, rounded once per system.
        sistem->sistemMiliM2 += alan;
        sistem->camMiliM2 += cam;
        // Facades without glass create no glass group.
        if (cam == 0)
            continue;
        auto grup =
            std::find_if(v.camGruplari.begin(), v.camGruplari.end(), [&](const CamGrubu &k) {
                return k.camCinsi == c.CAMCINSI && k.camRengi == c.CAMRENGI;
            });
        // grupMm2 runs parallel to camGruplari by index, so both grow together; a group's own area
        // stays 0 until it is rounded below.
        if (grup == v.camGruplari.end()) {
            v.camGruplari.push_back({c.CAMCINSI, c.CAMRENGI, 0});
            grupMm2.push_back(0);
            grup = v.camGruplari.end() - 1;
        }
        grupMm2[size_t(grup - v.camGruplari.begin())] += cam;
    }
    // Rounding happens once per sum, on the raw mm² totals. So the overall areas at the end need
    // not equal the sum of the rounded per-system areas.
    for (TeklifSistemi &s : v.sistemler) {
        s.sistemMiliM2 = miliM2(s.sistemMiliM2);
        s.camMiliM2 = miliM2(s.camMiliM2);
    }
    for (size_t i = 0; i < v.camGruplari.size(); ++i)
        v.camGruplari[i].miliM2 = miliM2(grupMm2[i]);
    v.sistemMiliM2 = miliM2(sistemMm2);
    v.camMiliM2 = miliM2(camMm2);

    // The priced lines: materials, glass by type and colour, labour.
    std::vector<TeklifKalemi> kalemler;
    const QChar ondalik = g.bicim.ondalik;
    // SIRANO is left 0 here; the lines are numbered only once the final list is known.
    const auto birimFiyatli = [&](const QString &ad, const QString &miktar, Kurus birim,
                                  Kurus tutar) {
        kalemler.push_back({0, ad, miktar, birim, tutar});
    };
    for (const cost::MalzemeSatiri &s : g.malzemeler.satirlar) {
        // Material lines with a zero unit price are left out of the offer.
        if (s.BIRIMFIYAT == 0)
            continue;
        const MalzemeFiyati *f = g.fiyatlar.malzeme(s.ACIKLAMA);
        // A material priced by kilogram shows kiloYuzde in hundredths with two decimals and " KG".
        // Anything else, including a material missing from the price list, shows its ADET text.
        // The amount is taken from the material list as it is, not recomputed.
        const bool kilo = f && f->birim == FiyatBirimi::Kg;
        const QString miktar =
            kilo ? duzenlemeYazisi(std::max(0LL, s.kiloYuzde), 2, ondalik) + QStringLiteral(" KG")
                 : s.ADET;
        birimFiyatli(s.ACIKLAMA, miktar, s.BIRIMFIYAT, s.TUTAR);
    }
    for (const CamGrubu &k : v.camGruplari) {
        const CamFiyati *f = g.fiyatlar.cam(k.camCinsi, k.camRengi);
        // A glass group missing from the price list, or priced at zero, gets no line.
        if (!f || f->fiyat == 0)
            continue;
        // trimmed drops the stray space when the type or colour is empty.
        const QString ad = (u("Cam: ") + k.camCinsi + u' ' + k.camRengi).trimmed();
        // The m² price times the area in thousandths, over 1000: 8640 x 50000 / 1000 = 432000
        // kuruş.
        birimFiyatli(ad, kareMetre(k.miliM2, ondalik), f->fiyat,
                     bolYuvarla(__int128(k.miliM2) * f->fiyat, 1000));
    }
    // Labour is charged per m² of system area, only when a labour price is set.
    if (a.iscilik != 0)
        birimFiyatli(u("İşçilik (montaj dahil)"), kareMetre(v.sistemMiliM2, ondalik), a.iscilik,
                     bolYuvarla(__int128(v.sistemMiliM2) * a.iscilik, 1000));

    if (!a.fiyatliKalemler) {
        // One line for the whole balcony, priced per m² of system: the m² price is the sum of
        // the priced lines over the area, rounded to the kuruş, and the line is priced like any
        // other (area x m² price), so what the buyer reads multiplies out. Without an area the
        // line carries the sum itself.
        Kurus toplam = 0;
        for (const TeklifKalemi &k : kalemler)
            toplam += k.tutar;
        const QString ad =
            g.seriAdi.isEmpty() ? u("Cam balkon sistemi") : u("Cam balkon sistemi: ") + g.seriAdi;
        // With lines worth 100000 kuruş over 3000 thousandths, the m² price is 100000000 / 3000 =
        // 33333.3, which rounds to 33333. The line is then 3000 x 33333 / 1000 = 99999, so it can
        // differ from the raw sum by rounding.
        const Kurus m2Fiyati =
            v.sistemMiliM2 > 0 ? bolYuvarla(__int128(toplam) * 1000, v.sistemMiliM2) : 0;
        const Kurus tutar =
            v.sistemMiliM2 > 0 ? bolYuvarla(__int128(v.sistemMiliM2) * m2Fiyati, 1000) : toplam;
        // The single line replaces every priced line built above.
        kalemler = {{0, ad, kareMetre(v.sistemMiliM2, ondalik), m2Fiyati, tutar}};
    }
    v.kalemler = std::move(kalemler);
    std::vector<Kurus> tutarlar;
    for (const TeklifKalemi &k : v.kalemler)
        tutarlar.push_back(k.tutar);
    // The totals come from the final lines, so in summary mode they start from the per-m² line's
    // amount.
    const Toplamlar t = toplamlar(tutarlar, a.iskonto, a.kdv);
    v.araToplam = t.araToplam;
    v.iskonto = t.iskonto;
    v.iskontolu = t.iskontolu;
    v.kdv = t.kdv;
    v.genelToplam = t.genelToplam;
    // Lines are numbered 1 to n in their final order.
    for (size_t i = 0; i < v.kalemler.size(); ++i)
        v.kalemler[i].SIRANO = int(i) + 1;
    return v;
}

// --- data sets ---------------------------------------------------------------------------------

TeklifTablolari::TeklifTablolari()
    : T_Teklif(std::make_unique<MemTable>(QStringLiteral("T_Teklif"),
                                          QList<FieldDef>{{"SIRANO", FieldType::Integer, 0},
                                                          {"ACIKLAMA", FieldType::String, 200},
                                                          {"MIKTAR", FieldType::String, 50},
                                                          {"BIRIMFIYAT", FieldType::String, 50},
                                                          {"TUTAR", FieldType::String, 50},
                                                          {"TUTARKURUS", FieldType::Integer, 0}})),
      T_TeklifSistem(std::make_unique<MemTable>(QStringLiteral("T_TeklifSistem"),
                                                QList<FieldDef>{{"SISTEMNO", FieldType::String, 20},
                                                                {"SISTEMM2", FieldType::String, 30},
                                                                {"CAMM2", FieldType::String, 30},
                                                                {"RESIM", FieldType::Blob, 0}})),
      T_TeklifOzet(std::make_unique<MemTable>(
          QStringLiteral("T_TeklifOzet"),
          QList<FieldDef>{{"FIRMABASLIK", FieldType::String, 1000},
                          {"UNVAN", FieldType::String, 100},
                          {"YETKILI", FieldType::String, 100},
                          {"TELEFON", FieldType::String, 50},
                          {"GSM", FieldType::String, 50},
                          {"ADRES", FieldType::String, 200},
                          {"BALKON", FieldType::String, 200},
                          {"SISTEMADI", FieldType::String, 100},
                          {"TEKLIFTARIHI", FieldType::String, 10},
                          {"GECERLILIKTARIHI", FieldType::String, 10},
                          {"GECERLILIKGUN", FieldType::Integer, 0},
                          {"SISTEMM2", FieldType::String, 30},
                          {"CAMM2", FieldType::String, 30},
                          {"PARABIRIMI", FieldType::String, 10},
                          {"ARATOPLAM", FieldType::String, 50},
                          {"ISKONTOORANI", FieldType::String, 10},
                          {"ISKONTO", FieldType::String, 50},
                          {"ISKONTOLU", FieldType::String, 50},
                          {"KDVORANI", FieldType::String, 10},
                          {"KDV", FieldType::String, 50},
                          {"GENELTOPLAM", FieldType::String, 50},
                          {"TOPLAMBASLIKLARI", FieldType::String, 200},
                          {"TOPLAMLAR", FieldType::String, 200},
                          {"ARATOPLAMKURUS", FieldType::Integer, 0},
                          {"ISKONTOKURUS", FieldType::Integer, 0},
                          {"KDVKURUS", FieldType::Integer, 0},
                          {"GENELTOPLAMKURUS", FieldType::Integer, 0}})) {
    T_Teklif->setIndexField(QStringLiteral("SIRANO"));
}

// Defined here, where MemTable is complete, because the header only forward-declares it and
// unique_ptr needs the full type to delete it.
TeklifTablolari::~TeklifTablolari() = default;

// Each table is emptied before filling, so repeated calls replace the data. Amounts are stored
// both as printed text, with currency and separators, and as integer kuruş.
void tablolariDoldur(const TeklifVerisi &v, TeklifTablolari &t) {
    const SayiBicimi &b = v.bicim;
    const auto para = [&](Kurus k) { return tutarYazisi(k, b, v.paraBirimi); };
    t.T_Teklif->emptyTable();
    for (const TeklifKalemi &k : v.kalemler) {
        t.T_Teklif->append();
        t.T_Teklif->setValue(QStringLiteral("SIRANO"), k.SIRANO);
        t.T_Teklif->setValue(QStringLiteral("ACIKLAMA"), k.ACIKLAMA);
        t.T_Teklif->setValue(QStringLiteral("MIKTAR"), k.MIKTAR);
        t.T_Teklif->setValue(QStringLiteral("BIRIMFIYAT"), para(k.birimFiyat));
        t.T_Teklif->setValue(QStringLiteral("TUTAR"), para(k.tutar));
        t.T_Teklif->setValue(QStringLiteral("TUTARKURUS"), qlonglong(k.tutar));
        t.T_Teklif->post();
    }
    // Rewinds the table so readers start at its first row.
    t.T_Teklif->first();

    t.T_TeklifSistem->emptyTable();
    for (const TeklifSistemi &s : v.sistemler) {
        t.T_TeklifSistem->append();
        t.T_TeklifSistem->setValue(QStringLiteral("SISTEMNO"), s.sistemNo);
        t.T_TeklifSistem->setValue(QStringLiteral("SISTEMM2"),
                                   kareMetre(s.sistemMiliM2, b.ondalik));
        t.T_TeklifSistem->setValue(QStringLiteral("CAMM2"), kareMetre(s.camMiliM2, b.ondalik));
        // A system without a drawing leaves RESIM unset; a drawing is encoded as PNG into an
        // in-memory buffer.
        if (!s.resim.isNull()) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            s.resim.save(&buffer, "PNG");
            t.T_TeklifSistem->setValue(QStringLiteral("RESIM"), png);
        }
        t.T_TeklifSistem->post();
    }
    t.T_TeklifSistem->first();

    // The totals block: a discount line only when there is a discount.
    const QString iskontoOrani = oranYazisi(v.iskontoOrani, b.ondalik);
    const QString kdvOrani = oranYazisi(v.kdvOrani, b.ondalik);
    QStringList basliklar{u("Ara Toplam")}, degerler{para(v.araToplam)};
    if (v.iskonto != 0) {
        basliklar << u("İskonto (%") + iskontoOrani + u')' << u("İskontolu Toplam");
        degerler << para(-v.iskonto) << para(v.iskontolu);
    }
    basliklar << u("KDV (%") + kdvOrani + u')';
    degerler << para(v.kdv);

    MemTable &o = *t.T_TeklifOzet;
    o.emptyTable();
    o.append();
    // Name and value pairs written in one pass; the *KURUS fields keep the exact integers next to
    // their printed texts.
    const QList<QPair<const char *, QVariant>> alanlar = {
        {"FIRMABASLIK", v.firmaBaslik},
        {"UNVAN", v.musteri.unvan},
        {"YETKILI", v.musteri.yetkili},
        {"TELEFON", v.musteri.telefon},
        {"GSM", v.musteri.gsm},
        {"ADRES", v.musteri.adres},
        {"BALKON", v.musteri.balkon},
        {"SISTEMADI", v.seriAdi},
        {"TEKLIFTARIHI", tarihYazisi(v.teklifTarihi)},
        {"GECERLILIKTARIHI", tarihYazisi(v.gecerlilikTarihi)},
        {"GECERLILIKGUN", v.gecerlilikGun},
        {"SISTEMM2", kareMetre(v.sistemMiliM2, b.ondalik)},
        {"CAMM2", kareMetre(v.camMiliM2, b.ondalik)},
        {"PARABIRIMI", v.paraBirimi},
        {"ARATOPLAM", para(v.araToplam)},
        {"ISKONTOORANI", iskontoOrani},
        {"ISKONTO", para(v.iskonto)},
        {"ISKONTOLU", para(v.iskontolu)},
        {"KDVORANI", kdvOrani},
        {"KDV", para(v.kdv)},
        {"GENELTOPLAM", para(v.genelToplam)},
        {"TOPLAMBASLIKLARI", basliklar.join(u'\n')},
        {"TOPLAMLAR", degerler.join(u'\n')},
        {"ARATOPLAMKURUS", qlonglong(v.araToplam)},
        {"ISKONTOKURUS", qlonglong(v.iskonto)},
        {"KDVKURUS", qlonglong(v.kdv)},
        {"GENELTOPLAMKURUS", qlonglong(v.genelToplam)}};
    for (const auto &[ad, deger] : alanlar)
        o.setValue(QLatin1String(ad), deger);
    o.post();
    o.first();
}

// Integer fields become JSON numbers, or null when unset. Blob fields become {"base64": ...}, or
// null when empty. All other fields become strings, and each table becomes an array under its own
// name.
QByteArray teklifJson(TeklifTablolari &t) {
    QJsonObject kok;
    for (MemTable *tablo : {t.T_Teklif.get(), t.T_TeklifSistem.get(), t.T_TeklifOzet.get()}) {
        QJsonArray satirlar;
        for (tablo->first(); !tablo->eof(); tablo->next()) {
            QJsonObject satir;
            for (const FieldDef &f : tablo->fieldDefs()) {
                const QVariant v = tablo->value(f.name);
                switch (f.type) {
                case FieldType::Integer:
                    satir.insert(f.name, v.isNull() ? QJsonValue() : QJsonValue(v.toLongLong()));
                    break;
                case FieldType::Blob:
                    satir.insert(f.name,
                                 v.toByteArray().isEmpty()
                                     ? QJsonValue()
                                     : QJsonValue(QJsonObject{
                                           {QStringLiteral("base64"),
                                            QString::fromLatin1(v.toByteArray().toBase64())}}));
                    break;
                default:
                    satir.insert(f.name, v.toString());
                    break;
                }
            }
            satirlar.append(satir);
        }
        // Leaves each table back on its first row after the walk reaches eof.
        tablo->first();
        kok.insert(tablo->name(), satirlar);
    }
    return QJsonDocument(kok).toJson(QJsonDocument::Indented);
}

} // namespace vc::reports::offer
