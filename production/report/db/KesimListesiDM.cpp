/*
 * Computes the open balcony's cut plan from the data module and turns it into the printed list.
 * kesimPlaniHesaplaDM reads the saw settings, the balcony colour and that colour's remnant stock,
 * then solves the plans and fills the list's header and facade positions. kesimListesiniKur hands
 * the prepared data sets and variables to a report. kesimPlaniKomutu ties these together for the
 * command line.
 */
#include "production/report/db/KesimListesiDM.h"

#include "design/db/CepheDM.h"
#include "production/cut/db/KesimDM.h"
#include "production/db/ArtikDM.h"
#include "production/db/KesimAyarDM.h"
#include "reports/engine/PdfExport.h"
#include "reports/engine/Report.h"
#include "store/Columns.h"
#include "store/DMod.h"

#include <QSaveFile>
#include <QTextStream>
#include <memory>

namespace vc::production {

namespace {

// A RAL of "0" counts as none, so such a facade falls back to its SISTEM finish; a RAL of " 9016 "
// gives "RAL 9016".
QString renkMetni(const design::CepheRow &c) {
    const QString ral = c.RAL.trimmed();
    if (!ral.isEmpty() && ral != QLatin1String("0"))
        return QStringLiteral("RAL ") + ral;
    return c.SISTEM.trimmed();
}

} // namespace

QString balkonRengi(store::TDM &dm) {
    const std::vector<design::CepheRow> cepheler = design::cepheleriOku(*dm.T_Cephe);
    // Only the first facade decides the colour.
    return cepheler.empty() ? QString() : renkMetni(cepheler.front());
}

ArtikStogu artikStogu(store::TDM &dm, const QString &renk) {
    ArtikStogu stok;
    for (const ArtikRow &r : tumArtiklar(dm)) {
        // Colours must match exactly, with case, so "beyaz" remnants are not offered for "BEYAZ".
        if (r.RENK != renk)
            continue;
        StokArtik a;
        a.id = r.ID;
        a.uzunluk = r.UZUNLUK;
        stok[r.PROFIL].push_back(a);
    }
    return stok;
}

BalkonKesimPlani kesimPlaniHesaplaDM(store::TDM &dm, QChar ondalik) {
    namespace col = store::col;
    BalkonKesimPlani p;
    KesimListesiGirdisi &g = p.liste;
    g.ayar = kesimAyarlariOku(dm);
    g.Renk = balkonRengi(dm);
    // The stock is filtered by g.Renk, so the colour must be read before the plans are solved.
    g.planlar = kesimPlaniHazirla(dm, g.ayar, ondalik, artikStogu(dm, g.Renk));
    p.balkonId = dm.T_Balkon->asInt(col::balkon::ID);
    g.Unvan = dm.T_Cari->asString(col::cari::UNVAN);
    g.Aciklama = dm.T_Balkon->asString(col::balkon::ACIKLAMA);
    g.Tarih = QDate::currentDate();
    g.OndalikAyirac = ondalik;
    // Positions count from 1 in the order cepheleriOku returns the facades, so the third gives
    // "C3" in piece labels.
    int sira = 0;
    for (const design::CepheRow &c : design::cepheleriOku(*dm.T_Cephe))
        g.cepheSirasi.insert(c.ID, ++sira);
    return p;
}

void kesimListesiniKur(reports::Report &rapor, KesimListesiVerisi &veri, const QString &dosya) {
    const reports::ReportTemplate varsayilan = kesimListesiVarsayilan();
    rapor.loadFromFile(dosya, &varsayilan);
    rapor.addDataSet(&veri.T_KesimBoy);
    rapor.addDataSet(&veri.T_KesimProfil);
    rapor.addDataSet(&veri.T_KesimSigmayan);
    for (const auto &[ad, deger] : veri.Degiskenler)
        rapor.setVariableValue(ad, deger);
}

namespace {

// The cut list of a plan laid out, ready for export.
std::unique_ptr<reports::Report> kesimListesiRaporu(KesimListesiVerisi &veri) {
    auto rapor = std::make_unique<reports::Report>();
    // The report keeps pointers into the caller's veri, which must outlive it.
    kesimListesiniKur(*rapor, veri);
    rapor->prepare();
    return rapor;
}

} // namespace

void kesimPlaniKomutu(store::TDM &dm, const QString &jsonDosyasi, const QString &pdfDosyasi,
                      QChar ondalik, QTextStream &out) {
    const BalkonKesimPlani plan = kesimPlaniHesaplaDM(dm, ondalik);
    const std::vector<ProfilPlani> &planlar = plan.liste.planlar;
    KesimListesiVerisi veri;
    std::unique_ptr<reports::Report> rapor;
    // The report is built only for a PDF, and before the JSON is written, so a bad template throws
    // before any file exists.
    if (!pdfDosyasi.isEmpty()) {
        veri = kesimListesiHazirla(plan.liste);
        rapor = kesimListesiRaporu(veri);
    }
    if (!jsonDosyasi.isEmpty()) {
        QSaveFile f(jsonDosyasi);
        const QByteArray json = kesimPlaniJson(planlar);
        // QSaveFile replaces the target only on commit, so a short write or a failed commit leaves
        // an earlier file as it was.
        if (!f.open(QIODevice::WriteOnly) || f.write(json) != json.size() || !f.commit())
            throw Error(QStringLiteral("Kesim planı dosyası yazılamadı: %1").arg(jsonDosyasi),
                        f.errorString());
    }
    if (rapor)
        reports::exportPdf(rapor->prepared(), pdfDosyasi, QStringLiteral("Kesim Listesi"));
    for (const ProfilPlani &p : planlar)
        out << p.ad << '\t' << p.boylar.size() << '\t' << p.altSinir << '\t' << p.listeBoyu << '\t'
            << p.sigmayan.size() << '\n';
}

} // namespace vc::production
