// The panel editor's rules: how one panel's choices turn into the new panel lists of its facade.
//
// Saving a panel runs in two phases. The first prepares the lists from the facade as stored and
// from what the editor holds; it never reports an error: wherever it cannot go on (a hand-set
// width that is not a whole number, a neighbour panel that does not exist) it stops and the
// lists stay as far as they were prepared. The second phase stores them (design/db/KanatDM).
#pragma once

#include "design/Rows.h"

#include <QString>
#include <optional>

namespace vc::design {

// "Kanat Tipi" entries (index of the choice box).
enum KanatCinsi : int { KanatKayar = 0, KanatAcilir = 1, KanatSabit = 2 };

// What the panel editor holds when it is saved.
struct KanatGirdisi {
    int Cephe = 0;             // key of the facade
    int Kanat = 0;             // panel number within the facade, from 1
    int ToplamKanat = 0;       // panel count of the facade
    int kanatTipi = -1;        // KanatCinsi; -1: nothing chosen (the panel keeps its SABIT code)
    bool sola = false;         // "Kanat Yönü": "Sola" (otherwise "Sağa")
    bool kolKullan = false;    // "Açılır Kanatta Kol Kullan" ticked
    bool olcuDegistir = false; // "Kanat Ölçüsünü Değiştir" ticked
    QString uzunluk;           // "Kanat Uzunluğu" as typed
    bool KanatKullanDegisti = false; // the user clicked the arm box
};

// The new panel lists of the facade, as they are stored.
struct KanatListeleri {
    QString SABIT, KOL, KANATDEGISTIR; // code strings
    QString SABITCAM, KOLBOSLUK;       // line lists, formatted
    // The arm box after the rules: unticked when the panel is not an opening panel.
    bool kolKullan = false;
    // Every step ran; false when the preparation stopped early.
    bool tamam = false;
};

// Prepares the lists of facade `cephe` for the panel in `g`. `seri` is the facade's series (its
// KOLBOSLUK, KOLBOSLUK2 and KOLBOSLUKTEK allowances); without it the arm allowances are not
// changed.
//
// The panel's KOL, SABIT, KANATDEGISTIR and SABITCAM entries are set from the editor. When the
// user changed the arm box, the panel's KOLBOSLUK line takes the series' KOLBOSLUK and the
// neighbour on the side the panel opens from takes KOLBOSLUK2 (the panel to the left for one
// opening to the right, '4', otherwise the panel to the right); a panel alone on its facade
// takes KOLBOSLUKTEK and has no neighbour. Without the arm both lines are emptied.
KanatListeleri kanatListeleriniHazirla(const CepheRow &cephe, const std::optional<SeriRow> &seri,
                                       const KanatGirdisi &g);

// "Kanat Tipi" and "Kanat Yönü" that the editor opens with for a panel drawn with kind `tipi`.
struct KanatOnAyari {
    int kanatTipi = KanatKayar;
    bool sola = false;
};
// Nothing for a kind without a preset (the editor keeps "Kayar" and "Sağa").
std::optional<KanatOnAyari> kanatOnAyari(int tipi);

// Whether the series' panels always carry an arm, so that the arm box is not offered.
bool kolluSeri(const SeriRow &seri);

} // namespace vc::design
