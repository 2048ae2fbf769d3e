// Writes of the customer cards and their balcony projects, done on the data module's tables.
//
// The card and balcony dialogs and the customer page gather what the user typed and call these
// functions; they show the result or the vc::Error thrown (a Turkish text and, apart from it,
// the engine's own words). Deletes that span several tables run all or nothing.
#pragma once

#include <QString>
#include <QVariant>

namespace vc::store {
class TDM;
}

namespace vc::records {

// What the card dialog stores.
struct CariKarti {
    QString unvan, yetkili, telefon, gsm, faks;
    QString adres; // lines may end in LF or CR LF; stored with CR LF
};

// Stores a new card (duzelt false) or the card's values into the current card (duzelt true).
// The saved card is the current card afterwards, so the next balcony belongs to it: a new card
// is listed first, where the newest-first order puts it; the list is not re-read, its filter
// stays as it is. Returns the card's ID. Does not commit.
//
// A value its column refuses (a text longer than the column) throws vc::Error and leaves the row
// in editing with the values given so far: a corrected call goes on with the same row,
// cariKaydiniBirak discards it.
qint64 cariKaydet(store::TDM &dm, const CariKarti &kart, bool duzelt);

// Discards a card left in editing by a refused cariKaydet; nothing when there is none.
void cariKaydiniBirak(store::TDM &dm);

// Deletes the current card with its balconies, their facades and the vent holes of those, and
// commits. All or nothing: when any row cannot be deleted, every row stays and vc::Error tells
// why. The card that took the deleted card's place in the list becomes current. vc::Error when
// no card is listed.
void cariSil(store::TDM &dm);

// What the balcony dialog stores.
struct BalkonKaydi {
    QString aciklama;                    // lines may end in LF or CR LF; stored with CR LF
    QVariant seriId;                     // key of the chosen series; invalid when none is chosen
    QVariant teklifTarihi, montajTarihi; // a QDate, or invalid for no date. Any other value (the
                                         // text as typed) is refused with the field's message.
};

// Stores a new balcony of the current card (duzelt false) or the values into the current
// balcony (duzelt true). Refused with vc::Error, before anything is written, when no card is
// listed or no series is chosen. Afterwards the newest balcony of the card is current (the saved
// one, when it is new). Returns the balcony's ID. Does not commit.
//
// A value its column refuses throws vc::Error and leaves the row in editing, as cariKaydet does;
// balkonKaydiniBirak discards it.
qint64 balkonKaydet(store::TDM &dm, const BalkonKaydi &balkon, bool duzelt);

// Discards a balcony left in editing by a refused balkonKaydet; nothing when there is none.
void balkonKaydiniBirak(store::TDM &dm);

// Deletes the current balcony with its facades and their vent holes, all or nothing, and
// commits. vc::Error when the current card has no balcony.
void balkonSil(store::TDM &dm);

// Writes the series of balcony `balkonId` into the BALKONSISTEMI of each of its facades and
// commits; nothing when there is no such balcony.
void seriyiCephelereYaz(store::TDM &dm, const QVariant &balkonId);

} // namespace vc::records
