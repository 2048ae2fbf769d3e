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
// order and writes one DXF per holed pane into `dxfKlasoru` (created when missing; none when
// empty), then the CSV at `csvYolu`. Each file is written whole under a temporary name and then
// put in place, so a failed write leaves no half-written file and an older file of that name as
// it was; the CSV is written last. Throws vc::Error (Turkish, naming the file) on any failure:
// nothing has been written when the list or a hole is refused.
CamSiparisiSonucu camSiparisiYaz(store::TDM &dm, const QString &csvYolu, const QString &dxfKlasoru,
                                 QChar ondalikAyirac);

} // namespace vc::production
