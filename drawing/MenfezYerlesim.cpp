/*
 * Turns typed hole input into a panel and an offset, and stored hole rows into drawing
 * measurements. menfezYerlestir checks the typed distance, reads the facade's glass widths with
 * camGenislikleri, derives the start allowance and the pane gap with menfezKapakPayi, and walks
 * the panes with menfezYeriBul. delikOlcusu is the single step from a MENFEZ row to side distance,
 * top distance and diameter; delikMerkezi and DelikResmi both build on it, so the centre
 * coordinates and the picture agree.
 */
#include "drawing/MenfezYerlesim.h"

#include "core/Error.h"
#include "core/Numbers.h"
#include "design/PanelList.h"
#include "drawing/Canvas.h"
#include "store/Columns.h"

namespace vc::drawing {

namespace {

// A typed whole number; nothing when the text is empty or not a whole number.
std::optional<long long> tamSayi(const QString &text) {
    // The text is trimmed and read in base 10: " 40 " gives 40, while "12.5", an empty text or a
    // value beyond long long give nothing.
    bool ok = false;
    const long long v = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<long long>(v) : std::nullopt;
}

long long mm(double v) {
    // Halves go to the even neighbour: 20.5 becomes 20 and 21.5 becomes 22.
    return roundHalfEven(v);
}

} // namespace

MenfezRow MenfezRow::fromRow(const design::ColumnReader &column) {
    namespace c = store::col::menfez;
    // A missing or null column is 0; a value QVariant cannot convert is read again from its text
    // through toIntDef, with 0 as the default.
    auto integer = [&column](const QString &name) {
        const QVariant v = column(name);
        if (!v.isValid() || v.isNull())
            return 0;
        bool ok = false;
        const int i = v.toInt(&ok);
        return ok ? i : int(toIntDef(v.toString(), 0));
    };
    MenfezRow r;
    r.CEPHEID = integer(c::CEPHEID);
    r.KANATID = integer(c::KANATID);
    r.CAP = integer(c::CAP);
    r.USTMESAFE = integer(c::USTMESAFE);
    r.SOLMESAFE = integer(c::SOLMESAFE);
    const QVariant merkez = column(c::MERKEZUZAKLIK);
    // The flag is tested on the raw value: a stored 0 sets it, while an empty or null value does
    // not, even though MERKEZUZAKLIK is 0 in both cases.
    r.MERKEZUZAKLIKVAR = merkez.isValid() && !merkez.isNull() && !merkez.toString().isEmpty();
    r.MERKEZUZAKLIK = integer(c::MERKEZUZAKLIK);
    r.YON = integer(c::YON);
    return r;
}

MenfezKapakPayi menfezKapakPayi(const std::vector<design::KapakRow> &kapaklar, int kasaPayi) {
    MenfezKapakPayi p;
    for (const design::KapakRow &k : kapaklar) {
        const long long bas = mm(k.BASLANGICACI);
        const long long bit = mm(k.BITISACI);
        // Both ends of the range are inclusive. Example: a cover from -45° to 45° with left
        // thickness 20.4 and kasaPayi 5 adds 20 + 5 - 1 = 24; each further cover holding 0° adds
        // its own share.
        if (bas <= 0 && 0 <= bit)
            p.BasPayi += mm(k.SOLKAPAKETKALINLIGI) + kasaPayi - 1;
        if (bas <= 180 && 180 <= bit)
            p.B = 2 * mm(k.SAGKAPAKETKALINLIGI);
    }
    return p;
}

MenfezYeri menfezYeriBul(long long d, MenfezYonu yon, const std::vector<long long> &camlar,
                         long long B) {
    const int n = int(camlar.size());
    if (n == 0)
        throw Error(QStringLiteral("Deliğin açılacağı kanat yok."));
    auto w = [&camlar](int k) { return camlar[size_t(k - 1)]; };
    if (yon == MenfezYonu::Soldan) {
        // A d smaller than the first pane plus B stays in that panel, negative values included.
        int k = 1;
        // Example: panes {1000, 800, 900}, B 10, d 1500 from the left. Since 1500 >= 1010, 490 is
        // left for panel 2; 490 < 810 stops the walk, giving {2, 490}. From the right the walk
        // starts at panel 3: 1500 - 910 = 590, giving {2, 590}.
        while (k < n && d >= w(k) + B) {
            d -= w(k) + B;
            ++k;
        }
        return {k, d};
    }
    int k = n;
    while (k > 1 && d >= w(k) + B) {
        d -= w(k) + B;
        --k;
    }
    return {k, d};
}

std::vector<long long> camGenislikleri(const design::CepheRow &cephe, int cepheNo) {
    const QStringList satirlar = design::PanelList::parseLines(cephe.CAMUZUNLUK);
    if (satirlar.isEmpty())
        throw Error(QStringLiteral("%1 numaralı cephenin cam ölçüleri hesaplanmamış; deliğin "
                                   "açılacağı kanat bulunamadı. Cephenin ölçülerini ve kanat "
                                   "sayısını düzeltip balkonu yeniden hesaplatın.")
                        .arg(cepheNo));
    std::vector<long long> camlar;
    camlar.reserve(size_t(satirlar.size()));
    for (int i = 0; i < satirlar.size(); ++i) {
        const std::optional<long long> w = tamSayi(satirlar[i]);
        if (!w)
            throw Error(QStringLiteral("%1 numaralı cephenin %2. kanadının cam ölçüsü "
                                       "(CAMUZUNLUK) '%3' bir tam sayı değil. Balkonu yeniden "
                                       "hesaplatın.")
                            .arg(cepheNo)
                            .arg(i + 1)
                            .arg(satirlar[i]));
        camlar.push_back(*w);
    }
    return camlar;
}

MenfezYeri menfezYerlestir(const MenfezGirdisi &girdi, const design::CepheRow &cephe,
                           const design::SeriRow &seri,
                           const std::vector<design::KapakRow> &kapaklar) {
    // Empty text is caught first, so it gets its own message instead of the "not a whole number"
    // one.
    if (girdi.Uzaklik.trimmed().isEmpty())
        throw Error(QStringLiteral("Merkeze olan uzaklığı (mm) girin."));
    const std::optional<long long> uzaklik = tamSayi(girdi.Uzaklik);
    if (!uzaklik)
        throw Error(QStringLiteral("Merkeze olan uzaklık '%1' bir tam sayı değil; milimetre "
                                   "olarak tam sayı girin.")
                        .arg(girdi.Uzaklik));
    const std::vector<long long> camlar = camGenislikleri(cephe, girdi.CepheNo);
    const MenfezKapakPayi pay = menfezKapakPayi(kapaklar, seri.KASAPAYI);
    // BasPayi is subtracted for either direction: 1524 typed with BasPayi 24 walks from 1500.
    return menfezYeriBul(*uzaklik - pay.BasPayi, girdi.Yon, camlar, pay.B);
}

DelikOlcusu delikOlcusu(const MenfezRow &menfez, int camGenisligi, int camBosluk) {
    DelikOlcusu o;
    // Example for the next lines: a pane 801 wide with YON 1 and SOLMESAFE 0 gives 400.5.
    // USTMESAFE 300 with camBosluk 13 gives 300 - 6 = 294, because the integer division drops the
    // half.
    o.Soldan = menfez.YON == int(MenfezYonu::Soldan);
    // A centred hole (0 from the left) is half the pane from either edge.
    o.YanMesafe = o.Soldan && menfez.SOLMESAFE == 0 ? camGenisligi / 2.0 : menfez.SOLMESAFE;
    // From the top edge of the glass, not of the facade.
    o.UstMesafe = menfez.USTMESAFE - camBosluk / 2;
    o.Cap = menfez.CAP;
    return o;
}

DelikMerkezi delikMerkezi(const MenfezRow &menfez, int camGenisligi, int camYuksekligi,
                          int camBosluk) {
    const DelikOlcusu o = delikOlcusu(menfez, camGenisligi, camBosluk);
    // Example: a pane 800 x 1200 with YON 2, SOLMESAFE 150 and top distance 294 puts the centre at
    // (650, 906).
    return {o.Soldan ? o.YanMesafe : camGenisligi - o.YanMesafe,
            double(camYuksekligi) - o.UstMesafe};
}

QImage DelikResmi(const MenfezRow &menfez, int camGenisligi, int camBosluk) {
    const DelikOlcusu o = delikOlcusu(menfez, camGenisligi, camBosluk);
    // The pane, the hole and the lines are fixed pixel shapes, the same for every hole; only the
    // printed numbers come from the row.
    Canvas c(DelikResmiGenislik, DelikResmiYukseklik);
    c.setPenColor(Qt::black);
    c.setBrushColor(Qt::white);
    // The pane and the hole.
    c.rectangle(5, 5, 95, 145);
    c.ellipse(30, 20, 70, 60);
    // Dimension lines from the measuring side to the centre, then up to the top.
    c.moveTo(o.Soldan ? 20 : 80, 40);
    c.lineTo(50, 40);
    c.lineTo(50, 10);
    // Whole millimetres: the half of a centred hole on an odd pane is cut off.
    const QString yan = intText(static_cast<long long>(o.YanMesafe));
    // On the right side the text ends at x 90, because its width is subtracted from 90.
    c.textOut(o.Soldan ? 10 : 90 - c.textWidth(yan), 30, yan);
    c.textOut(55, 10, intText(o.UstMesafe));
    c.textOut(10, 60, QStringLiteral("R: ") + intText(o.Cap));
    return c.image();
}

} // namespace vc::drawing
