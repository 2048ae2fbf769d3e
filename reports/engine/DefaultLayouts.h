// Layouts built into the program, used when a template file is missing: the order layout
// ("OlcuRapor.fr3") and the cost sheet ("Maliyet.fr3"). The glass list's layout lives with
// its report (reports/glass).
#pragma once

#include "reports/engine/Template.h"

namespace vc::reports {

enum class DefaultLayout { Order, Cost };

ReportTemplate orderLayout();
ReportTemplate costLayout();
ReportTemplate defaultLayout(DefaultLayout which);

QString defaultTemplateFileName(DefaultLayout which); // "OlcuRapor.fr3", ...

} // namespace vc::reports
