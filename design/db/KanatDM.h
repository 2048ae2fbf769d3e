// The panel editor's work on the data module: storing one panel's lists with the recalculation
// of its system, and the panel's vent hole.
#pragma once

#include "core/Error.h"
#include "design/Kanat.h"

#include <QChar>
#include <QString>
#include <optional>

namespace vc::store {
class TDM;
} // namespace vc::store

namespace vc::design {

// The series of facade `cepheId` of the open balcony (the SERI row whose ID is the facade's
// BALKONSISTEMI), read without moving T_Cephe or T_Seri. Nothing when the facade or its series
// does not exist.
std::optional<SeriRow> kanatSerisi(store::TDM &dm, int cepheId);

struct KanatKaydi {
    KanatListeleri listeler; // what was stored
    // The recalculation failed with this message ("HATA: 0 - ..."); the panel is stored and
    // committed all the same, the facade stays marked for recalculation.
    std::optional<Error> hesapHatasi;
};

// Saves the panel: prepares the facade's new lists (kanatListeleriniHazirla, with the facade's
// series), stores them with the facade marked for recalculation, recalculates the facade's
// system (BalkonHesaplaDM, not from scratch) and commits. T_Cephe is left where the calculation
// leaves it. Throws when the facade is not one of the open balcony's or the row cannot be
// stored (nothing is written then).
KanatKaydi kanatKaydet(store::TDM &dm, const KanatGirdisi &g, QChar decimalSeparator);

// Gives panel `kanat` of facade `cepheId` a hole centred on the panel with diameter `cap` and
// centre `ustMesafe` below the top, replacing the hole the panel had (a panel keeps one hole).
// Commits. Throws when the facade is not found or a value is refused; the old hole stays then.
void menfezAc(store::TDM &dm, int cepheId, int kanat, const QString &cap, const QString &ustMesafe);

// Removes the hole of panel `kanat` of facade `cepheId` and commits; false when the panel has
// none (nothing changes).
bool menfezSil(store::TDM &dm, int cepheId, int kanat);

} // namespace vc::design
