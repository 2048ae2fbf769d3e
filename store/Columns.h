// Names of the tables and columns that more than one module reads or writes. Code names a
// column through these constants, so a misspelt column is a compile error and not an empty
// value at run time. The tables themselves are created by store/schema/base.sql and the upgrade
// statements of store/Schema.cpp.
#pragma once

#include <QLatin1String>

namespace vc::store::col {

#define VC_COLUMN(name)                                                                            \
    inline constexpr QLatin1String name {                                                          \
#name                                                                                      \
    }

// Customer cards.
namespace cari {
inline constexpr QLatin1String TABLO{"CARI"};
VC_COLUMN(ID);
VC_COLUMN(UNVAN);
VC_COLUMN(YETKILI);
VC_COLUMN(TELEFON);
VC_COLUMN(GSM);
VC_COLUMN(FAKS);
VC_COLUMN(ADRES);
} // namespace cari

// Balcony projects of a card.
namespace balkon {
inline constexpr QLatin1String TABLO{"BALKON"};
VC_COLUMN(ID);
VC_COLUMN(CARIID);
VC_COLUMN(ACIKLAMA);
VC_COLUMN(DURUM);
VC_COLUMN(TEKLIFTARIHI);
VC_COLUMN(MONTAJTARIHI);
VC_COLUMN(BALKONID);
} // namespace balkon

// Facades of a balcony.
namespace cephe {
inline constexpr QLatin1String TABLO{"CEPHE"};
VC_COLUMN(ID);
VC_COLUMN(BALKONID);
VC_COLUMN(SIRANO);
VC_COLUMN(UZUNLUK);
VC_COLUMN(YUKSEKLIK);
VC_COLUMN(SOLKANATSAYISI);
VC_COLUMN(SAGKANATSAYISI);
VC_COLUMN(ACISI);
VC_COLUMN(BALKONSISTEMI);
VC_COLUMN(CAMRENGI);
VC_COLUMN(CAMCINSI);
VC_COLUMN(SISTEM);
VC_COLUMN(AKSESUAR);
VC_COLUMN(TEKERLEK);
VC_COLUMN(CAMUZUNLUK);
VC_COLUMN(BAZAUZUNLUK);
VC_COLUMN(KOL);
VC_COLUMN(SABIT);
VC_COLUMN(KOLBOSLUK);
VC_COLUMN(KANATDEGISTIR);
VC_COLUMN(CAMTOPLAM);
VC_COLUMN(SABITCAM);
VC_COLUMN(KULP);
VC_COLUMN(RAL);
VC_COLUMN(SISTEMNO);
} // namespace cephe

// Vent holes of a facade's panels (no key column: rows are addressed by RDB$DB_KEY).
namespace menfez {
inline constexpr QLatin1String TABLO{"MENFEZ"};
VC_COLUMN(CEPHEID);
VC_COLUMN(KANATID);
VC_COLUMN(CAP);
VC_COLUMN(USTMESAFE);
VC_COLUMN(SOLMESAFE);
VC_COLUMN(MERKEZUZAKLIK);
VC_COLUMN(YON);
} // namespace menfez

// Profile series.
namespace seri {
inline constexpr QLatin1String TABLO{"SERI"};
VC_COLUMN(ID);
VC_COLUMN(ACIKLAMA);
VC_COLUMN(CAMBOSLUK);
VC_COLUMN(YANKASAPAYI);
VC_COLUMN(BALKON);
VC_COLUMN(KOLBOSLUK);
VC_COLUMN(FITILPAYI);
VC_COLUMN(KASAPAYI);
VC_COLUMN(UYANKASAPAYI);
VC_COLUMN(ORTADANACILIR);
VC_COLUMN(KOLBOSLUKTEK);
VC_COLUMN(BASLIK);
VC_COLUMN(CAMTIPI);
VC_COLUMN(KOLBOSLUK2);
VC_COLUMN(DEGISTI);
VC_COLUMN(SIRANO);
VC_COLUMN(KOLTUMDENDUS);
VC_COLUMN(HOROZKULP);
VC_COLUMN(MARTIKULP);
VC_COLUMN(SIKSIKKULP);
VC_COLUMN(HOROZKULPKENAR);
VC_COLUMN(MARTIKULPKENAR);
VC_COLUMN(SIKSIKKULPKENAR);
VC_COLUMN(FITILHESAPTIPI);
VC_COLUMN(CAMDANDUS);
} // namespace seri

// Corner covers of a series.
namespace kapak {
inline constexpr QLatin1String TABLO{"KAPAK"};
VC_COLUMN(ID);
VC_COLUMN(SERIID);
VC_COLUMN(KAPAKTIPI);
VC_COLUMN(SOLKAPAKETKALINLIGI);
VC_COLUMN(SAGKAPAKETKALINLIGI);
VC_COLUMN(SOLKAPAKICOLCU);
VC_COLUMN(SAGKAPAKICOLCU);
VC_COLUMN(BASLANGICACI);
VC_COLUMN(BITISACI);
VC_COLUMN(SOLKAPAKKISAAD);
VC_COLUMN(SAGKAPAKKISAAD);
} // namespace kapak

// The one settings row.
namespace ayar {
inline constexpr QLatin1String TABLO{"AYAR"};
VC_COLUMN(TESLIMGUNSURE);
VC_COLUMN(KANATUZUNLUK);
VC_COLUMN(SISTEM);
VC_COLUMN(CAMRENGI);
VC_COLUMN(AKSESUAR);
VC_COLUMN(TEKERLEK);
VC_COLUMN(CAMCINSI);
VC_COLUMN(CAM);
VC_COLUMN(CONTALI);
} // namespace ayar

// The offer's price list: one row per priced material (TUR 'MALZEME') or glass type and colour
// (TUR 'CAM'); amounts NUMERIC(15,2).
namespace fiyat {
inline constexpr QLatin1String TABLO{"FIYAT"};
VC_COLUMN(TUR);
VC_COLUMN(ACIKLAMA);
VC_COLUMN(CAMRENGI);
VC_COLUMN(BIRIM);
VC_COLUMN(FIYAT);
} // namespace fiyat

// The offer's settings: one row.
namespace fiyatayar {
inline constexpr QLatin1String TABLO{"FIYATAYAR"};
VC_COLUMN(ISKONTO);
VC_COLUMN(KDV);
VC_COLUMN(PARABIRIMI);
VC_COLUMN(GECERLILIK);
VC_COLUMN(FIYATLIKALEM);
VC_COLUMN(ISCILIK);
VC_COLUMN(FIRMABASLIK);
} // namespace fiyatayar
// Bar cutting settings: saw blade width, trim per bar and the shortest remnant worth keeping
// (mm); at most one row.
namespace kesimayar {
inline constexpr QLatin1String TABLO{"KESIMAYAR"};
VC_COLUMN(TESTERE);
VC_COLUMN(KIRPMA);
VC_COLUMN(ENKISAARTIK);
} // namespace kesimayar

// Remnant stock: bar pieces left over from cutting, kept for later plans.
namespace artik {
inline constexpr QLatin1String TABLO{"ARTIK"};
VC_COLUMN(ID);
VC_COLUMN(PROFIL);
VC_COLUMN(UZUNLUK);
VC_COLUMN(RENK);
VC_COLUMN(TARIH);
VC_COLUMN(BALKONID);
} // namespace artik

#undef VC_COLUMN

} // namespace vc::store::col
