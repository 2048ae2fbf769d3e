// The cut list for the workshop ("Kesim Listesi"): one block per bar with its diagram (pieces
// to scale with their lengths, the remnant hatched), the totals of every profile (bars, metres,
// waste) with the bar count beside the material list's count and the lower bound, and the
// pieces no bar can hold ("Tek Parça Çıkmaz") listed apart.
//
// Pure: the plans of a balcony in, the data sets "T_KesimBoy", "T_KesimProfil",
// "T_KesimSigmayan" and the report variables out.
#pragma once

#include "production/cut/KesimPlani.h"
#include "reports/engine/MemTable.h"
#include "reports/engine/Template.h"

#include <QDate>
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QSize>
#include <QString>
#include <vector>

namespace vc::production {

// File name of the cut list's template, read from the working directory.
inline constexpr const char *KesimListesiDosyasi = "KesimListesi.fr3";

struct KesimListesiGirdisi {
    std::vector<ProfilPlani> planlar; // one per bar item of the material list
    KesimAyarlari ayar;               // the settings the plans were made with
    QHash<int, int> cepheSirasi;      // CEPHE.ID -> the facade's position in the balcony
    QString Unvan;                    // UNVAN of the customer
    QString Aciklama;                 // ACIKLAMA of the balcony
    QString Renk;                     // the balcony's profile colour or finish
    QDate Tarih;                      // date printed on the list
    QChar OndalikAyirac = u',';       // the user's decimal separator
};

// What a profile's bars add up to. A bar's length is either a piece, a remnant kept in stock,
// or waste (trim, saw cuts and remnants too short to keep).
struct ProfilToplami {
    int yeniBoy = 0;       // new bars
    int stokBoy = 0;       // stock remnants cut
    long long boyMm = 0;   // length of every bar cut, new and stock
    long long parcaMm = 0; // pieces cut from them
    long long stokaMm = 0; // remnants going into stock
    long long fireMm = 0;  // the rest
    double fireYuzde = 0;  // fireMm of boyMm in percent; 0 without bars
};
ProfilToplami profilToplami(const ProfilPlani &plan);

// The prepared cut list.
struct KesimListesiVerisi {
    // One row per bar, profiles in plan order, bars in plan order: PROFIL, SIRA (bar number in
    // the profile), BOYSAYISI, KAYNAK ("Yeni boy" or "Stok artığı no N"), UZUNLUK, PARCASAYISI,
    // PARCALAR (the pieces in cutting order, "1200 (C2 K3)"), ARTIK, ARTIKDURUM ("stoğa" /
    // "fire"), RESIM (the bar diagram as PNG).
    reports::MemTable T_KesimBoy;
    // One row per profile: SIRA, PROFIL, BOYUZUNLUGU, YENIBOY, STOKBOY, LISTEBOYU, ALTSINIR,
    // PARCAM and BOYM (metres as printed), FIRE (percent as printed), SIGMAYAN.
    reports::MemTable T_KesimProfil;
    // One row per piece no bar holds: SIRA, PROFIL, UZUNLUK, CEPHE (position) and KANAT (""
    // for none), KULLANILIR (the usable length of a new bar).
    reports::MemTable T_KesimSigmayan;
    // "Unvani", "Aciklama", "Renk", "Tarih", "Testere", "Kirpma", "EnKisaArtik",
    // "ToplamYeniBoy", "ToplamListeBoyu", as they print.
    QList<QPair<QString, QString>> Degiskenler;

    KesimListesiVerisi();
};

KesimListesiVerisi kesimListesiHazirla(const KesimListesiGirdisi &girdi);

// "1200 (C2 K3)": the length, then the facade's position (its ID when the position is not
// known) and the panel; only the length for a piece of no facade.
QString parcaEtiketi(const Parca &parca, const QHash<int, int> &cepheSirasi);

// Colours of the bar diagram.
namespace boycizimi {
inline const QColor Kirpma{150, 150, 150}; // the trim at the start
inline const QColor Testere{0, 0, 0};      // a saw cut
inline const QColor Parca1{189, 215, 238}; // pieces, alternately
inline const QColor Parca2{255, 230, 153};
inline const QColor Stoga{0, 128, 0}; // hatch of a remnant kept
inline const QColor Fire{200, 0, 0};  // hatch of a remnant thrown away
} // namespace boycizimi

// The bar diagram in `boyut` pixels: the bar's length across the width, from the left the
// trim, each piece (its length written in it where it fits) followed by its saw cut, then the
// remnant hatched (green when it goes into stock, red when it is waste). A cut is at least one
// pixel wide.
QImage boyCizimi(const KesimBoyu &boy, const ProfilPlani &plan, QSize boyut);

// The prepared list as JSON: {"T_KesimBoy": [...], "T_KesimProfil": [...],
// "T_KesimSigmayan": [...], "variables": {...}}, the diagrams left out.
QJsonObject kesimListesiJson(const KesimListesiVerisi &veri);

// The layout used when "KesimListesi.fr3" does not exist.
reports::ReportTemplate kesimListesiVarsayilan();

} // namespace vc::production
