// The balcony calculation and the seal counting run on the data module: rows are read from
// T_Cephe, T_Seri and T_Kapak into the calculation's structs, and the results are posted back
// facade by facade. The main window and verdalcam-cli both go through these functions, so a
// headless run computes exactly what the window computes.
#pragma once

#include "design/BalkonHesap.h"
#include "design/Fitil.h"

#include <QString>
#include <vector>

namespace vc::store {
class TDM;
class Table;
} // namespace vc::store

namespace vc::design {

// Every row of a table in its order, read without moving the cursor.
std::vector<CepheRow> cepheleriOku(store::Table &T_Cephe);
std::vector<KapakRow> kapaklariOku(store::Table &T_Kapak);
SeriRow seriOku(const store::Table &T_Seri);

// Calculates system `sistemNo` of the open balcony (T_Cephe), with the current series (T_Seri)
// and its covers (T_Kapak), and posts each recomputed facade on its own. Returns "" on success;
// otherwise the message to show ("HATA: 0 - " and the error's text): facades stored before the
// failure keep their new lists. Ends with T_Cephe on its last row. Does not commit.
QString BalkonHesaplaDM(store::TDM &dm, const QString &sistemNo, bool Sifirla,
                        QChar decimalSeparator);

// Counts the seal and profile pieces of system `sistemNo`. Positions T_Seri on the series of
// the system's first facade and leaves T_Cephe on the system's last facade.
FitilResult GetFitilBilgileriDM(store::TDM &dm, const QString &sistemNo);

} // namespace vc::design
