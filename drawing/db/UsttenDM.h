// The plan view's input read from the data module, and the plan view drawn headless for
// verdalcam-cli.
#pragma once

#include "design/Rows.h"
#include "drawing/UsttenGorunum.h"

#include <QSize>
#include <QString>
#include <vector>

namespace vc::store {
class TDM;
} // namespace vc::store

namespace vc::drawing {

// The facades of the open balcony (T_Cephe) whose SISTEMNO reads as `sistemNo`, in key order,
// read without moving T_Cephe's cursor. An empty `sistemNo` selects the facades without a
// system number.
std::vector<design::CepheRow> usttenGorunumCepheleri(store::TDM &dm, const QString &sistemNo);

// The picture size of the plan view on a screen of the given size: 5 pixels narrower and 50
// lower than the screen.
QSize usttenGorunumBoyutu(QSize ekran);

// The size of the headless picture: that of a 1920 x 1080 screen.
inline constexpr QSize kUsttenGorunumCliEkrani{1920, 1080};

// Draws the plan view of system `sistemNo` of the open balcony with the slider positions
// `ayar` and writes it as PNG to `png`. Throws vc::Error when the system has no facades or the
// file cannot be written. Returns what each facade was drawn with.
UsttenGorunumSonucu usttenGorunumPngYaz(store::TDM &dm, const QString &sistemNo,
                                        const PlanAyarlari &ayar, const QString &png);

// The slider positions given as text (verdalcam-cli --angle, --left, --top): whole numbers
// within the sliders' ranges (0..359, 0..1000, 0..750), an empty text reading as 0. Throws
// vc::Error naming the option otherwise.
PlanAyarlari planAyarlariOku(const QString &aci, const QString &sol, const QString &ust);

} // namespace vc::drawing
