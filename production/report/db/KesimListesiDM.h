// The cut plan and its list over the data module: what "Kesim Planı" computes for the open
// balcony (the stored saw settings, the stock remnants of the balcony's colour), the report it
// prints, and verdalcam-cli cutplan --pdf.
#pragma once

#include "production/cut/BalkonKesimi.h"
#include "production/report/KesimListesi.h"

#include <QChar>
#include <QString>

class QTextStream;

namespace vc::store {
class TDM;
}
namespace vc::reports {
class Report;
}

namespace vc::production {

// The colour of the open balcony's profiles, which its remnants are kept under: the first
// facade's RAL code ("RAL 9016") when it has one, else its finish (SISTEM: "BEYAZ",
// "ELOKSAL"...); "" without facades. Moves no cursor.
QString balkonRengi(store::TDM &dm);

// The stock remnants of one colour, by profile name.
ArtikStogu artikStogu(store::TDM &dm, const QString &renk);

// A computed plan with what it was computed for: the plans, the settings and the balcony's
// colour are in `liste` (planlar, ayar, Renk) with the list's header and facade positions.
struct BalkonKesimPlani {
    KesimListesiGirdisi liste;
    int balkonId = 0;
};

// The plan of the open balcony as "Kesim Planı" computes it: the first system calculated and
// drawn as opening the balcony does, the stored settings, the remnants in stock of the
// balcony's colour used first. Throws vc::Error.
BalkonKesimPlani kesimPlaniHesaplaDM(store::TDM &dm, QChar ondalik);

// Loads the cut list's template `dosya` into `rapor` (the built-in layout when the file does
// not exist; saving from the designer writes the file), offers the data sets of `veri` and sets
// the variables as values that print as typed. `veri` must outlive the report's use of it. A
// template that cannot be read throws vc::Error.
void kesimListesiniKur(reports::Report &rapor, KesimListesiVerisi &veri,
                       const QString &dosya = QString::fromLatin1(KesimListesiDosyasi));

// verdalcam-cli cutplan on the open balcony: the plan as the window computes it (stored
// settings, stock of the balcony's colour), one line per profile to `out` (name, bars, lower
// bound, the material list's bars, unfit pieces; tab-separated), the JSON to `jsonDosyasi` and
// the cut list to `pdfDosyasi` when given. Everything is prepared before the first file is
// written. Throws vc::Error.
void kesimPlaniKomutu(store::TDM &dm, const QString &jsonDosyasi, const QString &pdfDosyasi,
                      QChar ondalik, QTextStream &out);

} // namespace vc::production
