/*
 * Turns the price editor's texts into a checked FiyatListesi and back, and prices material list
 * rows with it. fiyatMetinleriniOku reads every amount through oku, which wraps ondalikOku and
 * turns each refusal into an Error naming the entry. It checks each material's unit against
 * fiyatlanabilirMalzemeler, the names the sliding and folding lists can print. fiyatMetinleri
 * writes texts that read back to the same list. malzemeleriFiyatla finds each row's price by its
 * exact ACIKLAMA and keeps it only when uygunBirimler says the unit suits the row.
 */
#include "reports/offer/FiyatListesi.h"

#include "core/Error.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace vc::reports::offer {

namespace {

QString u(const char *utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

QString birimKodu(FiyatBirimi b) {
    switch (b) {
    case FiyatBirimi::Boy:
        return QStringLiteral("BOY");
    case FiyatBirimi::Kg:
        return QStringLiteral("KG");
    case FiyatBirimi::Adet:
        return QStringLiteral("ADET");
    case FiyatBirimi::Takim:
        return QStringLiteral("TAKIM");
    }
    return {};
}

// The text is trimmed but compared case-sensitively, so " KG " reads as Kg while "kg" gives
// nullopt.
std::optional<FiyatBirimi> birimOku(const QString &kod) {
    for (FiyatBirimi b : {FiyatBirimi::Boy, FiyatBirimi::Kg, FiyatBirimi::Adet, FiyatBirimi::Takim})
        if (birimKodu(b) == kod.trimmed())
            return b;
    return std::nullopt;
}

// Returns the first entry whose description equals the name exactly, untrimmed; nullptr when none
// does.
const MalzemeFiyati *FiyatListesi::malzeme(const QString &aciklama) const {
    for (const MalzemeFiyati &m : malzemeler)
        if (m.aciklama == aciklama)
            return &m;
    return nullptr;
}

// An exact type-and-colour row is returned at once; otherwise the type's empty-colour row, the
// last one seen, is the fallback. With rows Füme/"" and Füme/Gri, Füme/Gri gives the second,
// Füme/Mavi the first, and Şeffaf with any colour nullptr.
const CamFiyati *FiyatListesi::cam(const QString &camCinsi, const QString &camRengi) const {
    const CamFiyati *genel = nullptr;
    for (const CamFiyati &c : camlar) {
        if (c.camCinsi != camCinsi)
            continue;
        if (c.camRengi == camRengi)
            return &c;
        if (c.camRengi.isEmpty())
            genel = &c;
    }
    return genel;
}

// The first unit of each list is the natural one that error messages name; a Birim outside the
// four cases gives an empty list, which no price suits.
std::vector<FiyatBirimi> uygunBirimler(cost::Birim birim) {
    switch (birim) {
    case cost::Birim::Boy:
        return {FiyatBirimi::Boy, FiyatBirimi::Kg};
    case cost::Birim::Metin:
        return {FiyatBirimi::Boy};
    case cost::Birim::Adet:
        return {FiyatBirimi::Adet};
    case cost::Birim::Takim:
        return {FiyatBirimi::Takim};
    }
    return {};
}

std::vector<FiyatlanabilirMalzeme> fiyatlanabilirMalzemeler() {
    std::vector<FiyatlanabilirMalzeme> out;
    QSet<QString> gorulen;
    // A name met again is ignored, so it keeps the units of the kind it was first met under.
    const auto ekle = [&](const QString &ad, int tur) {
        if (gorulen.contains(ad))
            return;
        gorulen.insert(ad);
        out.push_back({ad, uygunBirimler(cost::birimi(tur))});
    };
    cost::SeriAnahtarlari surme;
    surme.surme = true;
    for (const cost::MalzemeKalemi &k : cost::malzemeKalemleri(surme)) {
        if (k.tur == 1) { // the box is printed under its size
            // The four size names go in ahead of the row's own name, all with the units of kind 1.
            for (const char *kutu : {"2 Lİ KUTU", "3 LÜ KUTU", "4 LÜ KUTU", "5 Lİ KUTU"})
                ekle(u(kutu), 1);
        }
        ekle(k.ad, k.tur);
    }
    // The folding list is walked both without and with insulated glass, and the names of both are
    // merged.
    for (bool isicam : {false, true}) {
        cost::SeriAnahtarlari katlanir;
        katlanir.isicam = isicam;
        for (const cost::MalzemeKalemi &k : cost::malzemeKalemleri(katlanir))
            ekle(k.ad, k.tur);
    }
    return out;
}

namespace {

// Reads an amount or refuses it with a message about `neyin`.
std::int64_t oku(const QString &metin, int basamak, QChar ondalik, const QString &neyin,
                 std::int64_t enBuyuk, bool bosOlabilir, std::int64_t bosDeger = 0) {
    // Bos is the only result that can be let through, giving bosDeger; every other failure throws.
    // The Gecersiz example has one 5 per decimal place, so with two places and ',' it shows
    // 1250,55.
    OkumaSonucu s;
    const std::int64_t v = ondalikOku(metin, basamak, ondalik, s, enBuyuk);
    switch (s) {
    case OkumaSonucu::Tamam:
        return v;
    case OkumaSonucu::Bos:
        if (bosOlabilir)
            return bosDeger;
        throw Error(QStringLiteral("%1 boş bırakılamaz.").arg(neyin));
    case OkumaSonucu::Eksi:
        throw Error(QStringLiteral("%1 eksi olamaz: \"%2\". Sıfır ya da daha büyük bir sayı "
                                   "yazın.")
                        .arg(neyin, metin.trimmed()));
    case OkumaSonucu::Gecersiz:
        throw Error(QStringLiteral("%1 bir sayı değil: \"%2\". Örneğin 1250%3%4 yazın.")
                        .arg(neyin, metin.trimmed(), ondalik, QString(basamak, u'5')));
    case OkumaSonucu::FazlaBasamak:
        if (basamak == 0)
            throw Error(QStringLiteral("%1 tam sayı olmalı: \"%2\".").arg(neyin, metin.trimmed()));
        throw Error(QStringLiteral("%1 en çok %2 ondalık basamak alır: \"%3\".")
                        .arg(neyin)
                        .arg(basamak)
                        .arg(metin.trimmed()));
    case OkumaSonucu::CokBuyuk:
        throw Error(QStringLiteral("%1 çok büyük: \"%2\".").arg(neyin, metin.trimmed()));
    }
    return 0;
}

} // namespace

FiyatListesi fiyatMetinleriniOku(const FiyatMetinleri &metin, QChar ondalik) {
    FiyatListesi f;
    // Names outside this map are accepted in any unit.
    QHash<QString, std::vector<FiyatBirimi>> bilinen;
    for (const FiyatlanabilirMalzeme &m : fiyatlanabilirMalzemeler())
        bilinen.insert(m.aciklama, m.birimler);
    QSet<QString> malzemeler;
    for (const MalzemeFiyatMetni &m : metin.malzemeler) {
        const QString ad = m.aciklama.trimmed();
        const QString neyin = QStringLiteral("\"%1\" fiyatı").arg(ad);
        // A row without a price is dropped before its name is checked, so a nameless or repeated
        // row is refused only once it has a price.
        if (m.fiyat.trimmed().isEmpty())
            continue;
        if (ad.isEmpty())
            throw Error(QStringLiteral("Fiyatı yazılan bir malzemenin adı boş."));
        if (malzemeler.contains(ad))
            throw Error(QStringLiteral("\"%1\" için iki fiyat yazılmış; birini silin.").arg(ad));
        malzemeler.insert(ad);
        const std::optional<FiyatBirimi> birim = birimOku(m.birim);
        if (!birim)
            throw Error(QStringLiteral("\"%1\" için fiyat birimi seçin (BOY, KG, ADET ya da "
                                       "TAKIM).")
                            .arg(ad));
        // For a known name the unit must be one of its suitable ones; a Kg price for a row counted
        // by the piece is refused, naming ADET.
        const auto uygun = bilinen.constFind(ad);
        if (uygun != bilinen.constEnd() &&
            std::find(uygun->begin(), uygun->end(), *birim) == uygun->end())
            throw Error(QStringLiteral("\"%1\" %2 başına fiyatlanamaz; malzeme listesi onu %3 "
                                       "sayar.")
                            .arg(ad, birimKodu(*birim), birimKodu(uygun->front())));
        f.malzemeler.push_back({ad, *birim, oku(m.fiyat, 2, ondalik, neyin, EnBuyukTutar, false)});
    }
    QSet<QPair<QString, QString>> camlar;
    for (const CamFiyatMetni &c : metin.camlar) {
        const QString cins = c.camCinsi.trimmed(), renk = c.camRengi.trimmed();
        if (cins.isEmpty() && renk.isEmpty() && c.fiyat.trimmed().isEmpty())
            continue; // an empty row
        const QString neyin = renk.isEmpty()
                                  ? QStringLiteral("\"%1\" camının m² fiyatı").arg(cins)
                                  : QStringLiteral("\"%1 %2\" camının m² fiyatı").arg(cins, renk);
        if (cins.isEmpty())
            throw Error(QStringLiteral("Cam fiyatlarında cam cinsi boş bir satır var; cinsi "
                                       "yazın ya da satırı silin."));
        // Type and colour together must be unique, so Füme with no colour and Füme Gri are two
        // different rows.
        if (camlar.contains({cins, renk}))
            throw Error(QStringLiteral("%1 iki kez yazılmış; birini silin.").arg(neyin));
        camlar.insert({cins, renk});
        // Unlike a material row, a glass row with a type but an empty price reaches oku with
        // bosOlabilir false and throws.
        f.camlar.push_back({cins, renk, oku(c.fiyat, 2, ondalik, neyin, EnBuyukTutar, false)});
    }
    TeklifAyarlari &a = f.ayar;
    // Labour and discount may be left empty and become 0, while VAT and validity must be given.
    // Rates are capped at 10000, that is 100,00 %, and validity at 3650 whole days.
    a.iscilik =
        oku(metin.iscilik, 2, ondalik, QStringLiteral("İşçilik m² fiyatı"), EnBuyukTutar, true);
    a.iskonto = int(oku(metin.iskonto, 2, ondalik, QStringLiteral("İskonto oranı"), 10000, true));
    a.kdv = int(oku(metin.kdv, 2, ondalik, QStringLiteral("KDV oranı"), 10000, false));
    const QString gun = metin.gecerlilikGun.trimmed();
    a.gecerlilikGun =
        int(oku(gun, 0, ondalik, QStringLiteral("Teklifin geçerlilik süresi (gün)"), 3650, false));
    // The currency is kept trimmed and must have 1 to 10 characters; the office heading is kept as
    // typed, up to 1000 characters.
    a.paraBirimi = metin.paraBirimi.trimmed();
    if (a.paraBirimi.isEmpty())
        throw Error(QStringLiteral("Para birimi boş bırakılamaz (örneğin TL)."));
    if (a.paraBirimi.size() > 10)
        throw Error(
            QStringLiteral("Para birimi en çok 10 harf olabilir: \"%1\".").arg(a.paraBirimi));
    a.firmaBaslik = metin.firmaBaslik;
    if (a.firmaBaslik.size() > 1000)
        throw Error(QStringLiteral("Firma başlığı en çok 1000 karakter olabilir."));
    a.fiyatliKalemler = metin.fiyatliKalemler;
    // The list is only returned here, so any throw above leaves the caller with nothing read.
    return f;
}

// Amounts are written by duzenlemeYazisi without thousands separators, so fiyatMetinleriniOku
// reads these texts back to the same list.
FiyatMetinleri fiyatMetinleri(const FiyatListesi &liste, QChar ondalik) {
    FiyatMetinleri m;
    for (const MalzemeFiyati &f : liste.malzemeler)
        m.malzemeler.push_back(
            {f.aciklama, birimKodu(f.birim), duzenlemeYazisi(f.fiyat, 2, ondalik)});
    for (const CamFiyati &c : liste.camlar)
        m.camlar.push_back({c.camCinsi, c.camRengi, duzenlemeYazisi(c.fiyat, 2, ondalik)});
    const TeklifAyarlari &a = liste.ayar;
    // Zero labour is shown empty, which reads back as 0; rates lose trailing zeros, so 2000 shows
    // as 20 and 1850 as 18,5 with ','.
    m.iscilik = a.iscilik ? duzenlemeYazisi(a.iscilik, 2, ondalik) : QString();
    m.iskonto = oranYazisi(a.iskonto, ondalik);
    m.kdv = oranYazisi(a.kdv, ondalik);
    m.paraBirimi = a.paraBirimi;
    m.gecerlilikGun = QString::number(a.gecerlilikGun);
    m.firmaBaslik = a.firmaBaslik;
    m.fiyatliKalemler = a.fiyatliKalemler;
    return m;
}

void malzemeleriFiyatla(cost::MalzemeListesi &liste, const FiyatListesi &fiyatlar) {
    for (cost::MalzemeSatiri &s : liste.satirlar) {
        // Each row is reset first, so a row whose price was removed, or whose unit no longer suits
        // it, ends at 0 instead of keeping an old amount.
        s.BIRIMFIYAT = 0;
        s.TUTAR = 0;
        const MalzemeFiyati *f = fiyatlar.malzeme(s.ACIKLAMA);
        if (!f)
            continue;
        // The unit is checked again because names unknown to the reader may carry any unit.
        const std::vector<FiyatBirimi> uygun = uygunBirimler(s.birim);
        if (std::find(uygun.begin(), uygun.end(), f->birim) == uygun.end())
            continue;
        s.BIRIMFIYAT = f->fiyat;
        // kiloYuzde is the weight in hundredths of a kg and negative when there is none. The
        // product is formed in 128 bits, then divided by 100 with halves away from zero: 1250 x
        // 4000 / 100 gives 50000 kuruş.
        if (f->birim == FiyatBirimi::Kg)
            s.TUTAR = s.kiloYuzde < 0 ? 0 : bolYuvarla(__int128(s.kiloYuzde) * f->fiyat, 100);
        else
            s.TUTAR = s.miktar * f->fiyat;
    }
}

} // namespace vc::reports::offer
