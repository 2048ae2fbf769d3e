// Spreadsheet export of prepared pages (.xlsx): texts go into cells by their position (edges
// closer than a snap distance share a column or row so columns do not multiply), wide texts
// into merged cells, numbers as numbers, pictures included, one page break per page.
#pragma once

#include "core/Error.h"
#include "reports/engine/PreparedPage.h"

#include <QString>

namespace vc::reports {

struct XlsxOptions {
    double snapMm = 1.5;  // edges closer than this share a column or row
    bool pictures = true; // include pictures
};

// Writes through a temporary file: a failed export leaves an existing file untouched and
// throws vc::Error.
void exportXlsx(const PreparedDocument &doc, const QString &path, const XlsxOptions &options = {});

} // namespace vc::reports
