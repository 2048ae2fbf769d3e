#include "drawing/db/CizimDM.h"

#include "design/db/CepheDM.h"
#include "store/Columns.h"
#include "store/DMod.h"

#include <QHash>

namespace vc::drawing {

using design::CepheRow;
using design::SeriRow;
using store::Statement;

namespace {

// A series row read by key; an empty row when the series no longer exists.
SeriRow seriSatiri(Statement &sorgu, int id) {
    SeriRow s;
    sorgu.bind(0, id);
    sorgu.open();
    if (sorgu.fetch())
        s = SeriRow::fromRow(
            [&sorgu](const QString &column) { return sorgu.value(sorgu.columnIndex(column)); });
    sorgu.close();
    return s;
}

} // namespace

CizimGirdisi cizimGirdisiOku(store::TDM &dm, const QString &sistemNo, const QColor &camRengi,
                             const QColor &profilRengi, CizimHedefi hedef) {
    CizimGirdisi girdi;
    girdi.CamRengi = camRengi;
    girdi.ProfilRengi = profilRengi;
    girdi.Hedef = hedef;
    if (!dm.T_Cephe->isActive())
        return girdi;
    const std::vector<CepheRow> satirlar = design::cepheleriOku(*dm.T_Cephe);
    const int n = int(satirlar.size());

    QHash<int, SeriRow> seriler;
    Statement seriSorgu(dm.db(), QStringLiteral("SELECT * FROM SERI WHERE ID = ?"));
    Statement menfezSorgu(dm.db(), QStringLiteral("SELECT KANATID FROM MENFEZ WHERE CEPHEID = ?"));
    for (int r = 0; r < n; ++r) {
        const CepheRow &satir = satirlar[size_t(r)];
        if (satir.SISTEMNO != sistemNo)
            continue;
        CizimCephesi c;
        static_cast<CepheRow &>(c) = satir;
        c.BalkonIlkCephe = r == 0;
        c.BalkonSonCephe = r == n - 1;
        auto seri = seriler.find(satir.BALKONSISTEMI);
        if (seri == seriler.end())
            seri = seriler.insert(satir.BALKONSISTEMI, seriSatiri(seriSorgu, satir.BALKONSISTEMI));
        c.Seri = *seri;
        menfezSorgu.bind(0, c.ID);
        menfezSorgu.open();
        while (menfezSorgu.fetch())
            c.MenfezKanatId.push_back(menfezSorgu.value(0).toInt());
        menfezSorgu.close();
        girdi.Cepheler.push_back(std::move(c));
    }
    return girdi;
}

CizimRenkleri cizimRenkleriOku(store::Table &T_Cephe) {
    const CepheRow c = design::cepheOku(T_Cephe);
    return CizimRenkleriBul(c.CAMRENGI, c.SISTEM, c.RAL);
}

} // namespace vc::drawing
