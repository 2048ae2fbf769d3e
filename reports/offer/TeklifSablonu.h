// The offer sheet's built-in layout, used when "Teklif.fr3" is missing: the office heading and
// the customer card, one block per system with its elevation and areas, the priced lines and
// the totals with the validity date.
#pragma once

#include "reports/engine/Template.h"

namespace vc::reports::offer {

ReportTemplate teklifSablonu();

} // namespace vc::reports::offer
