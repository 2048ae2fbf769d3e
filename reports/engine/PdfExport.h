// PDF export of prepared pages: vector text with embedded fonts (searchable), every page in
// its own size and orientation.
#pragma once

#include "reports/engine/PreparedPage.h"

#include <QString>

namespace vc::reports {

// Writes through a temporary file: a failed export leaves an existing file untouched.
bool exportPdf(const PreparedDocument &doc, const QString &path, QString *error = nullptr,
               const QString &title = QString());

} // namespace vc::reports
