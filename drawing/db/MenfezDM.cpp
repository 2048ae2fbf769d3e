/*
 * Stores, deletes and reads vent holes through the data module. Saving turns the user's facade
 * position into a facade row, reads its series and covers through private table objects, lets
 * menfezYerlestir choose the panel and distance, checks the diameter and top distance, then edits
 * or appends the single MENFEZ row of that panel; only afterwards is the old row deleted when the
 * hole moved. Each writing call commits with retaining and refreshes T_Menfez when it is open, and
 * delikAc follows saving with a recalculation of the facade's system.
 */
#include "drawing/db/MenfezDM.h"

#include "core/Error.h"
#include "design/db/CepheDM.h"
#include "design/db/HesapDM.h"
#include "store/Columns.h"
#include "store/DMod.h"

namespace vc::drawing {

using store::Table;
namespace mc = store::col::menfez;

namespace {

// Reads row `row` of `t`, a column the table lacks giving a null QVariant; the lambda holds `t` by
// reference, so the reader must not outlive the table.
design::ColumnReader satirOkuyucu(const Table &t, int row) {
    return [&t, row](const QString &column) {
        const int c = t.fieldIndex(column);
        return c < 0 ? QVariant() : t.valueAt(row, c);
    };
}

// The series with key `seriId` and its covers in key order, read without moving T_Seri or
// T_Kapak (the open balcony's series stays current).
design::SeriRow seriVeKapaklar(store::TDM &dm, int seriId,
                               std::vector<design::KapakRow> &kapaklar) {
    // Separate, named table objects leave the positions of T_Seri and T_Kapak untouched.
    Table seri(dm.db(), QStringLiteral("MenfezSeri"));
    seri.setTableName(store::col::seri::TABLO);
    seri.setFilter(QStringLiteral("T.ID = ?"), {seriId});
    seri.open();
    if (seri.isEmpty())
        throw Error(QStringLiteral("Cephenin serisi (%1) bulunamadı; cepheyi bir seriyle yeniden "
                                   "kaydedin.")
                        .arg(seriId));
    Table kapak(dm.db(), QStringLiteral("MenfezKapak"));
    kapak.setTableName(store::col::kapak::TABLO);
    kapak.setFilter(QStringLiteral("T.SERIID = ?"), {seriId});
    kapak.setOrderBy(QStringLiteral("T.ID"));
    kapak.open();
    // The covers are read into the out parameter before the series row is returned.
    kapaklar = design::kapaklariOku(kapak);
    return design::seriOku(seri);
}

} // namespace

QString menfezHataMetni() {
    return QStringLiteral("Girilen Veriler Hatalı");
}

void menfezListesiAc(Table &T_Menfez, int balkonId) {
    T_Menfez.setQuery(QStringLiteral("SELECT M.CEPHEID, M.KANATID, M.CAP, M.USTMESAFE, "
                                     "M.MERKEZUZAKLIK, M.SOLMESAFE, M.YON FROM MENFEZ M WHERE "
                                     "M.CEPHEID IN (SELECT C.ID FROM CEPHE C WHERE C.BALKONID = "
                                     "%1)")
                          .arg(balkonId));
    // Rows come ordered by facade key, then panel key.
    T_Menfez.setOrderBy(QStringLiteral("M.CEPHEID, M.KANATID"));
    T_Menfez.open();
}

std::vector<int> cepheAnahtarlari(store::TDM &dm) {
    std::vector<int> ids;
    for (const design::CepheRow &c : design::cepheleriOku(*dm.T_Cephe))
        ids.push_back(c.ID);
    return ids;
}

MenfezKaydi menfezKaydet(store::TDM &dm, const MenfezGirdisi &girdi,
                         const std::optional<MenfezAnahtari> &eski) {
    MenfezKaydi kayit;
    // Everything up to the stored row is the user's input: a refusal names what to correct.
    try {
        const std::vector<design::CepheRow> cepheler = design::cepheleriOku(*dm.T_Cephe);
        // CepheNo counts from 1: with three facades, 0 or 4 is refused with the range 1 to 3.
        if (girdi.CepheNo < 1 || girdi.CepheNo > int(cepheler.size()))
            throw Error(cepheler.empty()
                            ? QStringLiteral("Balkonda cephe yok; önce bir cephe ekleyin.")
                            : QStringLiteral("Cephe No %1 bu balkonda yok; 1 ile %2 arasında "
                                             "bir cephe seçin.")
                                  .arg(girdi.CepheNo)
                                  .arg(cepheler.size()));
        const design::CepheRow &cephe = cepheler[size_t(girdi.CepheNo - 1)];
        std::vector<design::KapakRow> kapaklar;
        const design::SeriRow seri = seriVeKapaklar(dm, cephe.BALKONSISTEMI, kapaklar);
        // Placement runs before the number checks, so its refusal is reported first.
        const MenfezYeri yer = menfezYerlestir(girdi, cephe, seri, kapaklar);

        bool capSayi = false;
        // " 12 " is accepted as 12; "0", "-5" and "12.5" are refused.
        const long long cap = girdi.Cap.trimmed().toLongLong(&capSayi);
        if (!capSayi || cap <= 0)
            throw Error(QStringLiteral("Deliğin çapı '%1' sıfırdan büyük bir tam sayı olmalı "
                                       "(mm).")
                            .arg(girdi.Cap));
        bool ustSayi = false;
        // The top distance is only checked for being an integer (negatives pass) and is stored as
        // trimmed text.
        girdi.UstMesafe.trimmed().toLongLong(&ustSayi);
        if (!ustSayi)
            throw Error(QStringLiteral("Deliğin üstten uzaklığı '%1' bir tam sayı olmalı (mm).")
                            .arg(girdi.UstMesafe));

        kayit.CEPHEID = cephe.ID;
        kayit.KANATID = yer.KanatID;
        kayit.SOLMESAFE = yer.Mesafe;
        kayit.SISTEMNO = cephe.SISTEMNO;

        // The panel's hole row is changed in place, or a row is added: one hole per panel.
        Table menfez(dm.db(), QStringLiteral("MenfezYaz"));
        menfez.setTableName(mc::TABLO);
        menfez.setFilter(QStringLiteral("T.CEPHEID = ? AND T.KANATID = ?"),
                         {kayit.CEPHEID, kayit.KANATID});
        menfez.open();
        const bool varOlan = !menfez.isEmpty();
        if (varOlan)
            menfez.edit();
        else
            menfez.append();
        // A failed write cancels the pending edit or append so the table is not left mid-edit,
        // then passes the error on to be prefixed.
        try {
            menfez.setValue(mc::CEPHEID, kayit.CEPHEID);
            menfez.setValue(mc::KANATID, kayit.KANATID);
            menfez.setValue(mc::CAP, girdi.Cap.trimmed());
            menfez.setValue(mc::USTMESAFE, girdi.UstMesafe.trimmed());
            menfez.setValue(mc::SOLMESAFE, QVariant::fromValue<qint64>(kayit.SOLMESAFE));
            menfez.setValue(mc::MERKEZUZAKLIK, girdi.Uzaklik.trimmed());
            menfez.setValue(mc::YON, int(girdi.Yon));
            menfez.post();
        } catch (...) {
            menfez.cancel();
            throw;
        }
        // Further rows of the same panel (stored by older versions) go with the replaced one.
        while (varOlan && menfez.recordCount() > 1) {
            menfez.setRecNo(2);
            menfez.remove();
        }
    } catch (const Error &e) {
        throw Error(menfezHataMetni() + QStringLiteral("\n") + e.text(), e.detail());
    }

    // The row being changed goes only now that its replacement is stored; it stays when the
    // hole went into the same panel (that row was changed in place).
    if (eski && !(*eski == MenfezAnahtari{kayit.CEPHEID, kayit.KANATID}))
        dm.db().exec(QStringLiteral("DELETE FROM MENFEZ WHERE CEPHEID = ? AND KANATID = ?"),
                     {eski->CEPHEID, eski->KANATID});
    dm.IBTr.CommitRetaining();
    if (dm.T_Menfez->isActive())
        dm.T_Menfez->refresh();
    return kayit;
}

// Removes every row of the panel, including any extra rows.
void menfezSil(store::TDM &dm, const MenfezAnahtari &anahtar) {
    dm.db().exec(QStringLiteral("DELETE FROM MENFEZ WHERE CEPHEID = ? AND KANATID = ?"),
                 {anahtar.CEPHEID, anahtar.KANATID});
    dm.IBTr.CommitRetaining();
    if (dm.T_Menfez->isActive())
        dm.T_Menfez->refresh();
}

std::vector<MenfezRow> menfezleriOku(store::TDM &dm, int cepheId) {
    Table menfez(dm.db(), QStringLiteral("MenfezOku"));
    menfez.setTableName(mc::TABLO);
    menfez.setFilter(QStringLiteral("T.CEPHEID = ?"), {cepheId});
    menfez.open();
    // Fetches everything first so fetchedCount covers all rows of the facade.
    menfez.fetchAll();
    std::vector<MenfezRow> rows;
    for (int r = 0; r < menfez.fetchedCount(); ++r)
        rows.push_back(MenfezRow::fromRow(satirOkuyucu(menfez, r)));
    return rows;
}

MenfezKaydi delikAc(store::TDM &dm, const MenfezGirdisi &girdi, QChar decimalSeparator) {
    // No old key is given, so the hole only replaces any row already on its panel.
    const MenfezKaydi kayit = menfezKaydet(dm, girdi);
    try {
        design::BalkonHesaplaDM(dm, kayit.SISTEMNO, false, decimalSeparator);
    } catch (const Error &) {
        // The hole was already committed by menfezKaydet; this commit keeps the recalculation's
        // partial results as well before rethrowing.
        dm.IBTr.CommitRetaining(); // facades stored before the failure keep them
        throw;
    }
    dm.IBTr.CommitRetaining();
    return kayit;
}

} // namespace vc::drawing
