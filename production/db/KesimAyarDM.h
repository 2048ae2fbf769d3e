// The cut settings over the data module: saw blade width, trim per bar and the shortest
// remnant worth keeping, stored in KESIMAYAR (one row; no row or an empty value gives the
// default). Values are whole millimetres from 0 to EnBuyukKesimAyari; anything else is refused
// with a Turkish message before anything is written.
#pragma once

#include "production/cut/KesimPlani.h"

#include <QString>

namespace vc::store {
class TDM;
}

namespace vc::production {

// The largest value a setting may take (mm): longer than any stock bar.
inline constexpr int EnBuyukKesimAyari = 20000;

// The three settings typed as text (blanks around them allowed). Throws vc::Error naming the
// setting when one is empty, not a whole number, negative or larger than EnBuyukKesimAyari.
KesimAyarlari kesimAyarlariCoz(const QString &testere, const QString &kirpma,
                               const QString &enKisaArtik);

// Throws vc::Error as kesimAyarlariCoz does when a value is out of range.
void kesimAyarlariDenetle(const KesimAyarlari &ayar);

// The stored settings; the defaults (4, 10, 500) where nothing is stored.
KesimAyarlari kesimAyarlariOku(store::TDM &dm);

// Checks, then stores and commits the settings. A refused value throws and stores nothing.
void kesimAyarlariYaz(store::TDM &dm, const KesimAyarlari &ayar);

} // namespace vc::production
