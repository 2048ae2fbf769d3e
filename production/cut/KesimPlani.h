// The bar-cut plan of one profile: which pieces are cut from which bar, in cutting order, and
// what is left of each bar. Pure: pieces, bar length, saw settings and the stock remnants of the
// profile go in, the plan comes out.
//
// The fit rule. A bar of length B holds the pieces p1..pk when
//     trim + p1 + ... + pk + (k - 1) * blade <= B
// (the trim squares one end once per bar, one blade width goes between two pieces). Its remnant
// is what is left after the last piece's cut:
//     remnant = max(0, B - trim - (p1 + ... + pk) - k * blade)
// so a bar filled to within one blade width leaves 0. Stock remnants are bars of their own
// length under the same rule (their trim included).
//
// The same rule in bin-packing terms: each piece is p + blade long in a bin of B - trim + blade.
// The lower bound and the search work in those terms.
#pragma once

#include <QString>
#include <vector>

namespace vc::production {

// One piece to cut, in mm; the facade (its ID) and panel (1-based) it belongs to, 0 when none.
struct Parca {
    int uzunluk = 0;
    int cepheId = 0;
    int kanat = 0;
    friend bool operator==(const Parca &, const Parca &) = default;
};

// Saw settings: blade width, trim taken once from each bar, shortest remnant worth keeping.
struct KesimAyarlari {
    int testere = 4;
    int kirpma = 10;
    int enKisaArtik = 500;
};

// A remnant of this profile in stock.
struct StokArtik {
    int id = 0;
    int uzunluk = 0;
};

// One bar of the plan: a new bar of the profile's bar length (stokId 0) or a stock remnant (its
// id and length). Pieces in cutting order (longest first); `artik` as defined above.
struct KesimBoyu {
    int uzunluk = 0;
    int stokId = 0;
    std::vector<Parca> parcalar;
    int artik = 0;
};

struct ProfilPlani {
    QString ad;          // the material list item's name (ACIKLAMA)
    int boyUzunlugu = 0; // length of a new bar
    KesimAyarlari ayar;
    std::vector<KesimBoyu> boylar; // stock remnants first, then new bars
    std::vector<Parca> sigmayan; // longer than the usable length of a new bar ("Tek Parça Çıkmaz")
    // Lower bound on the new bars when no stock is used, over the pieces that fit, each with one
    // blade width: the larger of the Martello-Toth L2 bound and the count bound (how many of the
    // pieces of at least each size one bar can hold). Planned without stock and with the first
    // plan above both, the bound of the linear relaxation over bar patterns is taken too when it
    // is higher.
    int altSinir = 0;
    // The material list's bar count for the same pieces: ceil(total length / bar length), the
    // unfit pieces included.
    int listeBoyu = 0;
    // Proven fewest new bars (and, with stock, least stock length for that): the exact search
    // finished, or the new bars equal the lower bound.
    bool optimal = false;

    int yeniBoySayisi() const; // bars with stokId 0
};

// The plan for `parcalar` (any order; pieces of length <= 0 need no cut and are left out).
// Stock remnants are used before new bars where that saves new bars; each one at most once;
// among plans with the fewest new bars the one using the least stock length is preferred.
// Stock remnants of length <= 0 or with a repeated id are ignored. Throws nothing.
ProfilPlani kesimPlaniCoz(const QString &ad, int boyUzunlugu, std::vector<Parca> parcalar,
                          const KesimAyarlari &ayar, const std::vector<StokArtik> &stok = {});

// The simple lower bound alone (L2 and the count bound, see ProfilPlani::altSinir; without the
// pattern relaxation) on the new bars for pieces of the given lengths; unfit ones are left out.
int kesimAltSiniri(const std::vector<int> &uzunluklar, int boyUzunlugu, const KesimAyarlari &ayar);

// Whether `parcalar` fit one bar of length `uzunluk` under the fit rule, and its remnant.
bool boyaSigar(const std::vector<Parca> &parcalar, int uzunluk, const KesimAyarlari &ayar);
int boyArtigi(const std::vector<Parca> &parcalar, int uzunluk, const KesimAyarlari &ayar);

} // namespace vc::production
