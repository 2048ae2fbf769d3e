// The elevation drawing of one system: every facade a frame of profile with its rails, every
// panel a framed glass pane with its running number, glass width and height, handle name,
// vent-hole mark and a symbol for how it moves. Drawn off screen at 8 mm per pixel.
//
// While drawing, the panel map (CamPos) is rebuilt: one entry per drawn panel with its facade,
// number, kind and glass rectangle. Clicks on the picture are resolved through this map only.
//
// The input is plain data read from the facade rows (CEPHE) of the system, the series row
// (SERI) of each facade and the vent holes (MENFEZ) of each facade; nothing here touches the
// database.
#pragma once

#include "core/Error.h"
#include "design/Rows.h"
#include "drawing/Canvas.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <vector>

namespace vc::drawing {

// One facade row (CEPHE) of the system, as stored, with what the drawing needs besides: the
// facade's series (SERI row with ID = BALKONSISTEMI; BALKON, CAMBOSLUK and ACIKLAMA are read)
// and the KANATID of every vent hole (MENFEZ) of the facade.
struct CizimCephesi : design::CepheRow {
    std::vector<int> MenfezKanatId;
    design::SeriRow Seri;
    bool BalkonIlkCephe = false; // first facade row of the balcony (all systems counted)
    bool BalkonSonCephe = false; // last facade row of the balcony (all systems counted)
};

// Which picture is drawn: the design page's (frame height 180) or the order report's (160).
enum class CizimHedefi { Ekran, Rapor };

struct CizimGirdisi {
    std::vector<CizimCephesi> Cepheler; // the system's facade rows in key order
    QColor CamRengi{Qt::white};         // glass fill
    QColor ProfilRengi{Qt::white};      // profile fill
    CizimHedefi Hedef = CizimHedefi::Ekran;
};

// Rectangle in picture pixels, edges included when hit.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool contains(int x, int y) const { return Left <= x && x <= Right && Top <= y && y <= Bottom; }
    bool operator==(const TRect &) const = default;
};

// One drawn panel.
struct TCamPos {
    int Cephe = 0;             // facade ID
    int Kanat = 0;             // panel number within the facade, 1..ToplamKanat
    int ToplamKanat = 0;       // panel count of the facade
    int Tipi = 0;              // kind as drawn: 1/2 sliding, 3/4 opening, 5/6 arm, 9 fixed
    int Kol = 0;               // KOL digit of the panel, 0 when missing or not a digit
    int Uzunluk = 0;           // the panel's CAMUZUNLUK line (glass width, mm)
    QChar KanatDegistir{u'0'}; // KANATDEGISTIR character of the panel
    TRect R;                   // glass area on the picture
};

struct CizimSonucu {
    QImage Resim;                // the picture (running width + 100 by 238 pixels)
    std::vector<TCamPos> CamPos; // entry k-1 is the k-th panel drawn
    int AcilirKanat = 0;         // opening panels drawn on facades of more than one panel
    int CamPosCount() const { return static_cast<int>(CamPos.size()); }
};

// A facade's stored lists that cannot be drawn (a CAMUZUNLUK line that is not a whole number,
// fewer CAMUZUNLUK lines than panels, lines of a facade with panels that sum to 0, a SABIT
// position that is not a digit) raise vc::Error naming the facade and the list.

// Layout constants of the picture.
namespace cizim {
inline constexpr int Olcek = 8;         // mm per pixel
inline constexpr int SolBosluk = 10;    // left margin
inline constexpr int Ust = 20;          // top of every frame
inline constexpr int CepheAraligi = 30; // gap between frames
inline constexpr int EkYukseklik = 238; // picture height
inline constexpr int EkGenislik = 100;  // extra picture width
inline int CerceveYuksekligi(CizimHedefi h) {
    return h == CizimHedefi::Rapor ? 160 : 180;
}
} // namespace cizim

// Draws the facades of the system and builds the panel map. Throws vc::Error on data it
// cannot draw; the caller then keeps its previous picture and map, which still agree.
CizimSonucu CepheleriCiz(const CizimGirdisi &girdi);

// Writes text turned by `angle` degrees counter-clockwise, reference point (x, y), in the
// canvas's current font, on a transparent background.
void AciliYaziYaz(Canvas &canvas, int x, int y, const QString &text, int angle);

// Colour of the panel number and handle name written on glass of colour `cam`: black on light
// glass, white on dark glass ("SİYAH"), so the numbers stay readable.
QColor CamYaziRengi(const QColor &cam);

// Glass allowance of line i (from 0) of a KOLBOSLUK list: the part before the first comma as a
// whole number, 0 when the line is missing, empty or not a whole number.
int GetKolBosluk(const QString &text, int i);

// Index of the first map entry whose glass rectangle holds (x, y), edges included; -1 when the
// point hits no panel.
int CamPosBul(const std::vector<TCamPos> &camPos, int x, int y);

} // namespace vc::drawing
