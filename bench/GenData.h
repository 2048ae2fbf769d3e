// Realistic content for the large benchmark database: Turkish customer cards, balconies and
// facades with the per-panel lists the balcony calculation stores.
#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>
#include <random>
#include <vector>

namespace vc::bench {

using Rng = std::mt19937_64;

// Splits total into parts counts, each within lo..hi, scattered around the average. The count
// at fixedIndex (when >= 0) is set to fixedValue and the others absorb the difference.
// Throws std::invalid_argument when the total cannot be split that way.
std::vector<int> distribute(qint64 total, int parts, int lo, int hi, Rng &rng, int fixedIndex = -1,
                            int fixedValue = 0);

// One customer card: UNVAN, YETKILI, TELEFON, GSM, FAKS, ADRES (invalid QVariant = no value).
QVariantList makeCustomer(Rng &rng);

// Settings of one balcony that its facades share.
struct BalconyLook {
    int seri = 1; // 1 folding, 2 sliding (the demo catalogue)
    QString camRengi, camCinsi, sistem, aksesuar, tekerlek;
    QVariant ral;
    bool twoSystems = false;
};

// One balcony row: ID, CARIID, ACIKLAMA, TEKLIFTARIHI, MONTAJTARIHI, BALKONID.
QVariantList makeBalcony(int id, int cariId, int ordinal, const QDate &offer, BalconyLook &look,
                         int facadeCount, Rng &rng);

// One facade row in the column order of facadeColumns().
QVariantList makeFacade(int id, int balkonId, int siraNo, int facadeCount, const BalconyLook &look,
                        Rng &rng);
QStringList facadeColumns();

} // namespace vc::bench
