// Layouts built into the program, used when a template file is missing: the order layout
// ("OlcuRapor.fr3"). The glass and cost layouts live with their reports (reports/glass,
// reports/cost).
#pragma once

#include "reports/engine/Template.h"

namespace vc::reports {

enum class DefaultLayout { Order };

ReportTemplate orderLayout();
ReportTemplate defaultLayout(DefaultLayout which);

QString defaultTemplateFileName(DefaultLayout which); // "OlcuRapor.fr3", ...

} // namespace vc::reports
