// Reading and writing templates in our XML format (file names stay "OlcuRapor.fr3", ...).
#pragma once

#include "core/Error.h"
#include "reports/engine/Template.h"

#include <QByteArray>
#include <QString>

namespace vc::reports {

// A template that cannot be read throws vc::Error; its detail is "<file>, line <n>: <what>".
// `sourceName` names the file in error messages.
ReportTemplate readTemplate(const QByteArray &xml, const QString &sourceName);
ReportTemplate loadTemplateFile(const QString &path);

QByteArray writeTemplate(const ReportTemplate &report);
// Writes through a temporary file, so a failed write leaves the old file intact; throws
// vc::Error.
void saveTemplateFile(const ReportTemplate &report, const QString &path);

} // namespace vc::reports
