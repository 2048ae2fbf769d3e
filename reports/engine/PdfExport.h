// PDF export of prepared pages: vector text with embedded fonts (searchable), every page in
// its own size and orientation.
#pragma once

#include "core/Error.h"
#include "reports/engine/PreparedPage.h"

#include <QString>

namespace vc::reports {

// Writes through a temporary file: a failed export leaves an existing file untouched and
// throws vc::Error.
void exportPdf(const PreparedDocument &doc, const QString &path, const QString &title = QString());

} // namespace vc::reports
