// Panel type positions of one system.
//
// The panels of a system are numbered 1, 2, 3 ... across its facades in key order (the first
// panel of a facade follows the last panel of the facade before it). Position 0 and every
// position after the last panel read 0. The arrays are sized to the system's panel count.
#pragma once

#include "design/Rows.h"

#include <optional>
#include <vector>

namespace vc::design {

// Integers by panel position; reads outside 1..size() give 0, writes there are ignored.
class KanatPozisyonlari {
public:
    explicit KanatPozisyonlari(int panelCount = 0);
    int at(int pos) const;
    void set(int pos, int value);
    int size() const { return count_; }

private:
    int count_ = 0;
    std::vector<int> values_; // index = position, 0 unused
};

// Largest panel count of one side of a facade that the calculations accept. The lists of a
// facade cannot hold more panels; beyond it a typing error would only exhaust memory.
constexpr int kEnFazlaKanat = 10000;

// Error text when a facade's SOLKANATSAYISI or SAGKANATSAYISI is negative or beyond
// kEnFazlaKanat; nothing when every count can be computed.
std::optional<QString> kanatSayisiHatasi(const std::vector<const CepheRow *> &facades);

// Group type of every panel: 1 for a panel of a left group, 2 for a right group, overridden
// by 3 where the facade's SABIT code is '3' and by 4 where it is '4'.
// `facades` are the system's facades in key order.
KanatPozisyonlari grupTipleri(const std::vector<const CepheRow *> &facades);

// Arm type of every panel (folding series only): group type 1 gives 1, or 3 when the panel
// before it is neither 1 nor 3; 2 gives 2, or 4 when the panel after it is neither 2 nor 4;
// 3 gives 9; 4 and 0 give 0. Arm types 3 and 4 mark the outermost panel of each run of
// left-moving and of right-moving panels.
KanatPozisyonlari kolTipleri(const KanatPozisyonlari &grupTipi);

} // namespace vc::design
