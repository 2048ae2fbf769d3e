// The balcony calculation and the seal counting run on the data module: rows are read from
// T_Cephe, T_Seri and T_Kapak into the calculation's structs (design/db/CepheDM), and the
// results are posted back facade by facade. The main window and verdalcam-cli both go through
// these functions, so a headless run computes exactly what the window computes.
#pragma once

#include "design/BalkonHesap.h"
#include "design/Fitil.h"
#include "design/db/CepheDM.h"

#include <QString>

namespace vc::store {
class TDM;
} // namespace vc::store

namespace vc::design {

// The series the open balcony was made with (T_Balkon.BALKONID), made current in T_Seri.
// Throws "Seri bulunamadı" with the balcony's name when the series no longer exists: the
// balcony must not be calculated with another series' values. A balcony without a series
// keeps the current one.
SeriRow acikBalkonSerisi(store::TDM &dm);

// Calculates system `sistemNo` of the open balcony (T_Cephe), with the balcony's series and its
// covers (T_Kapak), and posts each recomputed facade on its own. On failure throws the message
// to show ("HATA: 0 - " and what went wrong): facades stored before the failure keep their new
// lists, except when the system is refused as a whole (a glass or base of 0 mm or less, a
// panel count no facade can hold), which stores nothing of it. Ends with T_Cephe on its last
// row. Does not commit.
void BalkonHesaplaDM(store::TDM &dm, const QString &sistemNo, bool Sifirla, QChar decimalSeparator);

// Counts the seal and profile pieces of system `sistemNo`. Positions T_Seri on the series of
// the system's first facade and leaves T_Cephe on the system's last facade. A failure is in
// the result (what was counted before it stays).
FitilResult GetFitilBilgileriDM(store::TDM &dm, const QString &sistemNo);

} // namespace vc::design
