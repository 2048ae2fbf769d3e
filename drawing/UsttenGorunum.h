// The plan view: one system of the balcony seen from above, drawn at 10 mm per pixel.
//
// Every facade is drawn horizontally into a small strip (its rail, its end and joint posts, its
// panels with an arrow for the direction each moves, its length, its angle to the next facade
// and a mitred corner block at each end that meets a neighbour). The strip is then turned by
// the running direction of the outline and pasted pixel by pixel so that its start marker lands
// on the end marker of the facade before it. Three values move and turn the whole outline: the
// start direction ("Açı") and the start point ("Sol", "Üst").
//
// Strip coordinates: a strip is L + 120 pixels wide and 62 high (L = UZUNLUK div 10); the rail
// runs from (41, 16) to (41 + L, 56), and (41, 16) is the facade's start. The rules below are
// small functions so that each can be checked on its own; the painting functions only paint.
#pragma once

#include "design/Rows.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

namespace vc::drawing {

class Canvas;

namespace plan {
inline constexpr int Olcek = 10;     // mm per pixel
inline constexpr int SeritBasi = 41; // strip x of the facade's start
inline constexpr int SeritEkGenislik = 120;
inline constexpr int SeritYuksekligi = 62;
inline constexpr int RayUst = 16; // rail from y 16 to 56
inline constexpr int RayAlt = 56;
inline constexpr int KoseUzunlugu = 160; // length of the mitre line of a corner
inline constexpr int KoseSilme = 100;    // parallel white lines that cut a corner block
// Ranges of the three sliders.
inline constexpr int AciEnBuyuk = 359;
inline constexpr int SolEnBuyuk = 1000;
inline constexpr int UstEnBuyuk = 750;

inline const QColor Beyaz{0xFF, 0xFF, 0xFF};
inline const QColor Siyah{0x00, 0x00, 0x00};
inline const QColor Gumus{0xC0, 0xC0, 0xC0};
inline const QColor Kirmizi{0xFF, 0x00, 0x00};
inline const QColor Mavi{0x00, 0x00, 0xFF};
inline const QColor Lacivert{0x00, 0x00, 0x80}; // start marker
inline const QColor Sari{0xFF, 0xFF, 0x00};     // end marker
} // namespace plan

// The slider positions: start direction in degrees (0 means 360, to the right) and the start
// point of the outline on the picture.
struct PlanAyarlari {
    int Aci = 0; // "Açı", 0..359
    int Sol = 0; // "Sol", 0..1000
    int Ust = 0; // "Üst", 0..750
};

// Direction an arrow on a panel points to.
enum class KanatYonu { Yok, Sol, Sag };

// Panel i (from 1) of a facade: character i of SABIT decides; a missing character or '0' gives
// left for the left group (i <= solKanatSayisi) and right for the right group, '1' and '3'
// left, '2' and '4' right, anything else no arrow.
KanatYonu PlanKanatYonu(const QString &sabit, int i, int solKanatSayisi);

// Running direction after a facade with angle A, from the direction D before it. A > 0 gives
// A - 90; 76..255 gives D + 180 - A and 256..284 gives D + 540 - A; the result is brought into
// 0..360 by adding or subtracting 360 once. An angle of 0 or less leaves D unchanged.
int YonGuncelle(int D, int A);

// Start direction of a redraw from the "Açı" slider: 0 means 360.
inline int BaslangicYonu(int aciSlider) {
    return aciSlider == 0 ? 360 : aciSlider;
}

// Horizontal spans of a facade's panels on its strip, panel 1 first: panel i runs from
// 51 + (i - 1) * step to 41 + i * step, the last one to 31 + L (step = L div N). Empty when the
// facade has no panels.
struct PlanKanatAraligi {
    int x1 = 0;
    int x2 = 0;
};
std::vector<PlanKanatAraligi> PlanKanatAraliklari(int L, int N);

// Left x of the joint posts between panels (each 30 pixels wide): 31 + j * step for j = 1 to
// N - 1. Empty for fewer than two panels.
std::vector<int> PlanAraDikmeleri(int L, int N);

// x of the angle label on the strip: 41 + L - 40 above 180, 41 + L - 30 above 120, else 41 + L.
int PlanAciYazisiX(int L, int A);

// The outer point of the mitre line of a corner, in strip coordinates: for the start corner
// after an angle P and for the end corner before an angle A. Only meaningful for angles > 0.
QPoint BaslangicKoseUcu(int P);
QPoint BitisKoseUcu(int L, int A);

// Where the markers go on the outer rail edge (row 16) once the corner blocks are cut. Start:
// from the facade start (41) right over white pixels, then left over black ones: the first
// pixel that is not black. End: from the facade end (41 + L) left over white pixels, then
// right over black ones: the last black pixel. Both stop at the strip's edges.
int BaslangicIsaretiX(const Canvas &serit);
int BitisIsaretiX(const Canvas &serit, int L);

// The strip of one facade (UZUNLUK, the panel counts and SABIT are read), P being the angle of
// the previous facade (0 for the first) and A its own (0 for the last). A facade without
// panels is drawn as a bare rail between its end posts.
QImage CepheSeridiCiz(const design::CepheRow &cephe, int P, int A);

// Where a pasted strip leaves its end.
struct SeritYapistirma {
    std::optional<QPoint> Next; // where the end marker went plus (41, 1): the next start point
};

// Turns a strip by `xAci` degrees around the facade's start point `s` (the start point given
// to this facade) and pastes its non-white pixels onto `resim` so that its start marker (the
// first navy pixel, pasted blue) lands on `orj` = s - (41, 1). Every pixel is pasted twice, one
// pixel below or to the right, to close the gaps of the turning. Pixels outside the picture are
// left out. Returns the new start point when the strip has an end marker (yellow), also when
// that point lies off the picture.
SeritYapistirma SeritDondur(const QImage &serit, int xAci, QPoint s, QImage &resim);

// What one facade of a redraw was drawn with.
struct PlanCephesiIzi {
    int CepheId = 0;
    int XAci = 0;     // direction the strip was turned by
    QPoint Baslangic; // start point given to it (NextX, NextY)
    QPoint Bitis;     // start point it left for the next facade
};

struct UsttenGorunumSonucu {
    QImage Resim;
    std::vector<PlanCephesiIzi> Izler;
    int XAci = 0; // direction after the last facade
};

// Strips already drawn, kept for the next redraw: moving a slider turns and moves the strips
// but does not change them. A strip is drawn again whenever anything it is drawn from differs.
class PlanSeritOnbellegi {
public:
    QImage serit(const design::CepheRow &cephe, int P, int A);

private:
    struct Girdi {
        int UZUNLUK, SOLKANATSAYISI, SAGKANATSAYISI, P, A;
        QString SABIT;
        QImage Serit;
    };
    std::vector<Girdi> girdiler_;
};

// The whole plan view of the facades of one system, in key order, on a white picture of the
// given size. The last facade's own angle is ignored (no corner after it). With `onbellek`,
// strips drawn by an earlier redraw are reused.
UsttenGorunumSonucu UsttenGorunumCiz(const std::vector<design::CepheRow> &cepheler, QSize boyut,
                                     const PlanAyarlari &ayar,
                                     PlanSeritOnbellegi *onbellek = nullptr);

} // namespace vc::drawing
