// The offer sheet ("Teklif") of one balcony for the buyer: the customer card, the elevation of
// every system, system and glass areas, the priced items (or one line priced per m² of
// system), the discount, VAT and the totals in the user's number format, the validity date and
// the office heading. Pure: the adapter in db/ reads the balcony, draws the systems and prices
// the material list; this part does the arithmetic and fills the report's data sets.
//
// Money rule: every amount is in kuruş. A line's amount is its quantity times its unit price,
// rounded half away from zero to the kuruş (areas are first rounded the same way to 0,001 m²,
// as they print); the subtotal is the sum of the lines; the discount is the subtotal times the
// discount rate, rounded half away from zero; VAT is the discounted subtotal times the VAT
// rate, rounded the same way; the total is the discounted subtotal plus VAT. The per-m² summary
// prints one line instead of the priced lines: its m² price is their sum over the system area,
// rounded to the kuruş, and the line is priced like any other (area x m² price).
#pragma once

#include "reports/cost/Maliyet.h"
#include "reports/offer/FiyatListesi.h"

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QString>
#include <memory>
#include <vector>

namespace vc::reports {
class MemTable;
}

namespace vc::reports::offer {

inline constexpr const char *TeklifSablonDosyasi = "Teklif.fr3";

// One facade row as the offer reads it.
struct TeklifCephesi {
    int ID = 0;
    QString sistemNo;
    int UZUNLUK = 0, YUKSEKLIK = 0;
    int kanatSayisi = 0; // SOLKANATSAYISI + SAGKANATSAYISI
    QString CAMCINSI, CAMRENGI;
    QString CAMUZUNLUK; // the calculated glass widths, one line per panel
    int camBosluk = 0;  // CAMBOSLUK of the facade's series
};

struct MusteriKarti {
    QString unvan, yetkili, telefon, gsm, adres;
    QString balkon; // ACIKLAMA of the balcony
};

struct SistemResmi {
    QString sistemNo;
    QImage resim; // the elevation drawing of the system
};

struct TeklifGirdisi {
    MusteriKarti musteri;
    QString seriAdi;
    std::vector<TeklifCephesi> cepheler; // every facade of the balcony, table order
    std::vector<SistemResmi> sistemler;  // every system, in tab order
    cost::MalzemeListesi malzemeler;     // the material list, priced
    FiyatListesi fiyatlar;
    QDate teklifTarihi;
    SayiBicimi bicim;
};

struct TeklifKalemi {
    int SIRANO = 0;
    QString ACIKLAMA;
    QString MIKTAR; // "3 BOY", "27,00 KG", "12 ADET", "8,640 m²"
    Kurus birimFiyat = 0;
    Kurus tutar = 0;
};

struct TeklifSistemi {
    QString sistemNo;
    std::int64_t sistemMiliM2 = 0, camMiliM2 = 0; // thousandths of a m²
    QImage resim;
};

struct CamGrubu {
    QString camCinsi, camRengi;
    std::int64_t miliM2 = 0;
};

struct TeklifVerisi {
    MusteriKarti musteri;
    QString seriAdi, firmaBaslik, paraBirimi;
    SayiBicimi bicim;
    std::vector<TeklifKalemi> kalemler;
    std::vector<TeklifSistemi> sistemler;
    std::vector<CamGrubu> camGruplari; // glass area by type and colour, first-seen order
    std::int64_t sistemMiliM2 = 0, camMiliM2 = 0;
    int iskontoOrani = 0, kdvOrani = 0; // hundredths of a percent
    Kurus araToplam = 0, iskonto = 0, iskontolu = 0, kdv = 0, genelToplam = 0;
    QDate teklifTarihi, gecerlilikTarihi;
    int gecerlilikGun = 0;
};

// Areas of a facade in mm²: the facade (length x height, when it has panels) and its glass
// (each calculated glass width x (height - the series' glass allowance), full widths as the
// order sheet sums them). A glass width that is not a whole number throws vc::Error naming
// the facade.
std::int64_t cepheAlani(const TeklifCephesi &c);
std::int64_t camAlani(const TeklifCephesi &c);
// mm² to thousandths of a m², halves away from zero.
std::int64_t miliM2(std::int64_t mm2);

// The totals by the money rule above.
struct Toplamlar {
    Kurus araToplam = 0, iskonto = 0, iskontolu = 0, kdv = 0, genelToplam = 0;
};
Toplamlar toplamlar(const std::vector<Kurus> &satirlar, int iskontoOrani, int kdvOrani);

TeklifVerisi teklifHazirla(const TeklifGirdisi &girdi);

// --- the report's data sets ------------------------------------------------------------------
// "T_Teklif": the lines (SIRANO, ACIKLAMA, MIKTAR, BIRIMFIYAT, TUTAR as printed, TUTARKURUS).
// "T_TeklifSistem": one row per system (SISTEMNO, SISTEMM2, CAMM2, RESIM as PNG).
// "T_TeklifOzet": one row with the customer card, the heading, dates and totals as printed.
struct TeklifTablolari {
    TeklifTablolari();
    ~TeklifTablolari();
    std::unique_ptr<MemTable> T_Teklif, T_TeklifSistem, T_TeklifOzet;
};
void tablolariDoldur(const TeklifVerisi &veri, TeklifTablolari &t);

// The data sets as `verdalcam-cli render --data` reads them (pictures as {"base64": PNG}).
QByteArray teklifJson(TeklifTablolari &t);

} // namespace vc::reports::offer
