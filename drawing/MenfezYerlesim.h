// Vent holes: a circular hole cut into one glass pane, at most one per panel (rows of MENFEZ).
//
// The user gives the facade, the side the distance is measured from, the distance of the hole
// centre from that end of the facade, the diameter and the distance from the top. The
// placement walk finds the panel the distance falls into and the distance inside that panel;
// DelikResmi draws the small dimensioned picture of a hole that the glass list prints.
//
// Pure code: plain rows in, results out; nothing here touches the database.
#pragma once

#include "design/Rows.h"

#include <QImage>
#include <QString>
#include <vector>

namespace vc::drawing {

// Side the distance of a hole is measured from (MENFEZ.YON).
enum class MenfezYonu { Soldan = 1, Sagdan = 2 };

// A vent-hole row of MENFEZ. Numeric columns that are empty read as 0.
struct MenfezRow {
    int CEPHEID = 0;       // ID of the facade
    int KANATID = 0;       // panel number within the facade, 1..N
    int CAP = 0;           // diameter, mm
    int USTMESAFE = 0;     // distance of the centre below the top of the facade, mm
    int SOLMESAFE = 0;     // distance of the centre from the panel's edge on the measuring side;
                           // 0 with YON 1: the centre of the panel
    int MERKEZUZAKLIK = 0; // the distance from the end of the facade as typed
    bool MERKEZUZAKLIKVAR = false; // MERKEZUZAKLIK is stored (the panel editor stores none)
    int YON = 0;                   // 1 from the left, 2 from the right

    static MenfezRow fromRow(const design::ColumnReader &column);
};

// What the corner covers of a series mean for a hole.
struct MenfezKapakPayi {
    // Taken off the typed distance: for every cover whose angle range holds 0°, its left
    // thickness plus the series' frame allowance, less 1. Turns the distance from the end of
    // the facade into a distance from the edge of the first pane.
    long long BasPayi = 0;
    // Gap between two neighbouring panes of a straight facade: twice the right thickness of
    // the last cover whose angle range holds 180° (0 without one).
    long long B = 0;
};

// Cover values are rounded to whole millimetres (halves to even) before they are compared or
// used.
MenfezKapakPayi menfezKapakPayi(const std::vector<design::KapakRow> &kapaklar, int kasaPayi);

// Where a hole goes.
struct MenfezYeri {
    int KanatID = 0;      // panel number within the facade, 1..N
    long long Mesafe = 0; // distance from that panel's edge on the measuring side (SOLMESAFE)
};

// The walk over the panes w1..wN of a facade for a distance d from the edge of the first pane
// on the measuring side: from the left, while k < N and d >= wk + B, d -= wk + B and k goes up;
// from the right the same from panel N down. A distance beyond the facade ends in the last
// panel walked to, with a distance larger than its width. Needs at least one pane.
MenfezYeri menfezYeriBul(long long d, MenfezYonu yon, const std::vector<long long> &camlar,
                         long long B);

// The glass widths of a facade (its CAMUZUNLUK lines) as whole numbers. Throws vc::Error when
// the facade has no computed width (no panel to put a hole in) or a line is not a whole number;
// the text names the facade by its position `cepheNo` in the balcony.
std::vector<long long> camGenislikleri(const design::CepheRow &cephe, int cepheNo);

// What "Delik Aç" is given, as typed.
struct MenfezGirdisi {
    int CepheNo = 1; // position of the facade among the balcony's facade rows, 1..n
    MenfezYonu Yon = MenfezYonu::Soldan;
    QString Uzaklik;   // "Merkeze Olan Uzaklık": distance from the chosen end of the facade
    QString Cap;       // "Deliğin Çapı"
    QString UstMesafe; // "Deliğin Üstten Uzaklığı"
};

// The whole placement for one facade: the typed distance read as a whole number, less the
// covers' share, walked over the facade's panes. Throws vc::Error (the user's text) when the
// distance is not a whole number or the facade has no panes to walk.
MenfezYeri menfezYerlestir(const MenfezGirdisi &girdi, const design::CepheRow &cephe,
                           const design::SeriRow &seri,
                           const std::vector<design::KapakRow> &kapaklar);

// Where a hole sits on its pane, as the hole picture prints it and the glass order files
// (CSV, DXF) use it: one source for both.
struct DelikOlcusu {
    bool Soldan = true;   // measured from the left edge (YON 1); any other YON: the right edge
    double YanMesafe = 0; // centre from that edge, mm; a centred hole (YON 1, SOLMESAFE 0) is
                          // half the pane, which may be a half millimetre
    int UstMesafe = 0;    // centre below the top edge of the glass: USTMESAFE - CAMBOSLUK div 2
    int Cap = 0;          // diameter, mm
};

// The hole `menfez` on a pane `camGenisligi` mm wide in a series whose CAMBOSLUK is `camBosluk`.
DelikOlcusu delikOlcusu(const MenfezRow &menfez, int camGenisligi, int camBosluk);

// A hole's centre in mm from the pane's lower left corner (x to the right, y up).
struct DelikMerkezi {
    double X = 0;
    double Y = 0;
};

// x = SOLMESAFE from the left (W / 2 when SOLMESAFE is 0) for YON 1, W - SOLMESAFE otherwise;
// y = H - (USTMESAFE - CAMBOSLUK div 2), for a pane W x H mm.
DelikMerkezi delikMerkezi(const MenfezRow &menfez, int camGenisligi, int camYuksekligi,
                          int camBosluk);

// Size of the hole picture in pixels.
inline constexpr int DelikResmiGenislik = 100;
inline constexpr int DelikResmiYukseklik = 150;

// The picture of a hole for a pane `camGenisligi` mm wide, in a series whose CAMBOSLUK is
// `camBosluk`: the pane, the hole, the dimension lines, the side distance (half the pane for a
// centred hole), the distance from the top edge of the glass and the diameter ("R: ...").
// 100 x 150 pixels, drawn in the canvas's default font. The numbers are delikOlcusu's, in
// whole millimetres (a half is cut off).
QImage DelikResmi(const MenfezRow &menfez, int camGenisligi, int camBosluk);

} // namespace vc::drawing
