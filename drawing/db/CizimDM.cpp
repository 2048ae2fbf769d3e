#include "drawing/db/CizimDM.h"

#include "store/DMod.h"

#include <QHash>

namespace vc::drawing {

using store::Statement;
using store::Table;

CizimGirdisi cizimGirdisiOku(store::TDM &dm, const QString &sistemNo, const QColor &camRengi,
                             const QColor &profilRengi, CizimHedefi hedef) {
    CizimGirdisi girdi;
    girdi.CamRengi = camRengi;
    girdi.ProfilRengi = profilRengi;
    girdi.Hedef = hedef;
    Table &t = *dm.T_Cephe;
    if (!t.isActive())
        return girdi;
    t.checkBrowseMode();
    t.fetchAll();
    const int n = t.fetchedCount();
    auto col = [&t](const char *name) { return t.fieldIndex(QLatin1String(name)); };
    const int cId = col("ID"), cSistem = col("SISTEMNO"), cUz = col("UZUNLUK"),
              cYuk = col("YUKSEKLIK"), cSol = col("SOLKANATSAYISI"), cSag = col("SAGKANATSAYISI"),
              cAci = col("ACISI"), cCam = col("CAMUZUNLUK"), cKolB = col("KOLBOSLUK"),
              cSabit = col("SABIT"), cKulp = col("KULP"), cKol = col("KOL"),
              cKd = col("KANATDEGISTIR"), cSeri = col("BALKONSISTEMI");
    auto text = [&t](int row, int c) {
        const QVariant v = t.valueAt(row, c);
        return v.isValid() && !v.isNull() ? v.toString() : QString();
    };
    auto integer = [&t](int row, int c) {
        bool ok = false;
        const int v = t.valueAt(row, c).toString().toInt(&ok);
        return ok ? v : 0;
    };

    QHash<int, CizimSerisi> seriler;
    Statement seriSorgu(
        dm.db(), QStringLiteral("SELECT BALKON, CAMBOSLUK, ACIKLAMA FROM SERI WHERE ID = ?"));
    Statement menfezSorgu(dm.db(), QStringLiteral("SELECT KANATID FROM MENFEZ WHERE CEPHEID = ?"));
    for (int r = 0; r < n; ++r) {
        if (text(r, cSistem) != sistemNo)
            continue;
        CizimCephesi c;
        c.Id = integer(r, cId);
        c.Uzunluk = integer(r, cUz);
        c.Yukseklik = integer(r, cYuk);
        c.SolKanatSayisi = integer(r, cSol);
        c.SagKanatSayisi = integer(r, cSag);
        c.Acisi = text(r, cAci);
        c.CamUzunluk = text(r, cCam);
        c.KolBosluk = text(r, cKolB);
        c.Sabit = text(r, cSabit);
        c.Kulp = text(r, cKulp);
        c.Kol = text(r, cKol);
        c.KanatDegistir = text(r, cKd);
        c.BalkonIlkCephe = r == 0;
        c.BalkonSonCephe = r == n - 1;
        const int seriId = integer(r, cSeri);
        if (!seriler.contains(seriId)) {
            CizimSerisi s;
            seriSorgu.bind(0, seriId);
            seriSorgu.open();
            if (seriSorgu.fetch()) {
                s.Balkon = seriSorgu.value(0).toInt();
                s.CamBosluk = seriSorgu.value(1).toInt();
                s.Aciklama = seriSorgu.value(2).toString();
            }
            seriSorgu.close();
            seriler.insert(seriId, s);
        }
        c.Seri = seriler.value(seriId);
        menfezSorgu.bind(0, c.Id);
        menfezSorgu.open();
        while (menfezSorgu.fetch())
            c.MenfezKanatId.push_back(menfezSorgu.value(0).toInt());
        menfezSorgu.close();
        girdi.Cepheler.push_back(std::move(c));
    }
    return girdi;
}

} // namespace vc::drawing
