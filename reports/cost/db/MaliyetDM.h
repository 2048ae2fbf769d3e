// The material list over the data module: its inputs read from the open balcony, and the
// command-line run of "Maaliyet Hesapla" (verdalcam-cli report cost).
#pragma once

#include "reports/cost/Maliyet.h"

#include <QChar>
#include <QString>

class QTextStream;

namespace vc::store {
class TDM;
}

namespace vc::reports::cost {

// Every facade of the open balcony (T_Cephe, table order), the name of the series of the
// current facade row (SERI.ACIKLAMA by its BALKONSISTEMI; "" when there is none), the seal
// allowance of the current series row (T_Seri) and `acilirKanat`. Moves no cursor.
MaliyetGirdisi maliyetGirdisiOku(store::TDM &dm, int acilirKanat);

// What opening the balcony with "Seç" leaves for the list: its first system (by number; "1"
// when it has no facades) calculated, committed and drawn on the screen picture. Returns the
// opening panels of that drawing. A failed calculation throws its message after committing
// what was stored, as the window does.
int ilkSistemiHesaplaCiz(store::TDM &dm, QChar ondalik);

// The material list of the open balcony as "Maaliyet Hesapla" builds it, priced from the
// stored price list (BIRIMFIYAT and TUTAR stay 0 for items without a price). Throws vc::Error.
MalzemeListesi fiyatliMalzemeListesi(store::TDM &dm, int acilirKanat, QChar ondalik, QString &OldS);

struct MaliyetCiktilari {
    QString pdf, xlsx, veri; // files to write; empty: not written
};

// "Maaliyet Hesapla" without windows on the open balcony: the balcony opened as "Seç" opens
// it, the list built, the report prepared from "Maliyet.fr3" of the working directory and
// exported; one line per row (SIRANO, ACIKLAMA, ADET, KILO, tab-separated) to `out`. Throws
// vc::Error.
void maliyetRaporuCalistir(store::TDM &dm, const MaliyetCiktilari &ciktilar, QChar ondalik,
                           QTextStream &out);

} // namespace vc::reports::cost
