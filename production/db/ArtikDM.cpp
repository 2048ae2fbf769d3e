/*
 * Reads and writes the remnant stock table through the data module's statements. Every query
 * shares one column list and one row reader, so the select's column order and the reader's indices
 * must match. kesimeGonder inserts the plans' new remnants, then deletes the stock remnants they
 * used, and either commits everything once or rolls everything back. artikSil removes one row by
 * key and commits on its own.
 */
#include "production/db/ArtikDM.h"

#include "core/Error.h"
#include "store/Columns.h"
#include "store/DMod.h"

namespace vc::production {

namespace col = store::col::artik;

namespace {

// The six columns fix the positions oku reads (0 is ID, 5 is BALKONID), so adding or reordering
// one means changing both. The trailing space lets callers append a WHERE or ORDER BY clause
// directly.
QString secim() {
    return QStringLiteral("SELECT %1, %2, %3, %4, %5, %6 FROM %7 ")
        .arg(col::ID, col::PROFIL, col::UZUNLUK, col::RENK, col::TARIH, col::BALKONID, col::TABLO);
}

// Opens the statement and collects every fetched row in the order the query returned them.
std::vector<ArtikRow> oku(store::Statement &s) {
    std::vector<ArtikRow> rows;
    s.open();
    while (s.fetch()) {
        ArtikRow r;
        r.ID = s.value(0).toInt();
        r.PROFIL = s.value(1).toString();
        r.UZUNLUK = s.value(2).toInt();
        r.RENK = s.value(3).toString();
        r.TARIH = s.value(4).toDate();
        r.BALKONID = s.value(5).toInt();
        rows.push_back(r);
    }
    return rows;
}

QString yenidenHesaplat() {
    return QStringLiteral("Kesim kaydedilmedi, stok değişmedi. Kesim planını yeniden hesaplatıp "
                          "tekrar gönderin.");
}

} // namespace

int yeniArtikId(store::TDM &dm) {
    return dm.nextKey(col::TABLO).toInt();
}

std::vector<ArtikRow> artiklariOku(store::TDM &dm, const QString &profil, const QString &renk) {
    // IS NOT DISTINCT FROM lets a NULL colour parameter match rows whose colour is NULL, which a
    // plain = would not. Ordering by key after length keeps remnants of equal length in a fixed
    // order.
    store::Statement s(dm.db(), secim() + QStringLiteral("WHERE %1 = ? AND %2 IS NOT DISTINCT "
                                                         "FROM ? ORDER BY %3 DESC, %4")
                                              .arg(col::PROFIL, col::RENK, col::UZUNLUK, col::ID));
    s.bindAll({profil, renk});
    return oku(s);
}

// Only the key and the length reach the solver; the key is what a cut bar's stokId later refers
// back to.
std::vector<StokArtik> stokArtiklari(store::TDM &dm, const QString &profil, const QString &renk) {
    std::vector<StokArtik> stok;
    for (const ArtikRow &r : artiklariOku(dm, profil, renk)) {
        StokArtik a;
        a.id = r.ID;
        a.uzunluk = r.UZUNLUK;
        stok.push_back(a);
    }
    return stok;
}

std::vector<ArtikRow> tumArtiklar(store::TDM &dm) {
    store::Statement s(dm.db(), secim() + QStringLiteral("ORDER BY %1, %2, %3 DESC, %4")
                                              .arg(col::PROFIL, col::RENK, col::UZUNLUK, col::ID));
    return oku(s);
}

void artikSil(store::TDM &dm, int id) {
    store::Statement sil(dm.db(),
                         QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(col::TABLO, col::ID));
    sil.bind(0, id);
    try {
        sil.execute();
    } catch (const Error &e) { // a refused statement changes nothing
        throw Error(QStringLiteral("%1 numaralı artık şu anda başka bir kesimde kullanılıyor; "
                                   "stoktan silinmedi. Biraz sonra yeniden deneyin.")
                        .arg(id),
                    e.message());
    }
    // Reached only when the statement ran. Zero rows means the remnant was already gone, which is
    // told apart from the lock conflict caught above.
    if (sil.affectedRows() != 1)
        throw Error(QStringLiteral("%1 numaralı artık zaten stokta yok.").arg(id));
    // Commits only after exactly one row went, so a throw above leaves nothing committed by this
    // call.
    dm.IBTr.CommitRetaining();
}

bool stokaGirer(const ProfilPlani &plan, const KesimBoyu &boy) {
    // With enKisaArtik 500, a 499 mm remnant stays out of stock and a 500 mm one goes in. The
    // artik > 0 test also keeps a fully used bar out when enKisaArtik is 0 or below.
    return boy.artik > 0 && boy.artik >= plan.ayar.enKisaArtik;
}

KesimKaydi kesimeGonder(store::TDM &dm, const std::vector<ProfilPlani> &planlar,
                        const QString &renk, int balkonId, const QDate &tarih) {
    dm.IBTr.CommitRetaining();
    KesimKaydi kayit;
    try {
        // The new remnants first: their keys then follow every key in stock, the ones taken
        // below included, so a remnant just taken never hands its key on to a new one.
        store::Statement ekle(dm.db(), QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7) "
                                                      "VALUES (?, ?, ?, ?, ?, ?)")
                                           .arg(col::TABLO, col::ID, col::PROFIL, col::UZUNLUK,
                                                col::RENK, col::TARIH, col::BALKONID));
        for (const ProfilPlani &plan : planlar)
            for (const KesimBoyu &boy : plan.boylar) {
                if (!stokaGirer(plan, boy))
                    continue;
                // Each insert takes a fresh key from the generator. A balcony id of 0 or less is
                // written as NULL.
                ekle.bindAll({yeniArtikId(dm), plan.ad, boy.artik, renk, tarih,
                              balkonId > 0 ? QVariant(balkonId) : QVariant()});
                try {
                    ekle.execute();
                } catch (const Error &e) {
                    throw Error(QStringLiteral("%1 profilinin %2 mm'lik artığı stoğa yazılamadı "
                                               "(başka bir bilgisayar aynı anda stoğa yazıyor "
                                               "olabilir). %3")
                                    .arg(plan.ad)
                                    .arg(boy.artik)
                                    .arg(yenidenHesaplat()),
                                e.message());
                }
                ++kayit.eklenen;
            }
        // Matching profile, length and colour as well as the key means a row with that key but
        // different values deletes nothing, and the row count check below turns that into an
        // error.
        store::Statement sil(dm.db(),
                             QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ? AND "
                                            "%5 IS NOT DISTINCT FROM ?")
                                 .arg(col::TABLO, col::ID, col::PROFIL, col::UZUNLUK, col::RENK));
        for (const ProfilPlani &plan : planlar)
            for (const KesimBoyu &boy : plan.boylar) {
                if (boy.stokId == 0)
                    continue;
                // boy.uzunluk is the remnant's full length as the plan read it, not what is left
                // after cutting.
                sil.bindAll({boy.stokId, plan.ad, boy.uzunluk, renk});
                try {
                    sil.execute();
                } catch (const Error &e) {
                    // Another office is taking the same remnant right now (its transaction
                    // holds the row).
                    throw Error(QStringLiteral("%1 profilinin %2 mm'lik stok artığı (no %3) şu "
                                               "anda başka bir kesimde kullanılıyor. %4")
                                    .arg(plan.ad)
                                    .arg(boy.uzunluk)
                                    .arg(boy.stokId)
                                    .arg(yenidenHesaplat()),
                                e.message());
                }
                // Zero rows means another plan already took this remnant. Throwing here discards
                // the inserts above as well.
                if (sil.affectedRows() != 1)
                    throw Error(QStringLiteral("%1 profilinin %2 mm'lik stok artığı (no %3) artık "
                                               "stokta yok: başka bir kesim planı onu kullanmış. "
                                               "%4")
                                    .arg(plan.ad)
                                    .arg(boy.uzunluk)
                                    .arg(boy.stokId)
                                    .arg(yenidenHesaplat()),
                                QStringLiteral("DELETE FROM ARTIK: %1 rows for ID %2")
                                    .arg(sil.affectedRows())
                                    .arg(boy.stokId));
                ++kayit.alinan;
            }
        dm.IBTr.CommitRetaining();
    } catch (...) {
        dm.IBTr.RollbackRetaining();
        throw;
    }
    return kayit;
}

} // namespace vc::production
