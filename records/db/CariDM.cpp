#include "records/db/CariDM.h"

#include "core/Error.h"
#include "store/Columns.h"
#include "store/DMod.h"

namespace vc::records {

namespace col = store::col;

namespace {

// Line breaks as the database keeps them in text columns: CR LF.
QString crlf(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

bool hasValue(const QVariant &v) {
    return v.isValid() && !v.isNull();
}

// Runs `work` so that all of its writes stay or none: a savepoint is set first and the
// transaction goes back to it when the work fails. The error thrown reads `failure`, followed by
// the cause, with the cause's detail.
template <class Work> void allOrNothing(store::Database &db, const QString &failure, Work &&work) {
    const QString savepoint = QStringLiteral("VC_KAYITLAR");
    db.exec(QStringLiteral("SAVEPOINT ") + savepoint);
    try {
        work();
        db.exec(QStringLiteral("RELEASE SAVEPOINT ") + savepoint);
    } catch (const vc::Error &e) {
        try {
            db.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint);
        } catch (const vc::Error &back) {
            throw vc::Error(failure + QStringLiteral("\nYapılan silmeler geri alınamadı."),
                            e.message() + QStringLiteral("\n") + back.message());
        }
        throw vc::Error(failure, e.message(), e.kind());
    }
}

// Deletes the vent holes and the facades of the balconies `balkonlar` selects (a SELECT of
// balcony keys with one '?' for `key`).
void deleteFacadesOf(store::Database &db, const QString &balkonlar, const QVariant &key) {
    db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 IN (SELECT %3 FROM %4 WHERE %5 IN (%6))")
                .arg(col::menfez::TABLO, col::menfez::CEPHEID, col::cephe::ID, col::cephe::TABLO,
                     col::cephe::BALKONID, balkonlar),
            {key});
    db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3)")
                .arg(col::cephe::TABLO, col::cephe::BALKONID, balkonlar),
            {key});
}

} // namespace

// --- cards -----------------------------------------------------------------------------------

qint64 cariKaydet(store::TDM &dm, const CariKarti &kart, bool duzelt) {
    store::Table *t = dm.T_Cari;
    if (!t->isEditing()) {
        if (duzelt) {
            t->edit();
        } else {
            // A new card has the highest key: it goes where the newest-first list puts it, at
            // the top, without reading the list again.
            if (t->recNo() > 1)
                t->first();
            t->insert();
        }
    }
    t->setValue(col::cari::UNVAN, kart.unvan);
    t->setValue(col::cari::YETKILI, kart.yetkili);
    t->setValue(col::cari::TELEFON, kart.telefon);
    t->setValue(col::cari::GSM, kart.gsm);
    t->setValue(col::cari::FAKS, kart.faks);
    t->setValue(col::cari::ADRES, crlf(kart.adres));
    const bool inserted = t->state() == store::TableState::Insert;
    t->post();
    // A posted new row is current without a scroll: announce it, so the list selects it and
    // the balcony list follows it.
    if (inserted)
        t->setRecNo(t->recNo());
    return t->asInt64(col::cari::ID);
}

void cariKaydiniBirak(store::TDM &dm) {
    if (dm.T_Cari->isEditing())
        dm.T_Cari->cancel();
}

void cariSil(store::TDM &dm) {
    store::Table *cari = dm.T_Cari;
    if (cari->isEditing())
        throw vc::Error(QStringLiteral("Cari kart silinemedi: kart düzenleniyor.\n"
                                       "Önce kaydedin ya da vazgeçin."));
    if (cari->isEmpty() || cari->recNo() == 0)
        throw vc::Error(QStringLiteral("Silinecek cari kart yok: listede kart seçili değil."));
    const QVariant id = cari->value(col::cari::ID);
    const QString balkonlar = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                  .arg(col::balkon::ID, col::balkon::TABLO, col::balkon::CARIID);
    allOrNothing(dm.db(), QStringLiteral("Cari kart silinemedi; hiçbir kayıt silinmedi."), [&] {
        deleteFacadesOf(dm.db(), balkonlar, id);
        dm.db().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                         .arg(col::balkon::TABLO, col::balkon::CARIID),
                     {id});
        // The card's own row goes through its table: the list drops it, the next card becomes
        // current and the balcony list follows.
        cari->remove();
    });
    dm.IBTr.CommitRetaining();
}

// --- balconies -------------------------------------------------------------------------------

qint64 balkonKaydet(store::TDM &dm, const BalkonKaydi &balkon, bool duzelt) {
    // A balcony needs a customer to belong to and a series for its facades; without either it
    // would be lost from every list or built with whatever series happens to be current.
    if (dm.T_Cari->isEmpty())
        throw vc::Error(QStringLiteral("Balkon kaydedilemedi: listede cari kart yok.\n"
                                       "Önce bir cari kart ekleyin ya da seçin."));
    if (!hasValue(balkon.seriId))
        throw vc::Error(QStringLiteral("Balkon kaydedilemedi: cam balkon sistemi seçilmedi.\n"
                                       "Lütfen bir sistem seçin."));
    store::Table *t = dm.T_Balkon;
    if (!t->isEditing()) {
        if (duzelt)
            t->edit();
        else
            t->append(); // the highest key: last in the card's list
    }
    t->setValue(col::balkon::ACIKLAMA, crlf(balkon.aciklama));
    t->setValue(col::balkon::TEKLIFTARIHI, balkon.teklifTarihi);
    t->setValue(col::balkon::MONTAJTARIHI, balkon.montajTarihi);
    t->setValue(col::balkon::BALKONID, balkon.seriId);
    const bool inserted = t->state() == store::TableState::Insert;
    t->post();
    const qint64 id = t->asInt64(col::balkon::ID);
    if (inserted)
        t->setRecNo(t->recNo()); // announced as cariKaydet does
    else
        t->last();
    return id;
}

void balkonKaydiniBirak(store::TDM &dm) {
    if (dm.T_Balkon->isEditing())
        dm.T_Balkon->cancel();
}

void balkonSil(store::TDM &dm) {
    store::Table *balkon = dm.T_Balkon;
    if (balkon->isEditing())
        throw vc::Error(QStringLiteral("Balkon silinemedi: balkon düzenleniyor.\n"
                                       "Önce kaydedin ya da vazgeçin."));
    if (balkon->isEmpty() || balkon->recNo() == 0)
        throw vc::Error(QStringLiteral("Silinecek balkon yok: seçili cari kartın balkonu yok."));
    const QVariant id = balkon->value(col::balkon::ID);
    allOrNothing(dm.db(), QStringLiteral("Balkon silinemedi; hiçbir kayıt silinmedi."), [&] {
        deleteFacadesOf(dm.db(), QStringLiteral("?"), id);
        balkon->remove();
    });
    dm.IBTr.CommitRetaining();
}

void seriyiCephelereYaz(store::TDM &dm, const QVariant &balkonId) {
    if (!hasValue(balkonId))
        return;
    QVariant seri;
    {
        store::Statement s(dm.db(),
                           QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                               .arg(col::balkon::BALKONID, col::balkon::TABLO, col::balkon::ID));
        s.bind(0, balkonId);
        s.open();
        if (!s.fetch())
            return;
        seri = s.value(0);
    }
    dm.db().exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                     .arg(col::cephe::TABLO, col::cephe::BALKONSISTEMI, col::cephe::BALKONID),
                 {seri, balkonId});
    if (dm.T_Cephe->isActive() && !dm.T_Cephe->isEditing())
        dm.T_Cephe->refresh();
    dm.IBTr.CommitRetaining();
}

} // namespace vc::records
