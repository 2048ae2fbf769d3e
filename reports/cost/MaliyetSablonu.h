// The cost sheet's built-in layout, used when "Maliyet.fr3" is missing: a title with the
// series name ("SistemAdi") and one row per material of "T_Maliyet".
#pragma once

#include "reports/engine/Template.h"

namespace vc::reports::cost {

ReportTemplate maliyetSablonu();

} // namespace vc::reports::cost
