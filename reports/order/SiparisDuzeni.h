// The order layout that ships inside the program, used when "OlcuRapor.fr3" does not exist:
// A4 landscape, the cut list in four columns with the frame cut list in the fourth, the
// system drawing across the page and the seal and lock profile cells in the page footer.
#pragma once

#include "reports/engine/Template.h"

namespace vc::reports::order {

ReportTemplate siparisDuzeni();

// The template file of the order report, read and written by its bare name.
inline QString siparisSablonu() {
    return QStringLiteral("OlcuRapor.fr3");
}

} // namespace vc::reports::order
