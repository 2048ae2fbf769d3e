// The price list of the offer: a price for each item of the material list (per bar, per kg,
// per piece or per set), glass per m² by glass type and colour, labour per m² of system, and
// the offer's settings (discount, VAT, currency, validity, the office heading). Pure: the
// adapter in db/ stores it in FIYAT and FIYATAYAR.
//
// Every amount is in kuruş and every rate in hundredths of a percent; texts typed in the
// price editor are read with Para.h and refused with a Turkish message naming the entry.
#pragma once

#include "reports/cost/Maliyet.h"
#include "reports/offer/Para.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vc::reports::offer {

// What a material price is per. Stored as the text of birimKodu().
enum class FiyatBirimi { Boy, Kg, Adet, Takim };

QString birimKodu(FiyatBirimi b);                        // "BOY", "KG", "ADET", "TAKIM"
std::optional<FiyatBirimi> birimOku(const QString &kod); // nullopt for anything else

struct MalzemeFiyati {
    QString aciklama; // ACIKLAMA of the material list row, exactly
    FiyatBirimi birim = FiyatBirimi::Boy;
    Kurus fiyat = 0;
};

// A glass price per m². An empty colour prices every colour of the type that has no price of
// its own.
struct CamFiyati {
    QString camCinsi;
    QString camRengi;
    Kurus fiyat = 0;
};

struct TeklifAyarlari {
    int iskonto = 0; // hundredths of a percent: 500 is 5 %
    int kdv = 2000;  // 20 %
    QString paraBirimi = QStringLiteral("TL");
    int gecerlilikGun = 15;      // days the offer is valid from its date
    bool fiyatliKalemler = true; // the offer lists the priced items; false: per-m² summary
    Kurus iscilik = 0;           // labour per m² of system
    QString firmaBaslik;         // the office heading, one line per line
};

struct FiyatListesi {
    std::vector<MalzemeFiyati> malzemeler;
    std::vector<CamFiyati> camlar;
    TeklifAyarlari ayar;

    const MalzemeFiyati *malzeme(const QString &aciklama) const;
    // The price of the type and colour; without one, the type's price for every colour.
    const CamFiyati *cam(const QString &camCinsi, const QString &camRengi) const;
};

// An item the material list can print, with the units its price may be given in (the first
// is the natural one).
struct FiyatlanabilirMalzeme {
    QString aciklama;
    std::vector<FiyatBirimi> birimler;
};
// Every name the sliding and folding lists can print (with and without insulated glass, the
// sliding box under each of its sizes), in list order, each once.
std::vector<FiyatlanabilirMalzeme> fiyatlanabilirMalzemeler();
// The units a price of a row counted in `birim` may be given in: bars by the bar or by the kg,
// pieces by the piece, sets by the set.
std::vector<FiyatBirimi> uygunBirimler(cost::Birim birim);

// --- the price editor's texts ---------------------------------------------------------------

struct MalzemeFiyatMetni {
    QString aciklama, birim, fiyat; // an empty price: no price for the item
};
struct CamFiyatMetni {
    QString camCinsi, camRengi, fiyat;
};
struct FiyatMetinleri {
    std::vector<MalzemeFiyatMetni> malzemeler;
    std::vector<CamFiyatMetni> camlar;
    QString iscilik, iskonto, kdv, paraBirimi, gecerlilikGun, firmaBaslik;
    bool fiyatliKalemler = true;
};

// Reads the editor's texts with `ondalik` as the decimal separator. Negative, non-numeric or
// too precise prices and rates, a rate above 100, a validity that is not a whole number of
// days, a unit that does not suit the item, a glass row without type or given twice: throws
// vc::Error naming the entry, and nothing is read. Rows without a price are left out.
FiyatListesi fiyatMetinleriniOku(const FiyatMetinleri &metin, QChar ondalik);
// The texts the editor shows for a price list.
FiyatMetinleri fiyatMetinleri(const FiyatListesi &liste, QChar ondalik);

// --- pricing --------------------------------------------------------------------------------

// Fills BIRIMFIYAT and TUTAR (kuruş) of every row that has a price in a unit that suits it:
// bars and the pull arm by the bar (amount = bars x price) or by the kg (amount = the printed
// weight x price, halves away from zero to the kuruş); pieces and sets by the piece or set.
// A row without a price, or priced per kg without a weight, keeps an amount of 0.
void malzemeleriFiyatla(cost::MalzemeListesi &liste, const FiyatListesi &fiyatlar);

} // namespace vc::reports::offer
