// The report subcommands of the command-line tool (verdalcam-cli), for testing templates and
// for integrators:
//
//   render --template FILE --data FILE.json [--var NAME=EXPR ...] [--value NAME=TEXT ...]
//          --pdf OUT [--xlsx OUT]
//   template --default order|glass|cost --out FILE
//
// Data sets come from a JSON object of arrays of rows: {"T_Olcu": [{"BAZANO": "1.", ...}]};
// an object under the key "variables" gives variables as texts that print as typed
// ({"variables": {"Unvani": "Ali'nin Evi"}}; --var and --value win over them).
// Whole JSON numbers become integer fields, other numbers float fields, texts string fields,
// and {"base64": "..."} a blob (a picture). --var hands a variable over as expression text,
// --value as a plain text that prints as typed.
#pragma once

#include "reports/engine/Template.h"

#include <QStringList>
#include <QTextStream>
#include <functional>

namespace vc::reports {

// A layout that "template --default KIND" writes, besides the engine's own; the reports'
// units offer theirs through the caller.
struct BuiltInLayout {
    QString kind;
    std::function<ReportTemplate()> make;
};

// `args` start with the subcommand. Returns the exit code: 0 done, 1 failed, 2 bad usage.
int runReportCommand(const QStringList &args, QTextStream &out, QTextStream &err,
                     const QList<BuiltInLayout> &builtIn = {});

} // namespace vc::reports
