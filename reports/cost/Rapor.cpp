/*
 * Connects the cost report to the engine. It loads the template by its bare file name, falling
 * back to the built-in layout, and then registers the data set and the series-name variable.
 */
#include "reports/cost/Rapor.h"

#include "reports/cost/MaliyetSablonu.h"
#include "reports/engine/MemTable.h"
#include "reports/engine/Report.h"

namespace vc::reports::cost {

void sablonuYukle(Report &frxReport3) {
    const ReportTemplate yerlesik = maliyetSablonu();
    frxReport3.loadFromFile(QString::fromLatin1(SablonDosyasi), &yerlesik);
}

void raporaBagla(Report &frxReport3, MemTable &T_Maliyet, const QString &sistemAdi) {
    frxReport3.addDataSet(&T_Maliyet);
    frxReport3.setVariableValue(QStringLiteral("SistemAdi"), sistemAdi);
}

} // namespace vc::reports::cost
