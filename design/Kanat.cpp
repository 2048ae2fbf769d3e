/*
 * Turns the panel editor's choices into a facade's new panel lists, and gives the editor's presets
 * for a drawn panel kind. kanatListeleriniHazirla pads the stored lists and writes the chosen
 * panel's codes and width. It checks every hand-set width. Only when the arm box was clicked does
 * it write the arm allowances of the panel and its neighbour. Each early return hands back the
 * lists as far as they were written.
 */
#include "design/Kanat.h"

#include "core/Numbers.h"
#include "design/PanelList.h"

#include <climits>

namespace vc::design {

namespace PL = PanelList;

namespace {

// Pads only; a longer string or list is kept whole.
QString doldur(QString codes, int n) {
    while (codes.size() < n)
        codes.append(u'0');
    return codes;
}

QStringList doldur(QStringList lines, int n) {
    while (lines.size() < n)
        lines.append(QString());
    return lines;
}

// A hand-set width the calculation can take as typed: a whole number of an integer column.
bool tamSayiMi(const std::optional<QString> &line) {
    if (!line)
        return false;
    // LLONG_MIN marks a failed parse, so text that is no number, or a number beyond int, is
    // refused.
    const long long v = toIntDef(*line, LLONG_MIN);
    return v != LLONG_MIN && v >= INT_MIN && v <= INT_MAX;
}

QChar hareketKodu(int kanatTipi, bool sola, QChar onceki) {
    switch (kanatTipi) {
    case KanatKayar:
        return sola ? u'1' : u'2';
    case KanatAcilir:
        return sola ? u'3' : u'4';
    case KanatSabit:
        return u'9';
    default:
        // No kind chosen (-1) keeps the panel's current code.
        return onceki;
    }
}

} // namespace

KanatListeleri kanatListeleriniHazirla(const CepheRow &cephe, const std::optional<SeriRow> &seri,
                                       const KanatGirdisi &g) {
    const int k = g.Kanat;
    const int toplam = g.ToplamKanat;

    // Padding lengths differ: SABIT and KOL only up to the edited panel, SABITCAM to the facade's
    // own panel count, the rest to the editor's panel count.
    QStringList sabitCam = doldur(PL::parseLines(cephe.SABITCAM), cephe.kanatSayisi());
    QString kanatDegistir = doldur(cephe.KANATDEGISTIR, toplam);
    QStringList kolBosluk = doldur(PL::parseLines(cephe.KOLBOSLUK), toplam);
    QString sabit = doldur(cephe.SABIT, k);
    QString kol = doldur(cephe.KOL, k);
    bool kolKullan = g.kolKullan;

    // Captures by reference, so each return reports the lists as they stand at that point.
    auto sonuc = [&](bool tamam) {
        return KanatListeleri{
            sabit,     kol,  kanatDegistir, PL::formatLines(sabitCam), PL::formatLines(kolBosluk),
            kolKullan, tamam};
    };

    // A panel outside the facade changes nothing.
    if (k < 1 || k > toplam)
        return sonuc(false);

    kol = PL::setCode(kol, k, kolKullan ? u'1' : u'0');
    sabit = PL::setCode(sabit, k, hareketKodu(g.kanatTipi, g.sola, PL::codeAt(sabit, k)));

    // The width is written before all hand-set widths are checked, so a typed "12.5" stops there
    // with this panel's codes and line already in the result and KOLBOSLUK untouched.
    if (g.olcuDegistir) {
        kanatDegistir = PL::setCode(kanatDegistir, k, u'1');
        sabitCam = PL::putLine(sabitCam, k, g.uzunluk);
    } else {
        kanatDegistir = PL::setCode(kanatDegistir, k, u'0');
        sabitCam = PL::putLine(sabitCam, k, QString());
    }

    // Every hand-set width must be a whole number before the arm allowances are touched.
    for (int i = 1; i <= toplam; ++i)
        if (PL::codeAt(kanatDegistir, i) == u'1' && !tamSayiMi(PL::lineAt(sabitCam, i)))
            return sonuc(false);

    const QChar tip = PL::codeAt(sabit, k);
    if (tip != u'3' && tip != u'4')
        kolKullan = false;

    if (!g.KanatKullanDegisti)
        return sonuc(true);
    if (!seri)
        return sonuc(false);

    const bool tek = cephe.kanatSayisi() == 1;
    // The neighbour that shares the arm: the panel on the side the panel opens from.
    const int komsu = tip == u'4' ? k - 1 : k + 1;
    const bool komsuVar = komsu >= 1 && komsu <= toplam;
    if (kolKullan) {
        // The panel's own line is written before the neighbour check, so a missing neighbour still
        // leaves it set.
        kolBosluk = PL::putLine(kolBosluk, k, intText(tek ? seri->KOLBOSLUKTEK : seri->KOLBOSLUK));
        if (tek)
            return sonuc(true);
        if (!komsuVar)
            return sonuc(false);
        kolBosluk = PL::putLine(kolBosluk, komsu, intText(seri->KOLBOSLUK2));
    } else {
        kolBosluk = PL::putLine(kolBosluk, k, QString());
        if (tek)
            return sonuc(true);
        if (!komsuVar)
            return sonuc(false);
        kolBosluk = PL::putLine(kolBosluk, komsu, QString());
    }
    return sonuc(true);
}

// Kinds 5 and 6 preset like 3 and 4; kind 9 presets Sabit with sola set.
std::optional<KanatOnAyari> kanatOnAyari(int tipi) {
    switch (tipi) {
    case 1:
        return KanatOnAyari{KanatKayar, true};
    case 2:
        return KanatOnAyari{KanatKayar, false};
    case 3:
    case 5:
        return KanatOnAyari{KanatAcilir, true};
    case 4:
    case 6:
        return KanatOnAyari{KanatAcilir, false};
    case 9:
        return KanatOnAyari{KanatSabit, true};
    default:
        return std::nullopt;
    }
}

bool kolluSeri(const SeriRow &seri) {
    return seri.ACIKLAMA.contains(QStringLiteral("CONTALI"));
}

} // namespace vc::design
