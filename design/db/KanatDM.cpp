#include "design/db/KanatDM.h"

#include "design/db/CepheDM.h"
#include "design/db/HesapDM.h"
#include "store/Columns.h"
#include "store/DMod.h"

namespace vc::design {

using store::Table;
namespace cc = store::col::cephe;
namespace mc = store::col::menfez;

namespace {

// Makes facade `cepheId` of the open balcony the current facade row (its holes in T_Menfez).
void cepheyeGit(store::TDM &dm, int cepheId) {
    Table &cephe = *dm.T_Cephe;
    cephe.checkBrowseMode();
    if (!cephe.isActive() || !cephe.locate(cc::ID, cepheId))
        throw Error(QStringLiteral("Cephe bulunamadı: bu kanatın cephesi (%1) açık balkonda yok. "
                                   "Balkonu yeniden açıp tekrar deneyin.")
                        .arg(cepheId));
}

// Fetched row of `t` whose column `name` holds `value`; -1 for none.
int satirBul(Table &t, const QString &name, int value) {
    t.fetchAll();
    const int c = t.fieldIndex(name);
    if (c < 0)
        return -1;
    for (int r = 0; r < t.fetchedCount(); ++r) {
        const QVariant v = t.valueAt(r, c);
        if (!v.isNull() && v.toInt() == value)
            return r;
    }
    return -1;
}

// Makes facade `cepheId` current and re-reads its holes: holes written around T_Menfez (the
// vent hole dialog's statements) must be seen.
Table &delikler(store::TDM &dm, int cepheId) {
    cepheyeGit(dm, cepheId);
    Table &menfez = *dm.T_Menfez;
    menfez.checkBrowseMode();
    menfez.refresh();
    return menfez;
}

// Rows of T_Menfez (the current facade's holes) of panel `kanat`, by fetched position.
QList<int> kanatDelikleri(Table &menfez, int kanat) {
    QList<int> rows;
    menfez.fetchAll();
    const int c = menfez.fieldIndex(mc::KANATID);
    for (int r = 0; r < menfez.fetchedCount(); ++r) {
        const QVariant v = menfez.valueAt(r, c);
        if (!v.isNull() && v.toInt() == kanat)
            rows.append(r);
    }
    return rows;
}

} // namespace

std::optional<SeriRow> kanatSerisi(store::TDM &dm, int cepheId) {
    Table &cephe = *dm.T_Cephe;
    Table &seri = *dm.T_Seri;
    if (!cephe.isActive() || !seri.isActive())
        return std::nullopt;
    const int c = satirBul(cephe, cc::ID, cepheId);
    if (c < 0)
        return std::nullopt;
    const QVariant seriId = cephe.valueAt(c, cephe.fieldIndex(cc::BALKONSISTEMI));
    if (seriId.isNull())
        return std::nullopt;
    const int s = satirBul(seri, store::col::seri::ID, seriId.toInt());
    if (s < 0)
        return std::nullopt;
    return SeriRow::fromRow([&seri, s](const QString &column) {
        const int i = seri.fieldIndex(column);
        return i < 0 ? QVariant() : seri.valueAt(s, i);
    });
}

KanatKaydi kanatKaydet(store::TDM &dm, const KanatGirdisi &g, QChar decimalSeparator) {
    Table &cephe = *dm.T_Cephe;
    cepheyeGit(dm, g.Cephe);
    const CepheRow satir = cepheOku(cephe);

    KanatKaydi kayit;
    kayit.listeler = kanatListeleriniHazirla(satir, kanatSerisi(dm, g.Cephe), g);
    const KanatListeleri &l = kayit.listeler;

    cephe.edit();
    try {
        // Empty result lists mark the facade for recalculation.
        cephe.setValue(cc::CAMUZUNLUK, QString());
        cephe.setValue(cc::BAZAUZUNLUK, QString());
        cephe.setValue(cc::SABIT, l.SABIT);
        cephe.setValue(cc::KOL, l.KOL);
        cephe.setValue(cc::KANATDEGISTIR, l.KANATDEGISTIR);
        cephe.setValue(cc::KOLBOSLUK, l.KOLBOSLUK);
        cephe.setValue(cc::SABITCAM, l.SABITCAM);
        cephe.post();
    } catch (...) {
        cephe.cancel();
        throw;
    }

    // The panel is stored whatever the calculation says: a failure leaves the facade marked,
    // and the next calculation tries again.
    try {
        BalkonHesaplaDM(dm, satir.SISTEMNO, false, decimalSeparator);
    } catch (const Error &e) {
        kayit.hesapHatasi = e;
    }
    dm.IBTr.CommitRetaining();
    return kayit;
}

void menfezAc(store::TDM &dm, int cepheId, int kanat, const QString &cap,
              const QString &ustMesafe) {
    Table &menfez = delikler(dm, cepheId);
    const QList<int> eski = kanatDelikleri(menfez, kanat);
    if (eski.isEmpty()) {
        menfez.append();
    } else {
        menfez.setRecNo(eski.first() + 1);
        menfez.edit();
    }
    try {
        menfez.setValue(mc::CEPHEID, cepheId);
        menfez.setValue(mc::KANATID, kanat);
        menfez.setValue(mc::CAP, cap);
        menfez.setValue(mc::USTMESAFE, ustMesafe);
        menfez.setValue(mc::SOLMESAFE, QStringLiteral("0"));
        menfez.setValue(mc::MERKEZUZAKLIK, QVariant());
        menfez.setValue(mc::YON, QStringLiteral("1"));
        menfez.post();
    } catch (...) {
        menfez.cancel();
        throw;
    }
    // Further holes of the same panel (older data) go: the panel keeps the one just made.
    for (;;) {
        const QList<int> rows = kanatDelikleri(menfez, kanat);
        if (rows.size() <= 1)
            break;
        menfez.setRecNo(rows.last() + 1);
        menfez.remove();
    }
    menfez.close();
    menfez.open();
    dm.IBTr.CommitRetaining();
}

bool menfezSil(store::TDM &dm, int cepheId, int kanat) {
    Table &menfez = delikler(dm, cepheId);
    bool silindi = false;
    for (;;) {
        const QList<int> rows = kanatDelikleri(menfez, kanat);
        if (rows.isEmpty())
            break;
        menfez.setRecNo(rows.first() + 1);
        menfez.remove();
        silindi = true;
    }
    if (!silindi)
        return false;
    menfez.close();
    menfez.open();
    dm.IBTr.CommitRetaining();
    return true;
}

} // namespace vc::design
