// The glass list over the data module: what "Cam Ölçüleri Yazdır" and "Cam Raporu Tasarımı"
// prepare, and verdalcam-cli report glass.
//
// Rows are read without moving the data module's cursors: the open balcony's facades (T_Cephe),
// every series, the balcony's vent holes, the current customer and balcony.
#pragma once

#include "reports/glass/CamRaporu.h"

#include <QJsonObject>
#include <QString>
#include <memory>
#include <vector>

namespace vc::store {
class TDM;
}

namespace vc::reports {

class DataSet;
class Report;

// The rows of the open balcony that the glass list is built from.
CamRaporuGirdisi camRaporuGirdisiOku(store::TDM &dm, QChar ondalikAyirac);

// The preparation as the window runs it: the transaction committed (kept open), the rows read,
// the list built. Throws vc::Error (nothing prepared) as camRaporuHazirla does.
CamRaporuVerisi camRaporuHazirlaDM(store::TDM &dm, QChar ondalikAyirac);

// The current rows of T_Cari, T_Balkon, T_Cephe and T_Seri as data sets of those names, for
// templates that print them. Their values are read when the report asks for them.
std::vector<std::unique_ptr<DataSet>> veriModuluKumeleri(store::TDM &dm);

// Loads the glass list's template `dosya` into `rapor` (the built-in layout when the file does
// not exist; saving from the designer writes the file), offers `veri.T_Cam` and `tablolar`, and
// sets the variables as values that print as typed. `veri` and `tablolar` must outlive the
// report's use of them. A template that cannot be read throws vc::Error.
void camRaporunuKur(Report &rapor, CamRaporuVerisi &veri,
                    const std::vector<std::unique_ptr<DataSet>> &tablolar,
                    const QString &dosya = QString::fromLatin1(CamRaporuDosyasi));

// What verdalcam-cli report glass writes.
struct CamRaporuCiktisi {
    QString Pdf, Xlsx, Veri; // empty: not written
};

// verdalcam-cli report glass on the open balcony: prepared as the button prepares it, the
// template "CamRapor.fr3" of the working directory (or the built-in layout) laid out, then the
// PDF, the spreadsheet and the data as JSON ({"T_Cam": [...], "variables": {...}}) written.
// Returns the number of pages. Throws vc::Error.
int camRaporuYaz(store::TDM &dm, const CamRaporuCiktisi &cikti, QChar ondalikAyirac);

} // namespace vc::reports
