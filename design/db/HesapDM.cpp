#include "design/db/HesapDM.h"

#include "store/DMod.h"

namespace vc::design {


using store::Table;

namespace {

ColumnReader rowReader(const Table &t, int row) {
    return [&t, row](const QString &column) {
        const int c = t.fieldIndex(column);
        return c < 0 ? QVariant() : t.valueAt(row, c);
    };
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

SeriRow seriOku(const Table &T_Seri) {
    return SeriRow::fromRow([&T_Seri](const QString &column) {
        return T_Seri.hasField(column) ? T_Seri.value(column) : QVariant();
    });
}

QString BalkonHesaplaDM(store::TDM &dm, const QString &sistemNo, bool Sifirla,
                        QChar decimalSeparator) {
    Table &cephe = *dm.T_Cephe;
    try {
        BalkonHesapInput input;
        input.cepheler = cepheleriOku(cephe);
        input.sistemNo = sistemNo;
        input.seri = seriOku(*dm.T_Seri);
        input.kapaklar = kapaklariOku(*dm.T_Kapak);
        input.Sifirla = Sifirla;
        input.decimalSeparator = decimalSeparator;
        const BalkonHesapResult result = BalkonHesapla(input);

        // Each facade is posted on its own, in place: the cursor does not wander through the
        // rows (no scroll events, vent holes not re-read for every facade).
        const int idColumn = cephe.fieldIndex(QStringLiteral("ID"));
        for (const CepheSonucu &c : result.cepheler) {
            if (!c.cleared && !c.computed)
                continue;
            if (cephe.valueAt(c.index, idColumn).toInt() != c.ID)
                throw vc::Error(QStringLiteral("Cephe %1 bulunamadı.").arg(c.ID));
            if (c.cleared)
                cephe.updateRow(c.index, {{QStringLiteral("CAMUZUNLUK"), QString()}});
            if (c.computed)
                cephe.updateRow(c.index, {{QStringLiteral("CAMUZUNLUK"), c.CAMUZUNLUK},
                                          {QStringLiteral("BAZAUZUNLUK"), c.BAZAUZUNLUK},
                                          {QStringLiteral("CAMTOPLAM"), c.CAMTOPLAM}});
        }
        if (!result.ok())
            return result.message();
        cephe.last();
        return {};
    } catch (const vc::Error &e) {
        if (cephe.isEditing())
            cephe.cancel();
        return QStringLiteral("HATA: 0 - ") + e.message();
    }
}

FitilResult GetFitilBilgileriDM(store::TDM &dm, const QString &sistemNo) {
    FitilResult result;
    Table &cephe = *dm.T_Cephe;
    try {
        FitilInput input;
        input.cepheler = cepheleriOku(cephe);
        input.sistemNo = sistemNo;
        int first = -1, last = -1;
        for (int i = 0; i < int(input.cepheler.size()); ++i) {
            if (input.cepheler[size_t(i)].SISTEMNO != sistemNo)
                continue;
            if (first < 0)
                first = i;
            last = i;
        }
        if (first >= 0) {
            // The series of the system's first facade becomes the current series.
            dm.T_Seri->locate(QStringLiteral("ID"), input.cepheler[size_t(first)].BALKONSISTEMI);
            input.seri = seriOku(*dm.T_Seri);
        }
        result = GetFitilBilgileri(input);
        if (last >= 0)
            cephe.setRecNo(last + 1);
    } catch (const vc::Error &e) {
        result.error = e.message();
    }
    return result;
}

} // namespace vc::design
