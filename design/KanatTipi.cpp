/*
 * Holds per-position panel types for a whole system and derives them from the facades' panel
 * counts and SABIT codes. KanatPozisyonlari is a 1-based array: reads outside 1..size give 0 and
 * writes there are dropped, so neighbour lookups at the ends need no checks. GetFitilBilgileri
 * runs kanatSayisiHatasi before grupTipleri, which sizes the array from the summed counts.
 * kolTipleri turns group types into arm types.
 */
#include "design/KanatTipi.h"

namespace vc::design {

KanatPozisyonlari::KanatPozisyonlari(int panelCount)
    : count_(panelCount > 0 ? panelCount : 0), values_(static_cast<size_t>(count_) + 1, 0) {}

int KanatPozisyonlari::at(int pos) const {
    if (pos < 1 || pos > count_)
        return 0;
    return values_[static_cast<size_t>(pos)];
}

void KanatPozisyonlari::set(int pos, int value) {
    if (pos < 1 || pos > count_)
        return;
    values_[static_cast<size_t>(pos)] = value;
}

std::optional<QString> kanatSayisiHatasi(const std::vector<const CepheRow *> &facades) {
    int sira = 0;
    for (const CepheRow *f : facades) {
        ++sira;
        for (const int count : {f->SOLKANATSAYISI, f->SAGKANATSAYISI}) {
            // Only the first bad count is reported; sira is the facade's place in the given list,
            // from 1.
            if (count > kEnFazlaKanat || count < 0)
                return QStringLiteral("%1. cephe (sıra %2): kanat sayısı geçersiz: %3. Kanat "
                                      "sayısı 0 ile %4 arasında olmalıdır.")
                    .arg(sira)
                    .arg(f->SIRANO)
                    .arg(count)
                    .arg(kEnFazlaKanat);
        }
    }
    return std::nullopt;
}

KanatPozisyonlari grupTipleri(const std::vector<const CepheRow *> &facades) {
    long long total = 0;
    for (const CepheRow *f : facades)
        total += f->kanatSayisi();
    // Summed in long long and clamped at 0 before sizing.
    KanatPozisyonlari types(static_cast<int>(std::max(0LL, total)));

    int q = 0;
    for (const CepheRow *f : facades) {
        for (int i = 1; i <= f->SOLKANATSAYISI; ++i)
            types.set(q + i, 1);
        for (int i = 1; i <= f->SAGKANATSAYISI; ++i)
            types.set(q + f->SOLKANATSAYISI + i, 2);
        // Every character counts, also those beyond the panel count; they land on the
        // next facade's positions, which that facade overwrites, and are dropped after the
        // system's last panel.
        for (int k = 1; k <= f->SABIT.size(); ++k) {
            const QChar c = f->SABIT.at(k - 1);
            // '3' and '4' override the side-based 1 or 2; other characters leave it. E.g. two
            // left, one right and SABIT "004" give 1,1,4.
            if (c == u'3')
                types.set(q + k, 3);
            else if (c == u'4')
                types.set(q + k, 4);
        }
        q += f->kanatSayisi();
    }
    return types;
}

KanatPozisyonlari kolTipleri(const KanatPozisyonlari &grupTipi) {
    KanatPozisyonlari arms(grupTipi.size());
    for (int pos = 1; pos <= grupTipi.size(); ++pos) {
        const int before = grupTipi.at(pos - 1);
        const int after = grupTipi.at(pos + 1);
        switch (grupTipi.at(pos)) {
        case 1:
            // The first of a left run (no 1 or 3 before it) takes 3, the last of a right run 4.
            // E.g. groups 1,1,2,2 give 3,1,2,4; a group 4 position gives 0.
            arms.set(pos, (before != 1 && before != 3) ? 3 : 1);
            break;
        case 2:
            arms.set(pos, (after != 2 && after != 4) ? 4 : 2);
            break;
        case 3:
            arms.set(pos, 9);
            break;
        default:
            arms.set(pos, 0);
            break;
        }
    }
    return arms;
}

} // namespace vc::design
