// Input of the elevation drawing read from the data module: the facade rows of the current
// system (T_Cephe), the series of each facade and its vent holes.
#pragma once

#include "drawing/CepheCizim.h"
#include "drawing/RAL.h"

namespace vc::store {
class TDM;
class Table;
} // namespace vc::store

namespace vc::drawing {

// The facades of system `sistemNo` of the open balcony in key order, with the series values
// the drawing reads (SERI row of each facade's BALKONSISTEMI), the KANATID of every vent hole,
// and whether a facade is the first or last row of the balcony. Reads without moving T_Cephe.
CizimGirdisi cizimGirdisiOku(store::TDM &dm, const QString &sistemNo, const QColor &camRengi,
                             const QColor &profilRengi, CizimHedefi hedef);

// The colours of the current facade row: glass by its name, profile by its RAL code or, without
// one, by its finish.
CizimRenkleri cizimRenkleriOku(store::Table &T_Cephe);

} // namespace vc::drawing
