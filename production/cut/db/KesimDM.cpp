/*
 * Builds the bar-cut plan of the open balcony from the data module and runs it as a command.
 * kesimPlaniHazirla calculates and draws the first system to get the opening-panel count, then
 * reads the material list's input with that count and plans every bar item with the given settings
 * and stock. kesimPlaniCalistir plans without stock, writes the JSON first when a path is given,
 * and only then prints one tab-separated line per profile.
 */
#include "production/cut/db/KesimDM.h"

#include "core/Error.h"
#include "reports/cost/db/MaliyetDM.h"
#include "store/DMod.h"

#include <QSaveFile>
#include <QTextStream>

namespace vc::production {

std::vector<ProfilPlani> kesimPlaniHazirla(store::TDM &dm, const KesimAyarlari &ayar, QChar ondalik,
                                           const ArtikStogu &stok) {
    const int acilirKanat = reports::cost::ilkSistemiHesaplaCiz(dm, ondalik);
    return balkonKesimPlani(reports::cost::maliyetGirdisiOku(dm, acilirKanat), ayar, stok);
}

void kesimPlaniCalistir(store::TDM &dm, const KesimAyarlari &ayar, const QString &jsonDosyasi,
                        QChar ondalik, QTextStream &out) {
    const std::vector<ProfilPlani> planlar = kesimPlaniHazirla(dm, ayar, ondalik);
    if (!jsonDosyasi.isEmpty()) {
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // open, short write or commit throws without leaving a partial plan file.
        QSaveFile f(jsonDosyasi);
        const QByteArray json = kesimPlaniJson(planlar);
        if (!f.open(QIODevice::WriteOnly) || f.write(json) != json.size() || !f.commit())
            throw Error(QStringLiteral("Kesim planı dosyası yazılamadı: %1").arg(jsonDosyasi),
                        f.errorString());
    }
    for (const ProfilPlani &p : planlar)
        out << p.ad << '\t' << p.boylar.size() << '\t' << p.altSinir << '\t' << p.listeBoyu << '\t'
            << p.sigmayan.size() << '\n';
}

} // namespace vc::production
