// Reading and writing templates in our XML format (file names stay "OlcuRapor.fr3", ...).
#pragma once

#include "reports/engine/Template.h"

#include <QByteArray>
#include <QString>

namespace vc::reports {

struct TemplateLoadResult {
    bool ok = false;
    QString error; // "<file>, line <n>: <what>" when not ok
    ReportTemplate report;
};

// `sourceName` names the file in error messages.
TemplateLoadResult readTemplate(const QByteArray &xml, const QString &sourceName);
TemplateLoadResult loadTemplateFile(const QString &path);

QByteArray writeTemplate(const ReportTemplate &report);
// Writes through a temporary file, so a failed write leaves the old file intact.
bool saveTemplateFile(const ReportTemplate &report, const QString &path, QString *error = nullptr);

} // namespace vc::reports
