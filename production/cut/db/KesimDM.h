// The cut plan over the data module: the open balcony's pieces read as "Maaliyet Hesapla" reads
// its material list, and the command-line run of it (verdalcam-cli cutplan).
#pragma once

#include "production/cut/BalkonKesimi.h"

#include <QChar>
#include <QString>

class QTextStream;

namespace vc::store {
class TDM;
}

namespace vc::production {

// The plan of the open balcony: its first system calculated and drawn as opening it does (the
// opening panels come from that drawing), the material list's input read, every bar item
// planned. Throws vc::Error.
std::vector<ProfilPlani> kesimPlaniHazirla(store::TDM &dm, const KesimAyarlari &ayar, QChar ondalik,
                                           const ArtikStogu &stok = {});

// "verdalcam-cli cutplan": the plan with `ayar`, one line per profile to `out` (name, bars,
// lower bound, the material list's bars, unfit pieces; tab-separated), the JSON to `jsonDosyasi`
// when given. Throws vc::Error, also when the file cannot be written.
void kesimPlaniCalistir(store::TDM &dm, const KesimAyarlari &ayar, const QString &jsonDosyasi,
                        QChar ondalik, QTextStream &out);

} // namespace vc::production
