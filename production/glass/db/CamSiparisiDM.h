// The glass order files of the open balcony over the data module: what "Cam Siparişi Dışa
// Aktar" and verdalcam-cli export glass write. The rows come from the glass list's own
// preparation (reports::camRaporuHazirlaDM), so the files hold exactly what the list prints.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace vc::store {
class TDM;
}

namespace vc::production {

// What was written.
struct CamSiparisiSonucu {
    QString Csv;              // the CSV file
    int SatirSayisi = 0;      // its lines below the header
    int CamAdedi = 0;         // panes ordered
    QStringList DxfDosyalari; // the DXF files written, full paths, in the CSV's order
};

// Prepares the glass list of the open balcony (transaction committed, kept open), builds the
// order and writes the CSV at `csvYolu` and one DXF per holed pane into `dxfKlasoru` (created
// when missing; no DXF when empty). Each file is written whole under a temporary name and then
// put in place, so no half-written file is left and an older file of that name stays as it was
// when its write fails. The CSV is opened first and put in place last: a CSV that cannot be
// written stops the export before any DXF, a DXF that cannot be written leaves no new CSV.
// Throws vc::Error (Turkish, naming the file) on any failure; nothing is written when the list
// or a hole is refused.
CamSiparisiSonucu camSiparisiYaz(store::TDM &dm, const QString &csvYolu, const QString &dxfKlasoru,
                                 QChar ondalikAyirac);

} // namespace vc::production
