/*
 * Runs the balcony calculation and the seal count against the data module's tables. It reads the
 * facades, series and covers into input structs, calls the pure calculation, and writes each
 * changed facade back by its row position. Errors become HesapHatasi for the calculation and sit
 * in the result for the seal count. Both functions leave the facade cursor on a defined row.
 */
#include "design/db/HesapDM.h"

#include "store/Columns.h"
#include "store/DMod.h"

namespace vc::design {

using store::Table;
namespace cc = store::col::cephe;

SeriRow acikBalkonSerisi(store::TDM &dm) {
    Table &seri = *dm.T_Seri;
    Table &balkon = *dm.T_Balkon;
    // With no open balcony row, seriId stays empty, and the current T_Seri row is used as it is.
    const QString seriId = balkon.isActive() && !balkon.isEmpty()
                               ? balkon.asString(store::col::balkon::BALKONID)
                               : QString();
    // Only when the current series differs from the balcony's is a locate attempted, and only a
    // failed locate throws. The IDs are compared as text.
    if (!seriId.isEmpty() && seri.asString(store::col::seri::ID) != seriId &&
        !seri.locate(store::col::seri::ID, seriId)) {
        throw Error(QStringLiteral("Seri bulunamadı: \"%1\" balkonunun serisi (%2) silinmiş. "
                                   "Balkonu \"Düzenle\" ile açıp bir seri seçin.")
                        .arg(balkon.asString(store::col::balkon::ACIKLAMA), seriId));
    }
    return seriOku(seri);
}

void BalkonHesaplaDM(store::TDM &dm, const QString &sistemNo, bool Sifirla,
                     QChar decimalSeparator) {
    Table &cephe = *dm.T_Cephe;
    try {
        BalkonHesapInput input;
        input.seri = acikBalkonSerisi(dm);
        input.cepheler = cepheleriOku(cephe);
        input.sistemNo = sistemNo;
        input.kapaklar = kapaklariOku(*dm.T_Kapak);
        input.Sifirla = Sifirla;
        input.decimalSeparator = decimalSeparator;
        // The calculation works on copies, so nothing is written until its results are walked
        // below.
        const BalkonHesapResult result = BalkonHesapla(input);

        // Each facade is posted on its own, in place: the cursor does not wander through the
        // rows (no scroll events, vent holes not re-read for every facade).
        const int idColumn = cephe.fieldIndex(cc::ID);
        for (const CepheSonucu &c : result.cepheler) {
            // Facades the calculation neither cleared nor recomputed are left untouched.
            if (!c.cleared && !c.computed)
                continue;
            // c.index is the facade's fetched position, in the order cepheleriOku read them. The
            // ID check stops a write to the wrong facade if the rows have moved since.
            if (cephe.valueAt(c.index, idColumn).toInt() != c.ID)
                throw Error(QStringLiteral("Cephe %1 bulunamadı.").arg(c.ID));
            // A facade cleared and computed again is written once, with the new values.
            if (c.computed)
                cephe.updateRow(c.index, {{cc::CAMUZUNLUK, c.CAMUZUNLUK},
                                          {cc::BAZAUZUNLUK, c.BAZAUZUNLUK},
                                          {cc::CAMTOPLAM, c.CAMTOPLAM}});
            else if (c.cleared)
                cephe.updateRow(c.index, {{cc::CAMUZUNLUK, QString()}});
        }
        // The failure is raised only after the facades that were finished have been written, so
        // those keep their new lists.
        if (result.hata)
            throw *result.hata;
        cephe.last();
    } catch (const Error &e) {
        // Drops a pending edit so that no half-written facade is posted later.
        if (cephe.isEditing())
            cephe.cancel();
        throw HesapHatasi(e);
    }
}

FitilResult GetFitilBilgileriDM(store::TDM &dm, const QString &sistemNo) {
    FitilResult result;
    Table &cephe = *dm.T_Cephe;
    try {
        FitilInput input;
        input.cepheler = cepheleriOku(cephe);
        input.sistemNo = sistemNo;
        // Example: facade systems "1", "2", "1", "3" with sistemNo "1" give first 0 and last 2.
        int first = -1, last = -1;
        for (int i = 0; i < int(input.cepheler.size()); ++i) {
            if (input.cepheler[size_t(i)].SISTEMNO != sistemNo)
                continue;
            if (first < 0)
                first = i;
            last = i;
        }
        // When no facade belongs to the system, input.seri stays a default SeriRow.
        if (first >= 0) {
            // The series of the system's first facade becomes the current series.
            dm.T_Seri->locate(store::col::seri::ID, input.cepheler[size_t(first)].BALKONSISTEMI);
            // The series is read from T_Seri's current row after the locate.
            input.seri = seriOku(*dm.T_Seri);
        }
        result = GetFitilBilgileri(input);
        if (last >= 0)
            cephe.setRecNo(last + 1);
    } catch (const Error &e) {
        // The error is not thrown: it is handed back in result.hata.
        result.hata = e;
    }
    return result;
}

} // namespace vc::design
