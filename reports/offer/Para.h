// Money and the other exact decimals of the offer: amounts in kuruş (hundredths of the
// currency unit), rates in hundredths of a percent, areas in thousandths of a square metre.
// No binary floating point touches an amount: texts are read digit by digit, products are
// divided with one rounding rule, halves away from zero.
#pragma once

#include <QChar>
#include <QString>
#include <cstdint>

namespace vc::reports::offer {

using Kurus = std::int64_t;

// The largest amount a NUMERIC(15,2) column holds, in kuruş.
inline constexpr Kurus EnBuyukTutar = 999'999'999'999'999;

// pay / payda rounded to the nearest integer, halves away from zero. payda > 0.
std::int64_t bolYuvarla(__int128 pay, std::int64_t payda);

// The separators numbers are shown with: the user's decimal separator and a thousands
// separator that differs from it.
struct SayiBicimi {
    QChar ondalik = u',';
    QChar binlik = u'.';
    // From the user's locale; a thousands separator equal to the decimal one (or none) becomes
    // the other of '.' and ','.
    static SayiBicimi yerel();
    static SayiBicimi ile(QChar ondalik); // the thousands separator taken as the other one
};

// Why a typed number was refused.
enum class OkumaSonucu { Tamam, Bos, Eksi, Gecersiz, FazlaBasamak, CokBuyuk };

// Reads a non-negative decimal typed by a user into whole units of 10^-basamak: "1.234,5"
// with ',' as the decimal separator gives 123450 for basamak 2. Thousands separators are
// accepted only between groups of three digits; a sign, letters or more decimals than
// `basamak` are refused. `sonuc` says why; the value is 0 unless it is Tamam.
std::int64_t ondalikOku(const QString &metin, int basamak, QChar ondalik, OkumaSonucu &sonuc,
                        std::int64_t enBuyuk = EnBuyukTutar);

// "12.345,67" for 1234567 kuruş; a minus sign in front of a negative amount.
QString paraYazisi(Kurus kurus, const SayiBicimi &b);
// "12.345,67 TL": the amount and the currency.
QString tutarYazisi(Kurus kurus, const SayiBicimi &b, const QString &paraBirimi);
// The text an editor shows for a stored amount, as the user types it back: "1234,5" keeps
// both decimals ("1234,50"), no thousands separator.
QString duzenlemeYazisi(std::int64_t deger, int basamak, QChar ondalik);
// A rate in hundredths of a percent without trailing zeros: 2000 -> "20", 1250 -> "12,5".
QString oranYazisi(int yuzdeYuzde, QChar ondalik);
// An area in thousandths of a square metre with three decimals: 14563 -> "14,563".
QString alanYazisi(std::int64_t miliM2, QChar ondalik);

} // namespace vc::reports::offer
