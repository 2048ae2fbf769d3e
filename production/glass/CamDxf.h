// The DXF drawing of one holed pane for the supplier's drilling machine, written with dxflib:
// millimetres ($INSUNITS 4), the pane's outline as a closed polyline from (0, 0) to (width,
// height) on the layer "CAM", each hole as a circle on "DELIK", and a text label (order, facade,
// panel, size) under the pane on "YAZI". Hole centres are the glass list's (drawing::delikMerkezi),
// measured from the pane's lower left corner.
#pragma once

#include "production/glass/CamSiparisi.h"

#include <QByteArray>

namespace vc::production {

inline constexpr const char *DxfCamKatmani = "CAM";
inline constexpr const char *DxfDelikKatmani = "DELIK";
inline constexpr const char *DxfYaziKatmani = "YAZI";

// The label written under the pane: "<order> / Cephe <n> / Kanat <k> / <width> x <height>".
QString dxfEtiketi(const CamSiparisiBasligi &baslik, const CamSiparisSatiri &satir);

// Text as DXF (R2000) keeps it: ASCII as is, any other character as \U+XXXX.
std::string dxfMetni(const QString &metin);

// The DXF file's bytes for the pane of `satir` (a line of one pane). Throws vc::Error when the
// drawing cannot be made (a temporary file that cannot be written).
QByteArray camDxf(const CamSiparisiBasligi &baslik, const CamSiparisSatiri &satir);

} // namespace vc::production
