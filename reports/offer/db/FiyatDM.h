// The price list over the data module: FIYAT (material and glass prices) and FIYATAYAR (the
// offer's settings, one row). Amounts are read as whole kuruş by the database itself, so no
// binary fraction ever stands between the stored NUMERIC and the sums.
#pragma once

#include "reports/offer/FiyatListesi.h"

namespace vc::store {
class TDM;
}

namespace vc::reports::offer {

// The stored price list; the settings' defaults (VAT 20 %, TL, 15 days, priced items) when
// FIYATAYAR has no row. Throws vc::Error.
FiyatListesi fiyatListesiOku(store::TDM &dm);

// Replaces the stored price list with `liste` and commits (the transaction kept open). What
// was pending before is committed first, so a failure rolls back only the price list, which
// stays as it was. Throws vc::Error.
void fiyatListesiYaz(store::TDM &dm, const FiyatListesi &liste);

} // namespace vc::reports::offer
