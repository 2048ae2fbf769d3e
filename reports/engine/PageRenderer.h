// Paints prepared pages with QPainter: the one drawing routine behind preview, printing and
// PDF export, so all of them show the same thing.
#pragma once

#include "reports/engine/PreparedPage.h"

class QPainter;

namespace vc::reports {

// Paints `page` with its top-left paper corner at the painter's origin. `pixelsPerMm` is the
// device's resolution; fonts are given in points and scale with the device.
void paintPage(QPainter &painter, const PreparedPage &page, double pixelsPerMm);

// The page as an image at `dpi` (white paper), e.g. for the preview.
QImage renderPage(const PreparedPage &page, double dpi);

} // namespace vc::reports
