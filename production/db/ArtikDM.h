// The remnant stock over the data module (table ARTIK): the remnants a plan may use, and
// "Kesime Gönder", which takes the remnants a plan used out of stock and puts the new ones in,
// in one transaction.
#pragma once

#include "production/cut/KesimPlani.h"

#include <QDate>
#include <QString>
#include <vector>

namespace vc::store {
class TDM;
}

namespace vc::production {

// One row of ARTIK.
struct ArtikRow {
    int ID = 0;
    QString PROFIL;  // the material list's item name
    int UZUNLUK = 0; // mm
    QString RENK;    // the profile colour or finish of the balcony it came from
    QDate TARIH;     // when it was put into stock
    int BALKONID = 0;
};

// The key of a new remnant row, from its generator like every other table's key.
int yeniArtikId(store::TDM &dm);

// Remnants of one profile in one colour, longest first (equal lengths by key). An empty colour
// matches remnants stored without one.
std::vector<ArtikRow> artiklariOku(store::TDM &dm, const QString &profil, const QString &renk);
// The same remnants as the solver takes them.
std::vector<StokArtik> stokArtiklari(store::TDM &dm, const QString &profil, const QString &renk);
// The whole stock, by profile, colour, then longest first.
std::vector<ArtikRow> tumArtiklar(store::TDM &dm);

// Takes one remnant out of stock by hand (lost, damaged, used elsewhere) and commits. Throws
// vc::Error when it is no longer in stock.
void artikSil(store::TDM &dm, int id);

// What "Kesime Gönder" did.
struct KesimKaydi {
    int alinan = 0;  // stock remnants taken out
    int eklenen = 0; // new remnants put in
};

// The remnants a plan leaves that go into stock: every bar's remnant of at least the plan's
// shortest remnant worth keeping (and more than 0 mm).
bool stokaGirer(const ProfilPlani &plan, const KesimBoyu &boy);

// "Kesime Gönder": in one transaction, every stock remnant a bar of the plans was cut from is
// deleted (each must still be in stock as the plan read it: same key, profile, colour and
// length) and every remnant worth keeping is inserted with the colour, the balcony and the
// date. When a remnant is no longer there (another plan or office took it meanwhile) or any
// write fails, everything is rolled back and vc::Error tells the user to compute the plan
// again. Whatever was pending in the shared transaction is committed first, so the rollback
// takes back this step alone.
KesimKaydi kesimeGonder(store::TDM &dm, const std::vector<ProfilPlani> &planlar,
                        const QString &renk, int balkonId, const QDate &tarih);

} // namespace vc::production
