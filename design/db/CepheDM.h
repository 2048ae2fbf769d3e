// Facade rows of the open balcony over the data module: the one place where CEPHE, SERI and
// KAPAK rows are read into the design structs and where the facade form's writes happen. The
// calculation, the drawing, the facade form and verdalcam-cli all read facades through here.
#pragma once

#include "design/KanatAraci.h"
#include "design/Rows.h"

#include <QString>
#include <vector>

namespace vc::store {
class TDM;
class Table;
} // namespace vc::store

namespace vc::design {

// Every row of a table in its order, read without moving the cursor.
std::vector<CepheRow> cepheleriOku(store::Table &T_Cephe);
std::vector<KapakRow> kapaklariOku(store::Table &T_Kapak);
// The current row.
CepheRow cepheOku(store::Table &T_Cephe);
SeriRow seriOku(store::Table &T_Seri);

// What the facade form holds for one facade, as typed.
struct CepheGirdisi {
    QString UZUNLUK, YUKSEKLIK, ACISI;
    QString KANATSAYISI;
    QString SISTEMNO;
};

// The choices common to every facade of a balcony.
struct CepheGorunumu {
    QString CAMCINSI, CAMRENGI, SISTEM, RAL;
};

// Stores a new facade of the open balcony (`duzelt` false) or the current facade (true) with
// the current series, the typed values and the common choices; the panel lists are emptied
// (they are recomputed) and the arms start unused. The panels go on the left for an even count
// of facades before it, on the right otherwise. A value that does not convert throws and
// leaves nothing behind. Commits. T_Cephe is re-read (its first facade current). Changing a
// facade that another PC changed or deleted after it was read throws ErrorKind::Conflict (the
// facades re-read, nothing stored); one that another PC is writing now throws ErrorKind::Busy.
void cepheKaydet(store::TDM &dm, const CepheGirdisi &girdi, const CepheGorunumu &gorunum,
                 bool duzelt);

// Deletes the current facade with its vent holes, both or neither; commits.
void cepheSil(store::TDM &dm);

// Deletes every facade of the open balcony with its vent holes, all or none; commits.
void cepheleriSil(store::TDM &dm);

// Writes the common choices into every facade of the open balcony, all or none (not
// committed).
void gorunumuYaz(store::TDM &dm, const CepheGorunumu &gorunum);

// A click with drawing tool `sabitX` on panel `kanat` of facade `cepheId`: the facade becomes
// the current row and the changed code string (SABIT or KULP) is posted, not committed.
// Throws when the open balcony has no such facade.
AracYazimi kanatAraciYaz(store::TDM &dm, int cepheId, int kanat, int sabitX);

} // namespace vc::design
