// The balcony calculation of one system: glass width and base-profile length of every panel.
//
// Pure: the adapter reads the facade rows of the open balcony, the balcony's series and its
// covers into the structs below, calls BalkonHesapla and then, for each entry of the result in
// order, posts what it says (the computed lists when `computed`, which replace the emptied
// CAMUZUNLUK in the same write; the emptied CAMUZUNLUK alone when only `cleared`). On a failure the
// result stops at the facade that failed: the facades before it have their new lists, the failing
// one is only cleared, the rest are not touched, and the window shows message() and skips the
// drawing.
#pragma once

#include "core/Error.h"
#include "design/Rows.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vc::design {

struct BalkonHesapInput {
    // Every facade row of the open balcony in key order. Rows of other systems are skipped;
    // the last row decides which facade stands at the end of the balcony.
    std::vector<CepheRow> cepheler;
    // Number of the current system (the entry of the system list at the selected tab).
    QString sistemNo;
    SeriRow seri;
    // Covers of the series in key order.
    std::vector<KapakRow> kapaklar;
    // true: recompute every facade of the system; false: only facades whose CAMUZUNLUK or
    // BAZAUZUNLUK is empty.
    bool Sifirla = false;
    // Decimal separator of the user's locale, for hand-set widths typed with a fraction.
    QChar decimalSeparator = u'.';
};

struct CepheSonucu {
    int index = -1; // position of the facade in BalkonHesapInput::cepheler
    int ID = 0;
    bool cleared = false;  // CAMUZUNLUK set empty and posted before the calculation
    bool computed = false; // the three values below are to be stored and posted
    QString CAMUZUNLUK;
    QString BAZAUZUNLUK;
    int CAMTOPLAM = 0;
};

struct BalkonHesapResult {
    // The system's facades in key order, up to and including a failing one. Facades that
    // keep their stored lists are listed with neither flag set.
    // Empty when the system is refused as a whole (a panel count no facade can hold, a glass
    // or base of 0 mm or less): nothing of it is to be stored.
    std::vector<CepheSonucu> cepheler;
    // Set when a facade could not be computed.
    std::optional<Error> hata;

    bool ok() const { return !hata.has_value(); }
    // The text the window shows on failure ("HATA: 0 - " and what went wrong).
    QString message() const;
};

BalkonHesapResult BalkonHesapla(const BalkonHesapInput &input);

// The calculation's one error message: "HATA: 0 - " and what went wrong. Every failure of a
// calculation run (the calculation itself, reading or posting its rows, the drawing that ends
// it) reaches the user in this form.
Error HesapHatasi(const QString &metin, const QString &detay = {});
Error HesapHatasi(const Error &e);

// Cover thickness t at a joint of angle a. Only 75..285 degrees are adjusted: against the
// nearest standard angle a0 (90, 135, 180, 225, 270) the result is t + |a - a0 - 1| / 5, or t
// when a = a0. Other angles, negative ones included, give t.
double KapakAciPayi(int a, double t);

// Whether the left-moving and right-moving panels of a facade meet in the middle. The SABIT
// string is padded with '1' up to the left panel count, then with '2' up to the panel count n;
// '0' and '1' count as left-moving, '2' as right-moving (every character of the string).
bool OrtadanAcilirMi(const QString &sabit, int solKanatSayisi, int kanatSayisi);

// Hand-set width of panel p: its SABITCAM line read as a number (locale decimal separator)
// when that number is at least 1; `share` otherwise (no line, empty, not a number, 0 or less).
double SabitCamDegeri(const QStringList &sabitCam, int p, double share, QChar decimalSeparator);

// Cut angle of the base profile at a corner of `aci` degrees: half the difference to the
// nearest standard corner angle (+-90, +-135, +-180, +-225, +-270), 0 outside 75..285 in
// magnitude or at a standard angle.
double KesimAcisi(int aci);

} // namespace vc::design
