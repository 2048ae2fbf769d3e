// The report subcommands of the command-line tool (verdalcam-cli), for testing templates and
// for integrators:
//
//   render --template FILE --data FILE.json [--var NAME=EXPR ...] [--value NAME=TEXT ...]
//          --pdf OUT [--xlsx OUT]
//   template --default KIND --out FILE   (KIND: one of the layouts given, e.g. order, cost)
//
// Data sets come from a JSON object of arrays of rows: {"T_Olcu": [{"BAZANO": "1.", ...}]}.
// A key "variables" holding an object gives variables as plain values that print as typed
// ({"variables": {"SistemAdi": "Ali'nin Evi"}}).
// Whole JSON numbers become integer fields, other numbers float fields, texts string fields,
// and {"base64": "..."} a blob (a picture). --var hands a variable over as expression text,
// --value as a plain text that prints as typed.
#pragma once

#include "reports/engine/Template.h"

#include <QStringList>
#include <QTextStream>
#include <functional>

namespace vc::reports {

// A built-in layout of a report that lives outside the engine, written by
// `template --default KIND`.
struct NamedLayout {
    QString kind; // "cost", ...
    std::function<ReportTemplate()> make;
};

// `args` start with the subcommand. Returns the exit code: 0 done, 1 failed, 2 bad usage.
int runReportCommand(const QStringList &args, QTextStream &out, QTextStream &err,
                     const QList<NamedLayout> &layouts = {});

} // namespace vc::reports
