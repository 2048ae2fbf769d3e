/*
 * Gathers the input of the elevation drawing: it reads every facade row of the open balcony, keeps
 * those of the requested system and attaches to each its series row and the panel keys of its vent
 * holes. The series come from one pass over T_Seri into a hash keyed by ID, and the holes from one
 * joined query over the balcony of the first row; each facade then looks both up by key. The
 * colours are derived separately from the current facade row.
 */
#include "drawing/db/CizimDM.h"

#include "design/db/CepheDM.h"
#include "store/Columns.h"
#include "store/DMod.h"

#include <QHash>

namespace vc::drawing {

using design::CepheRow;
using design::SeriRow;
using store::Statement;

CizimGirdisi cizimGirdisiOku(store::TDM &dm, const QString &sistemNo, const QColor &camRengi,
                             const QColor &profilRengi, CizimHedefi hedef) {
    CizimGirdisi girdi;
    girdi.CamRengi = camRengi;
    girdi.ProfilRengi = profilRengi;
    girdi.Hedef = hedef;
    // An inactive facade table gives an input with its colours and target but no facades.
    if (!dm.T_Cephe->isActive())
        return girdi;
    const std::vector<CepheRow> satirlar = design::cepheleriOku(*dm.T_Cephe);
    const int n = int(satirlar.size());

    // The series of the catalogue are few and all read by T_Seri: looked up there, not queried.
    QHash<int, SeriRow> seriler;
    store::Table &seri = *dm.T_Seri;
    if (seri.isActive()) {
        seri.fetchAll();
        for (int r = 0; r < seri.fetchedCount(); ++r) {
            const SeriRow s = SeriRow::fromRow([&seri, r](const QString &column) {
                const int c = seri.fieldIndex(column);
                return c < 0 ? QVariant() : seri.valueAt(r, c);
            });
            // With a repeated ID the first row fetched is kept.
            if (!seriler.contains(s.ID))
                seriler.insert(s.ID, s);
        }
    }
    // The vent holes of every facade of the system in one query.
    QHash<int, std::vector<int>> delikler;
    // The balcony key comes from the first row; with no rows the query is skipped.
    if (n > 0) {
        Statement menfez(dm.db(),
                         QStringLiteral("SELECT M.CEPHEID, M.KANATID FROM MENFEZ M JOIN CEPHE C ON "
                                        "C.ID = M.CEPHEID WHERE C.BALKONID = ?"));
        menfez.bind(0, satirlar.front().BALKONID);
        menfez.open();
        while (menfez.fetch())
            delikler[menfez.value(0).toInt()].push_back(menfez.value(1).toInt());
    }
    for (int r = 0; r < n; ++r) {
        const CepheRow &satir = satirlar[size_t(r)];
        // Rows are filtered only here, so the first and last flags use the balcony-wide index:
        // with n = 4 and this system at r = 1 and 3, the row at 3 is marked last and the one at 1
        // neither.
        if (satir.SISTEMNO != sistemNo)
            continue;
        CizimCephesi c;
        static_cast<CepheRow &>(c) = satir;
        c.BalkonIlkCephe = r == 0;
        c.BalkonSonCephe = r == n - 1;
        // A missing series gives a default SeriRow and a facade without holes an empty list
        // (QHash::value defaults).
        c.Seri = seriler.value(satir.BALKONSISTEMI);
        c.MenfezKanatId = delikler.value(c.ID);
        girdi.Cepheler.push_back(std::move(c));
    }
    return girdi;
}

CizimRenkleri cizimRenkleriOku(store::Table &T_Cephe) {
    const CepheRow c = design::cepheOku(T_Cephe);
    return CizimRenkleriBul(c.CAMRENGI, c.SISTEM, c.RAL);
}

} // namespace vc::drawing
