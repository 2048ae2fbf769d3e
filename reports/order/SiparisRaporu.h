// The workshop order sheet of one system: the base and glass cut list (T_Olcu), the frame cut
// list (T_KasaOlcu) and the report variables, prepared from the facade rows the balcony
// calculation stored, the series catalogue and the seal allocation. No database, no windows:
// the adapter in reports/order/db reads the rows and hands the result to the report engine.
#pragma once

#include "design/Fitil.h"
#include "design/Rows.h"
#include "reports/engine/MemTable.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <vector>

namespace vc::reports::order {

// A series with its corner covers in ID order.
struct SeriKapaklari {
    design::SeriRow seri;
    std::vector<design::KapakRow> kapaklar;
};

struct SiparisGirdisi {
    // Every facade row of the open balcony in table order, whatever its system.
    std::vector<design::CepheRow> cepheler;
    // The system whose rows are taken (compared as text with SISTEMNO).
    QString sistemNo;
    // Series of the balcony by ID (the facades' BALKONSISTEMI); a missing one gives an empty
    // name, no covers and no allowances.
    QHash<int, SeriKapaklari> seriler;
    // BALKONSISTEMI of the current facade row: the series whose name heads every row and
    // whose allowances the seal texts use.
    int guncelSeriId = 0;
    // The seal allocation of the system (Fitil and the variable "Kulp").
    design::FitilResult fitil;
    // "Üstten Görünüşü Rapora Ekle" ticked.
    bool usttenGorunus = false;
    QChar ondalik = u',';
};

// One row of T_Olcu. A facade header row sets only SIRANO, SERIADI and BAZANO.
struct OlcuSatiri {
    QString SERIADI, BAZANO, SOLACI, SOLKAPAK, BAZAOLCU, SAGKAPAK, SAGACI, CAMGENISLIK,
        CAMYUKSEKLIK;
    int SIRANO = 0;
    QString KASANO; // for templates; never filled
};

// One row of T_KasaOlcu: one per facade with at least one panel.
struct KasaSatiri {
    int SIRANO = 0;
    int SOLACI = 0;
    int UZUNLUK = 0;
    int SAGACI = 0;
};

struct SiparisVerisi {
    QString sistemNo;
    std::vector<OlcuSatiri> olcu;
    std::vector<KasaSatiri> kasa;
    double sistemM2 = 0, camM2 = 0;
    // Variables as expression text for the engine, in the order they are set. Values that
    // hold a line break are shown as text.
    QList<QPair<QString, QString>> degiskenler;
};

// Prepares the sheet of one system. A glass or base list line that is not a whole number
// throws a vc::Error naming the facade; nothing is returned then, so nothing half-prepared
// reaches a data set.
SiparisVerisi SiparisRaporuHazirla(const SiparisGirdisi &girdi);

// Shortest decimal text of a cut angle with the given separator: "0", "2,5", "-7,5".
QString aciYazisi(double aci, QChar ondalik);

// Empty data sets with the fields in the order the templates expect, indexed on SIRANO.
MemTable T_OlcuOlustur();
MemTable T_KasaOlcuOlustur();
// Replaces the rows of the data sets with those of `veri`.
void tablolariDoldur(const SiparisVerisi &veri, MemTable &T_Olcu, MemTable &T_KasaOlcu);

} // namespace vc::reports::order
