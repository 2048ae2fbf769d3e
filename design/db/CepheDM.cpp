#include "design/db/CepheDM.h"

#include "store/Columns.h"
#include "store/DMod.h"

namespace vc::design {

using store::Table;
namespace cc = store::col::cephe;

namespace {

ColumnReader rowReader(const Table &t, int row) {
    return [&t, row](const QString &column) {
        const int c = t.fieldIndex(column);
        return c < 0 ? QVariant() : t.valueAt(row, c);
    };
}

ColumnReader currentReader(const Table &t) {
    return
        [&t](const QString &column) { return t.hasField(column) ? t.value(column) : QVariant(); };
}

// Writes the values of one row in editing; a value that does not convert cancels the edit so
// that no later post or commit stores a half-filled row.
template <typename F> void satirYaz(Table &t, F &&yaz) {
    try {
        yaz();
        t.post();
    } catch (...) {
        t.cancel();
        throw;
    }
}

void gorunumYaz(Table &t, const CepheGorunumu &g) {
    t.setValue(cc::CAMCINSI, g.CAMCINSI);
    t.setValue(cc::CAMRENGI, g.CAMRENGI);
    t.setValue(cc::SISTEM, g.SISTEM);
    t.setValue(cc::RAL, g.RAL);
}

// Removes the vent holes of the current facade: every MENFEZ row of its key, also rows the
// hole list has not read yet.
void menfezleriSil(store::TDM &dm) {
    dm.db().exec(QStringLiteral("DELETE FROM MENFEZ WHERE CEPHEID = ?"),
                 {dm.T_Cephe->value(cc::ID)});
    dm.T_Menfez->refresh();
}

} // namespace

std::vector<CepheRow> cepheleriOku(Table &T_Cephe) {
    std::vector<CepheRow> rows;
    if (!T_Cephe.isActive())
        return rows;
    T_Cephe.checkBrowseMode();
    T_Cephe.fetchAll();
    rows.reserve(size_t(T_Cephe.fetchedCount()));
    for (int r = 0; r < T_Cephe.fetchedCount(); ++r)
        rows.push_back(CepheRow::fromRow(rowReader(T_Cephe, r)));
    return rows;
}

std::vector<KapakRow> kapaklariOku(Table &T_Kapak) {
    std::vector<KapakRow> rows;
    if (!T_Kapak.isActive())
        return rows;
    T_Kapak.fetchAll();
    for (int r = 0; r < T_Kapak.fetchedCount(); ++r)
        rows.push_back(KapakRow::fromRow(rowReader(T_Kapak, r)));
    return rows;
}

CepheRow cepheOku(Table &T_Cephe) {
    if (!T_Cephe.isActive() || T_Cephe.isEmpty())
        return {};
    return CepheRow::fromRow(currentReader(T_Cephe));
}

SeriRow seriOku(Table &T_Seri) {
    if (!T_Seri.isActive() || T_Seri.isEmpty())
        return {};
    return SeriRow::fromRow(currentReader(T_Seri));
}

void cepheKaydet(store::TDM &dm, const CepheGirdisi &girdi, const CepheGorunumu &gorunum,
                 bool duzelt) {
    Table &cephe = *dm.T_Cephe;
    // Facades of the open balcony before the new one, or all of them when changing one: an even
    // number puts the panels on the left, an odd one on the right.
    const int n = cephe.recordCount();
    if (duzelt) {
        // The facade as another PC may have stored it meanwhile: a save over a change made
        // there is refused by the store, never written over it unseen.
        cephe.edit();
    } else {
        cephe.insert();
    }
    satirYaz(cephe, [&] {
        cephe.setValue(cc::UZUNLUK, girdi.UZUNLUK);
        cephe.setValue(cc::YUKSEKLIK, girdi.YUKSEKLIK);
        cephe.setValue(cc::ACISI, girdi.ACISI);
        cephe.setValue(cc::BALKONSISTEMI, dm.T_Seri->value(store::col::seri::ID));
        cephe.setValue(cc::SISTEMNO, girdi.SISTEMNO);
        const bool sol = n % 2 == 0;
        cephe.setValue(sol ? cc::SOLKANATSAYISI : cc::SAGKANATSAYISI, girdi.KANATSAYISI);
        cephe.setValue(sol ? cc::SAGKANATSAYISI : cc::SOLKANATSAYISI, 0);
        gorunumYaz(cephe, gorunum);
        // The panels are recomputed from scratch; the arms start unused.
        cephe.setValue(cc::CAMUZUNLUK, QString());
        cephe.setValue(cc::BAZAUZUNLUK, QString());
        cephe.setValue(cc::KOL, QStringLiteral("0"));
    });
    cephe.open(); // re-read: the first facade becomes current
    dm.IBTr.CommitRetaining();
}

void cepheSil(store::TDM &dm) {
    if (dm.T_Cephe->isEmpty())
        throw Error(QStringLiteral("Silinecek kayıt yok."));
    // The holes and the facade go together or not at all (a facade another PC changed
    // meanwhile is not deleted).
    dm.AllOrNothing(
        [&] {
            menfezleriSil(dm);
            dm.T_Cephe->remove();
        },
        {dm.T_Cephe, dm.T_Menfez});
    dm.IBTr.CommitRetaining();
}

void cepheleriSil(store::TDM &dm) {
    Table &cephe = *dm.T_Cephe;
    dm.AllOrNothing(
        [&] {
            while (!cephe.isEmpty()) {
                const int before = cephe.recordCount();
                menfezleriSil(dm);
                cephe.remove();
                if (cephe.recordCount() >= before)
                    throw Error(QStringLiteral("Cephe kaydı silinemedi."));
            }
        },
        {dm.T_Cephe, dm.T_Menfez});
    dm.IBTr.CommitRetaining();
}

void gorunumuYaz(store::TDM &dm, const CepheGorunumu &gorunum) {
    Table &cephe = *dm.T_Cephe;
    // Every facade of the balcony gets the choices, or none does.
    dm.AllOrNothing(
        [&] {
            cephe.first();
            while (!cephe.eof()) {
                cephe.edit();
                satirYaz(cephe, [&] { gorunumYaz(cephe, gorunum); });
                cephe.next();
            }
        },
        {dm.T_Cephe});
}

AracYazimi kanatAraciYaz(store::TDM &dm, int cepheId, int kanat, int sabitX) {
    Table &cephe = *dm.T_Cephe;
    if (!cephe.isActive() || !cephe.locate(cc::ID, cepheId))
        throw Error(QStringLiteral("Cephe bulunamadı (%1). Balkonu yeniden açın.").arg(cepheId));
    const AracYazimi yazim = KanatAraciUygula(sabitX, cepheOku(cephe), kanat);
    cephe.edit();
    satirYaz(cephe, [&] { cephe.setValue(yazim.kolon, yazim.deger); });
    return yazim;
}

} // namespace vc::design
