// Layouts built into the program, used when a template file is missing: the order layout
// ("OlcuRapor.fr3") and the glass list ("CamRapor.fr3").
#pragma once

#include "reports/engine/Template.h"

namespace vc::reports {

enum class DefaultLayout { Order, Glass };

ReportTemplate orderLayout();
ReportTemplate glassLayout();
ReportTemplate defaultLayout(DefaultLayout which);

QString defaultTemplateFileName(DefaultLayout which); // "OlcuRapor.fr3", ...

} // namespace vc::reports
