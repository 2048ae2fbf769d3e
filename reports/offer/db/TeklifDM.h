// The offer sheet over the data module: what the "Teklif" button and verdalcam-cli report offer
// prepare for the open balcony.
#pragma once

#include "reports/offer/Teklif.h"

#include <QDate>
#include <QString>

class QTextStream;

namespace vc::store {
class TDM;
}

namespace vc::reports {
class Report;
}

namespace vc::reports::offer {

// Reads and prepares the offer of the open balcony: every system (by number) calculated,
// committed and drawn for the report; the facades, series allowances, customer card and
// balcony; the material list (with `acilirKanat` as the opening panels of the last drawing)
// priced from the stored price list. The offer is dated the balcony's offer date, `bugun`
// when it has none. Moves no cursor of the window's tables. A failed calculation throws its
// message ("HATA: 0 - ...") after committing what was stored.
TeklifVerisi teklifVerisiOku(store::TDM &dm, int acilirKanat, const SayiBicimi &bicim,
                             const QDate &bugun);

// Loads "Teklif.fr3" of the working directory into `rapor` (the built-in layout when the file
// is missing; saving in the designer writes the file) and offers the data sets. A template
// that cannot be read throws vc::Error (the built-in layout is loaded all the same).
void teklifSablonunuYukle(Report &rapor);
void teklifRaporunaBagla(Report &rapor, TeklifTablolari &tablolar);

struct TeklifCiktilari {
    QString pdf, veri; // files to write; empty: not written
};

// verdalcam-cli report offer on the open balcony: the balcony opened as "Seç" opens it (its
// first system calculated and drawn, which gives the opening panels), the offer prepared and
// laid out, the PDF and the data written. Prints one line per priced line and the totals.
// Returns the page count. Throws vc::Error.
int teklifRaporuCalistir(store::TDM &dm, const TeklifCiktilari &ciktilar, const SayiBicimi &bicim,
                         const QDate &bugun, QTextStream &out);

} // namespace vc::reports::offer
