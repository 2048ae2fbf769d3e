/*
 * Runs the material list against the open database. ilkSistemiHesaplaCiz calculates, commits and
 * draws the balcony's first system to get its opening-panel count. maliyetGirdisiOku gathers the
 * facades, the series name and the seal allowance. maliyetRaporuCalistir chains these steps: it
 * builds the list, fills the T_Maliyet table, binds and prepares the report, writes the requested
 * PDF, XLSX and JSON files, and prints tab-separated rows. The list needs the opening-panel count,
 * which only the drawing returns, so the calculation must run first.
 */
#include "reports/cost/db/MaliyetDM.h"

#include "core/Error.h"
#include "design/db/CepheDM.h"
#include "design/db/HesapDM.h"
#include "drawing/db/CizimDM.h"
#include "reports/cost/Rapor.h"
#include "reports/engine/MemTable.h"
#include "reports/engine/PdfExport.h"
#include "reports/engine/Report.h"
#include "reports/engine/XlsxExport.h"
#include "store/Columns.h"
#include "store/DMod.h"

#include <QFile>
#include <QTextStream>

namespace vc::reports::cost {

namespace col = store::col;

MaliyetGirdisi maliyetGirdisiOku(store::TDM &dm, int acilirKanat) {
    MaliyetGirdisi g;
    for (const design::CepheRow &c : design::cepheleriOku(*dm.T_Cephe))
        g.cepheler.push_back(
            {c.UZUNLUK, c.YUKSEKLIK, c.SOLKANATSAYISI, c.SAGKANATSAYISI, c.ACISI, c.ID});
    // With no facade rows there is no current BALKONSISTEMI to look up, so seriAdi stays empty.
    if (!dm.T_Cephe->isEmpty()) {
        const int seri = design::cepheOku(*dm.T_Cephe).BALKONSISTEMI;
        // The series ID is an int formatted straight into the SQL. A series ID with no row gives
        // an empty name.
        g.seriAdi = dm.ExecSQL(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
                                   .arg(col::seri::ACIKLAMA, col::seri::TABLO, col::seri::ID)
                                   .arg(seri));
    }
    g.fitilPayi = design::seriOku(*dm.T_Seri).FITILPAYI;
    g.acilirKanat = acilirKanat;
    return g;
}

int ilkSistemiHesaplaCiz(store::TDM &dm, QChar ondalik) {
    // The first system tab: the lowest system number among the balcony's facades.
    store::Statement q(dm.db(),
                       QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %3 = ? ORDER BY %1")
                           .arg(col::cephe::SISTEMNO, col::cephe::TABLO, col::cephe::BALKONID));
    q.bind(0, dm.T_Balkon->value(col::balkon::ID));
    q.open();
    // Falls back to system "1" when the balcony has no facades. A NULL system number becomes an
    // empty string.
    QString ilk = QStringLiteral("1");
    if (q.fetch())
        ilk = q.isNull(0) ? QString() : q.value(0).toString();
    q.close();
    try {
        design::BalkonHesaplaDM(dm, ilk, false, ondalik);
    } catch (const Error &) {
        // The commit comes before the rethrow, so the facades stored before the failure stay in
        // the database, just as they do after the window's failed calculation.
        dm.IBTr.CommitRetaining(); // facades stored before the failure keep them
        throw;
    }
    dm.IBTr.CommitRetaining();
    const drawing::CizimRenkleri renk = drawing::cizimRenkleriOku(*dm.T_Cephe);
    // Draws for the screen target with the facade's glass and profile colours. Only the
    // opening-panel count of the result is used.
    return drawing::CepheleriCiz(drawing::cizimGirdisiOku(dm, ilk, renk.CamRengi, renk.ProfilRengi,
                                                          drawing::CizimHedefi::Ekran))
        .AcilirKanat;
}

void maliyetRaporuCalistir(store::TDM &dm, const MaliyetCiktilari &ciktilar, QChar ondalik,
                           QTextStream &out) {
    const int acilirKanat = ilkSistemiHesaplaCiz(dm, ondalik);
    QString OldS;
    const MalzemeListesi liste =
        malzemeListesiHazirla(maliyetGirdisiOku(dm, acilirKanat), ondalik, OldS);
    const std::unique_ptr<MemTable> T_Maliyet = maliyetTablosu();
    tabloyaYaz(*T_Maliyet, liste);

    Report frxReport3;
    sablonuYukle(frxReport3);
    raporaBagla(frxReport3, *T_Maliyet, liste.sistemAdi);
    // The report is prepared only when at least one export is asked for, and both exports read the
    // same prepared document.
    if (!ciktilar.pdf.isEmpty() || !ciktilar.xlsx.isEmpty()) {
        frxReport3.prepare();
        if (!ciktilar.pdf.isEmpty())
            exportPdf(frxReport3.prepared(), ciktilar.pdf);
        if (!ciktilar.xlsx.isEmpty())
            exportXlsx(frxReport3.prepared(), ciktilar.xlsx);
    }
    if (!ciktilar.veri.isEmpty()) {
        QFile f(ciktilar.veri);
        const QByteArray json = veriJson(*T_Maliyet, liste.sistemAdi);
        // A failed open, a short write or a failed flush all throw. The message names the path and
        // carries the file's error string.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(json) != json.size() ||
            !f.flush())
            throw Error(QStringLiteral("Veri dosyası yazılamadı: %1").arg(ciktilar.veri),
                        f.errorString());
    }
    // The rows go to out only after every requested file has been written, so a run that throws
    // prints no rows.
    for (const MalzemeSatiri &s : liste.satirlar)
        out << s.SIRANO << '\t' << s.ACIKLAMA << '\t' << s.ADET << '\t' << s.KILO << '\n';
}

} // namespace vc::reports::cost
