/*
 * Reads the facade rows of one system for the plan view, sizes the picture from a screen size,
 * draws the outline into a PNG file and parses the three slider values given as text on the
 * command line. Drawing refuses a system without facades and a file that cannot be written.
 */
#include "drawing/db/UsttenDM.h"

#include "core/Error.h"
#include "design/db/CepheDM.h"
#include "store/DMod.h"

namespace vc::drawing {

std::vector<design::CepheRow> usttenGorunumCepheleri(store::TDM &dm, const QString &sistemNo) {
    std::vector<design::CepheRow> cepheler;
    for (design::CepheRow &c : design::cepheleriOku(*dm.T_Cephe))
        if (c.SISTEMNO == sistemNo)
            cepheler.push_back(std::move(c));
    return cepheler;
}

QSize usttenGorunumBoyutu(QSize ekran) {
    // Five pixels narrower and fifty lower than the screen, never below 1 by 1: 1024 x 768 gives
    // 1019 x 718, and 3 x 40 gives 1 x 1.
    return QSize(std::max(ekran.width() - 5, 1), std::max(ekran.height() - 50, 1));
}

UsttenGorunumSonucu usttenGorunumPngYaz(store::TDM &dm, const QString &sistemNo,
                                        const PlanAyarlari &ayar, const QString &png) {
    const std::vector<design::CepheRow> cepheler = usttenGorunumCepheleri(dm, sistemNo);
    if (cepheler.empty())
        throw Error(QStringLiteral("%1 numaralı sistemde çizilecek cephe yok.").arg(sistemNo));
    UsttenGorunumSonucu sonuc =
        UsttenGorunumCiz(cepheler, usttenGorunumBoyutu(kUsttenGorunumCliEkrani), ayar);
    if (!sonuc.Resim.save(png, "PNG"))
        throw Error(QStringLiteral("Resim yazılamadı: %1").arg(png),
                    QStringLiteral("QImage::save(%1, PNG)").arg(png));
    return sonuc;
}

namespace {

int ayarOku(const QString &metin, int enBuyuk, const QString &ad) {
    // Blank text means 0, the lowest slider position.
    if (metin.trimmed().isEmpty())
        return 0;
    bool ok = false;
    // Base 10 after trimming: " 45 " gives 45, while "-1" or an angle of "360" is refused.
    const int v = metin.trimmed().toInt(&ok, 10);
    if (!ok || v < 0 || v > enBuyuk)
        throw Error(QStringLiteral("%1 için 0 ile %2 arasında bir tam sayı yazın (yazılan: %3).")
                        .arg(ad)
                        .arg(enBuyuk)
                        .arg(metin));
    return v;
}

} // namespace

PlanAyarlari planAyarlariOku(const QString &aci, const QString &sol, const QString &ust) {
    // The option names appear in the refusal message.
    return PlanAyarlari{ayarOku(aci, plan::AciEnBuyuk, QStringLiteral("--angle")),
                        ayarOku(sol, plan::SolEnBuyuk, QStringLiteral("--left")),
                        ayarOku(ust, plan::UstEnBuyuk, QStringLiteral("--top"))};
}

} // namespace vc::drawing
