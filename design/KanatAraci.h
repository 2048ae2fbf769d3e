// The drawing tools of the design page: what a click with the chosen tool writes into the
// clicked panel's position of the facade's code strings.
//
// The tool is the Tag of the last tool button pressed (0 before any): 0 to 9 put that kind
// code into SABIT (0 gives the panel back to its group's kind), 11 to 13 toggle the handle
// code 1 to 3 in KULP.
#pragma once

#include "design/Rows.h"

#include <QString>

namespace vc::design {

struct AracYazimi {
    QString kolon; // SABIT or KULP
    QString deger; // the column's new text
};

// What a click with tool `sabitX` on panel `kanat` (from 1) of facade `c` writes.
AracYazimi KanatAraciUygula(int sabitX, const CepheRow &c, int kanat);

} // namespace vc::design
