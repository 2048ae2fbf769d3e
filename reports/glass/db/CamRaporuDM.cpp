/*
 * Reads the open balcony's rows from the data module into a CamRaporuGirdisi and builds the glass
 * list with the pure code, then either sets up a Report or writes the PDF, spreadsheet and JSON.
 * The customer, balcony and facades come from the module's current tables, while series and holes
 * are read through separate tables so the module's cursors stay where they are. camRaporunuKur
 * gives the Report pointers to the prepared T_Cam and to the current-row data sets, so those
 * objects must live while the report is prepared.
 */
#include "reports/glass/db/CamRaporuDM.h"

#include "core/Error.h"
#include "design/db/CepheDM.h"
#include "drawing/db/MenfezDM.h"
#include "reports/engine/DataSet.h"
#include "reports/engine/PdfExport.h"
#include "reports/engine/Report.h"
#include "reports/engine/XlsxExport.h"
#include "store/Columns.h"
#include "store/DMod.h"

#include <QJsonDocument>
#include <QSaveFile>

namespace vc::reports {

using store::Table;

namespace {

// The reader captures the table by reference, so it must not outlive t; a column the table lacks
// yields a null QVariant instead of failing, which fromRow sees as an absent value.
design::ColumnReader satirOkuyucu(const Table &t, int row) {
    return [&t, row](const QString &column) {
        const int c = t.fieldIndex(column);
        return c < 0 ? QVariant() : t.valueAt(row, c);
    };
}

// The current row of a table object, offered under its own name.
std::unique_ptr<DataSet> gecerliSatir(const QString &ad, Table &tablo) {
    // Field names are collected once, when the data set is made; values are fetched later through
    // the lambda, so they follow whatever row the table is on when the report reads them.
    QStringList alanlar;
    for (int i = 0; i < tablo.fieldCount(); ++i)
        alanlar << tablo.field(i).name;
    return std::make_unique<CurrentRowDataSet>(ad, alanlar, [&tablo](const QString &alan) {
        // An inactive or empty table gives null values, so a template that prints these fields
        // gets blanks instead of an error.
        return tablo.isActive() && !tablo.isEmpty() ? tablo.value(alan) : QVariant();
    });
}

void dosyayaYaz(const QString &yol, const QByteArray &icerik) {
    QSaveFile f(yol);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // open, a short write or a failed commit throws and leaves no partial file at the path.
    if (!f.open(QIODevice::WriteOnly) || f.write(icerik) != icerik.size() || !f.commit())
        throw Error(QStringLiteral("Veri dosyası %1 yazılamadı; klasörün var olduğunu ve "
                                   "yazılabildiğini denetleyin.")
                        .arg(yol),
                    QStringLiteral("%1: %2").arg(yol, f.errorString()));
}

} // namespace

CamRaporuGirdisi camRaporuGirdisiOku(store::TDM &dm, QChar ondalikAyirac) {
    CamRaporuGirdisi g;
    g.OndalikAyirac = ondalikAyirac;
    if (dm.T_Cari->isActive() && !dm.T_Cari->isEmpty())
        g.Unvan = dm.T_Cari->asString(store::col::cari::UNVAN);
    int balkonId = 0;
    if (dm.T_Balkon->isActive() && !dm.T_Balkon->isEmpty()) {
        g.Aciklama = dm.T_Balkon->asString(store::col::balkon::ACIKLAMA);
        balkonId = dm.T_Balkon->asInt(store::col::balkon::ID);
    }
    if (dm.T_Cephe->isActive())
        g.Cepheler = design::cepheleriOku(*dm.T_Cephe);
    // With no facades the list is empty, so the series and hole tables are never opened and
    // Seriler and Menfezler stay empty.
    if (g.Cepheler.empty())
        return g;

    // All series are loaded, keyed by ID; if two rows share an ID, the later insert replaces the
    // earlier one.
    Table seri(dm.db(), QStringLiteral("CamRaporuSeri"));
    seri.setTableName(store::col::seri::TABLO);
    seri.open();
    seri.fetchAll();
    for (int r = 0; r < seri.fetchedCount(); ++r) {
        const design::SeriRow s = design::SeriRow::fromRow(satirOkuyucu(seri, r));
        g.Seriler.insert(s.ID, s);
    }

    Table menfez(dm.db(), QStringLiteral("CamRaporuMenfez"));
    // balkonId stays 0 when no balcony row is current. Holes are grouped by CEPHEID in fetched
    // order, which gives the per-facade lists in stored order.
    drawing::menfezListesiAc(menfez, balkonId);
    menfez.fetchAll();
    for (int r = 0; r < menfez.fetchedCount(); ++r) {
        const drawing::MenfezRow m = drawing::MenfezRow::fromRow(satirOkuyucu(menfez, r));
        g.Menfezler[m.CEPHEID].push_back(m);
    }
    return g;
}

CamRaporuVerisi camRaporuHazirlaDM(store::TDM &dm, QChar ondalikAyirac) {
    // The transaction is committed and kept open before any row is read.
    dm.IBTr.CommitRetaining();
    return camRaporuHazirla(camRaporuGirdisiOku(dm, ondalikAyirac));
}

std::vector<std::unique_ptr<DataSet>> veriModuluKumeleri(store::TDM &dm) {
    std::vector<std::unique_ptr<DataSet>> v;
    v.push_back(gecerliSatir(QStringLiteral("T_Cari"), *dm.T_Cari));
    v.push_back(gecerliSatir(QStringLiteral("T_Balkon"), *dm.T_Balkon));
    v.push_back(gecerliSatir(QStringLiteral("T_Cephe"), *dm.T_Cephe));
    v.push_back(gecerliSatir(QStringLiteral("T_Seri"), *dm.T_Seri));
    return v;
}

void camRaporunuKur(Report &rapor, CamRaporuVerisi &veri,
                    const std::vector<std::unique_ptr<DataSet>> &tablolar, const QString &dosya) {
    const ReportTemplate varsayilan = camRaporuVarsayilan();
    // varsayilan is a local passed by pointer and is only used during this load, for the case
    // where the file is missing.
    rapor.loadFromFile(dosya, &varsayilan);
    rapor.addDataSet(&veri.T_Cam);
    for (const auto &t : tablolar)
        rapor.addDataSet(t.get());
    for (const auto &[ad, deger] : veri.Degiskenler)
        rapor.setVariableValue(ad, deger);
}

int camRaporuYaz(store::TDM &dm, const CamRaporuCiktisi &cikti, QChar ondalikAyirac) {
    // Everything is prepared before the first file is written: a list or a template that
    // cannot be used leaves no file behind.
    CamRaporuVerisi veri = camRaporuHazirlaDM(dm, ondalikAyirac);
    // The JSON is only built when a data path is asked for, and it is built before any file is
    // written.
    const QByteArray json =
        cikti.Veri.isEmpty() ? QByteArray() : QJsonDocument(camRaporuJson(veri)).toJson();
    // tablolar and veri are declared before rapor, so they are destroyed after it, as the data
    // sets the report points at must be.
    const auto tablolar = veriModuluKumeleri(dm);
    Report rapor;
    camRaporunuKur(rapor, veri, tablolar);
    rapor.prepare();
    if (!cikti.Pdf.isEmpty())
        exportPdf(rapor.prepared(), cikti.Pdf, QStringLiteral("Cam Listesi"));
    if (!cikti.Xlsx.isEmpty())
        exportXlsx(rapor.prepared(), cikti.Xlsx);
    if (!cikti.Veri.isEmpty())
        dosyayaYaz(cikti.Veri, json);
    // Both exports read the same prepared document, so the page count returned is the one they
    // wrote.
    return int(rapor.prepared().pages.size());
}

} // namespace vc::reports
