// The cost report on the report engine: its template loaded by bare file name (the built-in
// layout when the file is missing) and the data set and variable it prints.
#pragma once

#include "reports/cost/Maliyet.h"

namespace vc::reports {
class Report;
}

namespace vc::reports::cost {

// Loads "Maliyet.fr3" from the working directory into `frxReport3`; without the file the
// built-in layout, which saving in the designer then writes to that file. A file that cannot
// be read throws vc::Error (the built-in layout is loaded all the same).
void sablonuYukle(Report &frxReport3);

// Offers `T_Maliyet` to the report and sets "SistemAdi" to the series name, which prints as
// typed (an apostrophe in it included).
void raporaBagla(Report &frxReport3, MemTable &T_Maliyet, const QString &sistemAdi);

} // namespace vc::reports::cost
