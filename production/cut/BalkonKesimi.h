// The cut plan of a balcony: one profile plan per bar item of its material list, from the very
// pieces whose lengths the list sums, and the plan as JSON. Pure: the list's input and the saw
// settings go in.
#pragma once

#include "production/cut/KesimPlani.h"
#include "reports/cost/Maliyet.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <vector>

namespace vc::production {

// Stock remnants by profile name (the material list's ACIKLAMA).
using ArtikStogu = std::map<QString, std::vector<StokArtik>>;

// One plan per bar item of the list, in the list's order: named as the list names it (the box
// size for the sliding box), bars of the length the list counts in (6000 or 6500), `listeBoyu`
// the list's own bar count. A remnant is given to one profile at most, even if two items share
// a name. Throws vc::Error when a facade's panel count is beyond any real facade (the list
// counts it, but there is nothing sensible to cut).
std::vector<ProfilPlani> balkonKesimPlani(const reports::cost::MaliyetGirdisi &girdi,
                                          const KesimAyarlari &ayar, const ArtikStogu &stok = {});

// {"profiles": [{"name", "bar_length", "blade", "trim", "bars": [{"pieces": [[length, facade
// ID, panel], ...], "remnant"}], "unfit": [[length, facade ID, panel], ...]}]}, pieces in
// cutting order. A bar cut from a stock remnant also carries "stock_id" and "length".
QByteArray kesimPlaniJson(const std::vector<ProfilPlani> &planlar);

} // namespace vc::production
