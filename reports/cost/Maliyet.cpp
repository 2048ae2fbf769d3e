/*
 * Builds the material list of a balcony from its facades and the switches read from its series
 * name, then fills the report table with it and turns that table into JSON. malzemeListesiHazirla
 * walks the items of malzemeKalemleri and sums each one with malzemeToplami, which for bar kinds
 * adds up the pieces that malzemeParcalari cuts. It then turns bar totals into stock bars and
 * weights and drops empty strip rows. OldS is shared state: the box row (kind 1) writes the box
 * size into it and the rail rows (kind 2) read it, so the box must be weighed before the rails, as
 * the sliding list's order ensures. tabloyaYaz fills a table made by maliyetTablosu, and veriJson
 * reads it back; both leave the cursor on the first row.
 */
#include "reports/cost/Maliyet.h"

#include "reports/engine/MemTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <limits>

namespace vc::reports::cost {

namespace {

// Reads the literal as UTF-8, which the names with Turkish letters such as Ü, Ş and İ need.
QString u(const char *utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

// Each switch is an independent substring test, so "SÜRME ISICAM" sets both surme and isicam.
SeriAnahtarlari SeriAnahtarlari::oku(const QString &seriAdi) {
    SeriAnahtarlari a;
    a.surme = seriAdi.contains(u("SÜRME"));
    a.esikli = seriAdi.contains(u("EŞİKLİ"));
    a.isicam = seriAdi.contains(u("ISICAM"));
    return a;
}

std::vector<MalzemeKalemi> malzemeKalemleri(const SeriAnahtarlari &anahtar) {
    // With insulated glass the wedge takes kind 8, so it is counted like the cover (4n + 4 per
    // facade) instead of the fixed 4 of kind 10.
    if (anahtar.surme)
        return {{u("KUTU"), 1},
                {u("ÜST RAY"), 2},
                {u("ALT RAY"), 2},
                {u("DİKME"), 3},
                {u("ÇEKME KOL"), 4},
                {u("BAZA"), 5},
                {u("ARA FİTİL"), 6},
                {u("SÜRME TEKER"), 7},
                {u("SÜRME KAPAK"), 8},
                {u("SÜRME HAVA KESİCİ"), 9},
                {u("SÜRME TAKOZ"), anahtar.isicam ? 8 : 10}};
    // Prefix of the accessory names; PİM, TEKER and KİLİT keep "PRO" in both cases.
    const QString P = anahtar.isicam ? u("ISI") : u("PRO");
    std::vector<MalzemeKalemi> k = {{u("KASA"), 11},     {u("BAZA"), 11},     {u("DİKME"), 12},
                                    {u("Kh FİTİL"), 13}, {u("BH FİTİL"), 14}, {u("45 FİTİL"), 15}};
    if (anahtar.isicam)
        k.push_back({u("ISI U FİTİL"), 16});
    // The post wedge and post cover share kind 18, so both get the fixed count of 4.
    const std::vector<MalzemeKalemi> aksesuar = {
        {P + u(" DÜZ KAPAK"), 17}, {P + u(" DİKME TAKOZU"), 18}, {P + u(" DİKME KAPAK"), 18},
        {P + u(" 45 KAPAK"), 19},  {P + u(" 1 Lİ LAMA"), 25},    {P + u(" 5 Lİ LAMA"), 20},
        {P + u(" 8 Lİ LAMA"), 21}, {u("PRO PİM"), 22},           {u("PRO TEKER"), 23},
        {u("PRO KİLİT"), 24}};
    k.insert(k.end(), aksesuar.begin(), aksesuar.end());
    return k;
}

// Any kind not listed, unknown ones included, is counted in pieces.
Birim birimi(int tur) {
    switch (tur) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
        return Birim::Boy;
    case 4:
        return Birim::Metin;
    case 24:
        return Birim::Takim;
    default:
        return Birim::Adet;
    }
}

MalzemeParcalari malzemeParcalari(int tur, const MaliyetGirdisi &girdi,
                                  const SeriAnahtarlari &anahtar) {
    MalzemeParcalari out;
    // `adet` pieces of `uzunluk`; the first names panel `ilkKanat` and each next one the panel
    // after it (0: no panel). A term with no pieces to stand for it goes to the correction.
    const auto ekle = [&out](long long adet, long long uzunluk, int cepheId, int ilkKanat = 0) {
        // Folds such a term into the correction, so pieces plus correction still equal the sum: a
        // facade with n = 0 and H = 2400 gives adet -1 and adds -2400.
        if (adet <= 0 || uzunluk <= 0 || uzunluk > std::numeric_limits<int>::max() ||
            adet > EnCokParca) {
            out.duzeltme += adet * uzunluk;
            return;
        }
        // With ilkKanat 1 the pieces name panels 1, 2, 3, …; with 0 every piece names no panel.
        for (long long k = 0; k < adet; ++k)
            out.parcalar.push_back({int(uzunluk), cepheId, ilkKanat > 0 ? ilkKanat + int(k) : 0});
    };
    // Only bar kinds are cut into pieces; any other kind returns an empty list with no correction.
    if (birimi(tur) != Birim::Boy)
        return out;
    const auto &cepheler = girdi.cepheler;
    long long derz = 0; // joints over every facade: the sum of n - 1
    for (const MaliyetCephesi &c : cepheler) {
        const long long L = c.UZUNLUK, H = c.YUKSEKLIK;
        // Total panel count; adding in long long keeps large panel counts from overflowing int.
        const long long n = (long long)c.SOLKANATSAYISI + c.SAGKANATSAYISI;
        derz += n - 1;
        switch (tur) {
        case 1:
            // The frame: L + 2H, or all round 2(L + H) with a threshold.
            ekle(anahtar.esikli ? 2 : 1, L, c.ID);
            ekle(2, H, c.ID);
            break;
        case 2:
            ekle(1, L, c.ID);
            break;
        case 5:
        case 11:
            ekle(2, L, c.ID);
            break;
        case 6:
            // One seal of height H per joint: s = 2, r = 3 gives 4 pieces of H for panels 1 to 4.
            ekle(n - 1, H, c.ID, 1);
            break;
        case 15:
            // Only facades with an angle get a 45° seal.
            if (c.ACISI >= 1)
                ekle(1, H, c.ID);
            break;
        case 16:
            // Seal allowance taken from the last facade's height, for each joint of this facade.
            if (!cepheler.empty())
                ekle(n - 1, (long long)cepheler.back().YUKSEKLIK - girdi.fitilPayi, c.ID, 1);
            break;
        default:
            break;
        }
    }
    // Closing rules: the last facade's height, the seal allowance, the opening panels.
    const long long Hs = cepheler.empty() ? 0 : cepheler.back().YUKSEKLIK;
    const int sonId = cepheler.empty() ? 0 : cepheler.back().ID;
    const long long F = girdi.fitilPayi, K = girdi.acilirKanat;
    // These rules use only the last facade, not each one.
    switch (tur) {
    case 3:
    case 12:
        ekle(2, Hs, sonId);
        break;
    case 13:
        // Two seals per opening panel: K = 2, Hs = 2400, F = 50 gives 4 pieces of 2350.
        ekle(K * 2, Hs - F, 0);
        break;
    case 14:
        // The joints that are not opening panels: derz = 7, K = 2 gives 5 pieces; with derz below
        // K the count is negative and goes into the correction.
        ekle(derz - K, Hs - F, 0);
        break;
    default:
        break;
    }
    return out;
}

int malzemeToplami(int tur, const MaliyetGirdisi &girdi, const SeriAnahtarlari &anahtar,
                   QString *kutuAdi, QString *cekmeKolMetni) {
    // Indexed by the larger side's panel count minus 2.
    static const char *const kutular[] = {"2 Lİ KUTU", "3 LÜ KUTU", "4 LÜ KUTU", "5 Lİ KUTU"};
    const auto &cepheler = girdi.cepheler;
    long long toplam = 0;
    if (birimi(tur) == Birim::Boy) {
        // Bar items: the sum of the pieces the saw cuts (and the terms no piece stands for).
        const MalzemeParcalari p = malzemeParcalari(tur, girdi, anahtar);
        toplam = p.duzeltme;
        for (const MalzemeParcasi &x : p.parcalar)
            toplam += x.uzunluk;
        // Every matching facade overwrites the name, so the last one wins; with no match the name
        // stays as passed in.
        if (tur == 1 && kutuAdi)
            for (const MaliyetCephesi &c : cepheler) {
                const int buyuk = std::max(c.SOLKANATSAYISI, c.SAGKANATSAYISI);
                if (buyuk >= 2 && buyuk <= 5)
                    *kutuAdi = u(kutular[buyuk - 2]);
            }
        return int(std::clamp<long long>(toplam, 0, std::numeric_limits<int>::max()));
    }
    for (size_t i = 0; i < cepheler.size(); ++i) {
        const MaliyetCephesi &c = cepheler[i];
        const int s = c.SOLKANATSAYISI, r = c.SAGKANATSAYISI, n = s + r;
        const bool sonCephe = i + 1 == cepheler.size();
        switch (tur) {
        // Assigned, not added, so only the last facade counts: s = 3, r = 0 gives 1 and "1 BOY".
        case 4:
            toplam = (s > 0 ? 1 : 0) + (r > 0 ? 1 : 0);
            if (cekmeKolMetni)
                *cekmeKolMetni = QString::number(toplam) + u(" BOY");
            break;
        case 7:
            toplam += 2 * n;
            break;
        case 8:
            // Per facade, 4 per panel plus 4: n = 5 gives 24.
            toplam += 4 * n + 4;
            break;
        case 9:
            toplam += 2 * (n - 1);
            break;
        case 17:
            toplam += 4 * (n - 1);
            break;
        case 19:
            // The last facade's angle needs no 45° cover.
            if (c.ACISI >= 1 && !sonCephe)
                toplam += 4;
            break;
        case 20:
            // 2 per side with 2 to 5 panels: s = 3, r = 6 gives 2 here and 2 for kind 21.
            toplam += (s >= 2 && s <= 5 ? 2 : 0) + (r >= 2 && r <= 5 ? 2 : 0);
            break;
        case 21:
            toplam += (s >= 6 && s <= 8 ? 2 : 0) + (r >= 6 && r <= 8 ? 2 : 0);
            break;
        case 23:
            toplam += n;
            break;
        case 25:
            toplam += (s == 1 ? 2 : 0) + (r == 1 ? 2 : 0);
            break;
        default:
            break;
        }
    }
    // Closing rules: the opening panels.
    const long long K = girdi.acilirKanat;
    // These replace the facade sum instead of adding to it.
    switch (tur) {
    case 10:
    case 18:
        toplam = 4;
        break;
    case 22:
        toplam = K * 2;
        break;
    case 23:
        // Facades with n = 4 and n = 3 give 7; with K = 2 that is (7 - 2) × 4 = 20.
        toplam = (toplam - K) * 4;
        break;
    case 24:
        toplam = K;
        break;
    default:
        break;
    }
    // More opening panels than joints, or a seal allowance above the height, would count
    // material back: nothing is needed then.
    return int(std::clamp<long long>(toplam, 0, std::numeric_limits<int>::max()));
}

int boyUzunlugu(int tur, bool isicam) {
    const bool fitil = tur == 6 || (tur >= 13 && tur <= 16);
    return fitil && isicam ? 6000 : 6500;
}

// Ceiling division: 13000 over 6500 gives 2, 13001 gives 3, and 0 gives 0. The callers here pass
// only 6000 or 6500, never 0.
int boySayisi(int toplam, int boy) {
    return toplam / boy + (toplam % boy > 0 ? 1 : 0);
}

double boyAgirligi(int tur, const QString &ad, bool isicam, QString &OldS) {
    switch (tur) {
    case 1: {
        const QString ilk = ad.left(1);
        // Set even when no weight follows: a box still named "KUTU" leaves "K", so the rails then
        // weigh 0 too.
        OldS = ilk;
        if (ilk == QLatin1String("2"))
            return 3.8;
        if (ilk == QLatin1String("3"))
            return 6.25;
        if (ilk == QLatin1String("4"))
            return 7.6;
        if (ilk == QLatin1String("5"))
            return 9.5;
        return 0;
    }
    case 2: {
        // "ÜST" is tested before "ALT", so a name with both weighs as the upper rail.
        const bool ust = ad.contains(u("ÜST")), alt = ad.contains(u("ALT"));
        if (OldS == QLatin1String("2"))
            return ust ? 3.6 : alt ? 3.4 : 0;
        if (OldS == QLatin1String("3"))
            return ust ? 5.6 : alt ? 4.4 : 0;
        return 0;
    }
    case 3:
    case 6:
        return 2.8;
    case 5:
        return 6.3;
    case 11:
        // Kind 11 covers both the frame and the base, so the name picks the weight.
        if (ad.contains(u("KASA")))
            return isicam ? 9.0 : 8.9;
        if (ad.contains(u("BAZA")))
            return isicam ? 6.0 : 5.7;
        return 0;
    case 12:
        return 3;
    case 13:
        return isicam ? 1.4 : 1.2;
    case 14:
        return isicam ? 1.5 : 1.4;
    case 15:
        return isicam ? 2.6 : 1.0;
    case 16:
        return isicam ? 1.3 : 0;
    default:
        return 0;
    }
}

QString malzemeAgirligi(int tur, const QString &ad, int boy, bool isicam, QString &OldS,
                        QChar ondalik) {
    const double kg = boyAgirligi(tur, ad, isicam, OldS);
    // The caller still appends " KG", so a weightless bar row shows " KG".
    if (kg == 0)
        return {};
    // "0.00": two decimals, halves away from zero.
    const double yuzde = std::round(boy * kg * 100.0);
    QString metin = QString::number(yuzde / 100.0, 'f', 2);
    // QString::number always writes '.', whatever the locale.
    metin.replace(u'.', ondalik);
    return metin;
}

MalzemeListesi malzemeListesiHazirla(const MaliyetGirdisi &girdi, QChar ondalik, QString &OldS) {
    const SeriAnahtarlari anahtar = SeriAnahtarlari::oku(girdi.seriAdi);
    MalzemeListesi liste;
    liste.sistemAdi = girdi.seriAdi;
    int sira = 0;
    for (const MalzemeKalemi &kalem : malzemeKalemleri(anahtar)) {
        QString ad = kalem.ad, cekmeKol;
        // The name is passed so kind 1 can swap in the box name before it is printed and weighed.
        const int toplam = malzemeToplami(kalem.tur, girdi, anahtar, &ad, &cekmeKol);
        MalzemeSatiri satir;
        switch (birimi(kalem.tur)) {
        case Birim::Boy: {
            // 14000 mm of seal with insulated glass is 14000 over 6000, rounded up to 3 bars.
            const int boy = boySayisi(toplam, boyUzunlugu(kalem.tur, anahtar.isicam));
            satir.ADET = QString::number(boy) + u(" BOY");
            satir.KILO =
                malzemeAgirligi(kalem.tur, ad, boy, anahtar.isicam, OldS, ondalik) + u(" KG");
            break;
        }
        case Birim::Adet:
            satir.ADET = QString::number(toplam) + u(" ADET");
            break;
        case Birim::Takim:
            satir.ADET = QString::number(toplam) + u(" TAKIM");
            break;
        case Birim::Metin:
            satir.ADET = cekmeKol;
            break;
        }
        const bool bosSatir = kalem.tur == 20 || kalem.tur == 21 || kalem.tur == 25;
        // The row is built first and then dropped; SIRANO counts only kept rows, so the numbering
        // has no gaps.
        if (bosSatir && toplam == 0)
            continue;
        satir.SIRANO = ++sira;
        satir.ACIKLAMA = ad;
        liste.satirlar.push_back(satir);
    }
    return liste;
}

std::unique_ptr<MemTable> maliyetTablosu() {
    // The field order here is the key order veriJson writes for each row.
    auto t = std::make_unique<MemTable>(QString::fromLatin1(VeriKumesi),
                                        QList<FieldDef>{{"ACIKLAMA", FieldType::String, 100},
                                                        {"ADET", FieldType::String, 50},
                                                        {"BIRIMFIYAT", FieldType::Currency, 0},
                                                        {"TUTAR", FieldType::Currency, 0},
                                                        {"SIRANO", FieldType::Integer, 0},
                                                        {"KILO", FieldType::String, 50}});
    t->setIndexField(QStringLiteral("SIRANO"));
    return t;
}

void tabloyaYaz(MemTable &T_Maliyet, const MalzemeListesi &liste) {
    // Emptying first keeps repeated calls from stacking old rows.
    T_Maliyet.emptyTable();
    for (const MalzemeSatiri &s : liste.satirlar) {
        T_Maliyet.append();
        T_Maliyet.setValue(QStringLiteral("SIRANO"), s.SIRANO);
        T_Maliyet.setValue(QStringLiteral("ACIKLAMA"), s.ACIKLAMA);
        T_Maliyet.setValue(QStringLiteral("ADET"), s.ADET);
        T_Maliyet.setValue(QStringLiteral("KILO"), s.KILO);
        T_Maliyet.setValue(QStringLiteral("BIRIMFIYAT"), 0.0);
        T_Maliyet.setValue(QStringLiteral("TUTAR"), 0.0);
        T_Maliyet.post();
    }
    T_Maliyet.first();
}

QByteArray veriJson(MemTable &T_Maliyet, const QString &sistemAdi) {
    QJsonArray satirlar;
    // The loop moves the table cursor, so it is put back on the first row afterwards.
    for (T_Maliyet.first(); !T_Maliyet.eof(); T_Maliyet.next()) {
        QJsonObject satir;
        for (const FieldDef &f : T_Maliyet.fieldDefs()) {
            const QVariant v = T_Maliyet.value(f.name);
            switch (f.type) {
            case FieldType::Integer:
                // Null numbers become JSON null, while string fields go through toString, so a
                // null string becomes "".
                satir.insert(f.name, v.isNull() ? QJsonValue() : QJsonValue(v.toLongLong()));
                break;
            case FieldType::Float:
            case FieldType::Currency:
                satir.insert(f.name, v.isNull() ? QJsonValue() : QJsonValue(v.toDouble()));
                break;
            default:
                satir.insert(f.name, v.toString());
                break;
            }
        }
        satirlar.append(satir);
    }
    T_Maliyet.first();
    QJsonObject kok;
    kok.insert(QString::fromLatin1(VeriKumesi), satirlar);
    kok.insert(QStringLiteral("variables"), QJsonObject{{QStringLiteral("SistemAdi"), sistemAdi}});
    return QJsonDocument(kok).toJson(QJsonDocument::Indented);
}

} // namespace vc::reports::cost
