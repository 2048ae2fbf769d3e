// Vent holes over the data module: the balcony's hole list, saving a hole where "Delik Aç"
// places it, deleting one, and the holes of one facade for the glass list's pictures.
//
// Facade, series and cover rows are read through design/db/CepheDM without moving the data
// module's cursors; holes are written through a table object of MENFEZ. Every saving step
// commits with retaining.
#pragma once

#include "drawing/MenfezYerlesim.h"

#include <QString>
#include <optional>
#include <vector>

namespace vc::store {
class TDM;
class Table;
} // namespace vc::store

namespace vc::drawing {

// A hole row being changed ("Değiştir"): the keys it is stored under.
struct MenfezAnahtari {
    int CEPHEID = 0;
    int KANATID = 0;
    bool operator==(const MenfezAnahtari &) const = default;
};

// Where a saved hole went.
struct MenfezKaydi {
    int CEPHEID = 0;
    int KANATID = 0;
    long long SOLMESAFE = 0;
    QString SISTEMNO; // system of the facade (for the recalculation that follows)
};

// The first line of every refusal of a hole.
QString menfezHataMetni();

// Sets up `T_Menfez` (a table object owned by the caller) as the list of every hole of the
// balcony with key `balkonId`, by facade and panel, and opens it.
void menfezListesiAc(store::Table &T_Menfez, int balkonId);

// The facade keys of the open balcony (T_Cephe) in row order: position p (1..n) of "Cephe No"
// is entry p - 1.
std::vector<int> cepheAnahtarlari(store::TDM &dm);

// Saves a hole as "Delik Aç" does: the facade at position `girdi.CepheNo` among the open
// balcony's facade rows, its series (SERI.ID = BALKONSISTEMI) and that series' covers give the
// panel and the distance inside it; the panel's hole row is changed, or a row added, so the
// panel keeps one hole. When `eski` names the row being changed and the hole goes elsewhere,
// that row is deleted only after the new one is stored. Commits with retaining.
//
// Input that cannot make a hole, or a new row the database refuses, throws vc::Error whose text
// starts with menfezHataMetni() and says what is wrong; nothing is stored then and the row being
// changed stays as it was. Should deleting the replaced row fail afterwards, the database's
// error is thrown and both rows stay.
MenfezKaydi menfezKaydet(store::TDM &dm, const MenfezGirdisi &girdi,
                         const std::optional<MenfezAnahtari> &eski = std::nullopt);

// Deletes the hole(s) of panel `anahtar.KANATID` of facade `anahtar.CEPHEID`; commits with
// retaining.
void menfezSil(store::TDM &dm, const MenfezAnahtari &anahtar);

// The holes of the facade with key `cepheId`, in stored order.
std::vector<MenfezRow> menfezleriOku(store::TDM &dm, int cepheId);

// The command line's "hole": saves the hole as "Delik Aç" does, then recalculates the facade's
// system as the dialog does before it closes, and commits. A failed recalculation throws its
// own message (the hole stays stored).
MenfezKaydi delikAc(store::TDM &dm, const MenfezGirdisi &girdi, QChar decimalSeparator);

} // namespace vc::drawing
