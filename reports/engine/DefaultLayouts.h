// Layouts built into the program, used when a template file is missing. The reports that ship
// one register it under the name the command line uses ("verdalcam-cli template --default
// NAME"); the glass list ("CamRapor.fr3") and the cost sheet ("Maliyet.fr3") are still here.
#pragma once

#include "reports/engine/Template.h"

#include <QList>
#include <optional>

namespace vc::reports {

enum class DefaultLayout { Glass, Cost };

ReportTemplate glassLayout();
ReportTemplate costLayout();
ReportTemplate defaultLayout(DefaultLayout which);

QString defaultTemplateFileName(DefaultLayout which); // "CamRapor.fr3", ...

// A layout that a report unit builds into the program.
struct BuiltInLayout {
    QString name;     // as the command line names it: "order", ...
    QString fileName; // its template file: "OlcuRapor.fr3", ...
    ReportTemplate (*make)() = nullptr;
};

// Registers a layout (a later one of the same name replaces it).
void registerBuiltInLayout(const BuiltInLayout &layout);
std::optional<BuiltInLayout> builtInLayout(const QString &name);
QStringList builtInLayoutNames();

} // namespace vc::reports
