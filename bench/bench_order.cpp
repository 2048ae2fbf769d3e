// verdalcam-bench-order: the order sheet ("Siparişi Yazdır" / "PDF") of a balcony with 5
// systems of 8 facades each (40 facades, 4 to 7 panels, corners of 90, 95, 120, 135 and 225
// degrees), from the print loop to the PDF file: for every system the calculation, the report
// drawing, the reading and preparation of the sheet and the layout of its pages, then the PDF
// export of the whole document. Target: median under 150 ms.
//
// The database is made in a temporary folder (demo catalogue). With --pdf the last document is
// kept there for a look.
//
//   verdalcam-bench-order [--runs N] [--warmup N] [--pdf OUT]
#include "core/Error.h"
#include "design/db/HesapDM.h"
#include "drawing/db/CizimDM.h"
#include "reports/engine/PdfExport.h"
#include "reports/order/db/SiparisRaporuDM.h"
#include "store/Columns.h"
#include "store/DMod.h"
#include "store/Schema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {

// Target for the median of one full loop (print loop plus PDF export), in ms.
constexpr double kHedefMs = 150;

QTextStream &out() {
    static QTextStream s(stdout);
    return s;
}

// Inserts one account, one balcony and 5 systems of 8 facades. id runs from 1 to 40 across all
// systems and is used as both ID and SIRANO. Width 2400 + 300 * (f % 4) goes from 2400 to 3300 and
// panels 4 + f % 4 from 4 to 7.
void seed(vc::store::TDM &dm) {
    QStringList sql = {
        QStringLiteral("INSERT INTO CARI (ID, UNVAN, YETKILI, TELEFON, ADRES) VALUES (1, "
                       "'Ali''nin Evi İnşaat', 'Ali Yılmaz', '0216 555 12 34', "
                       "'Bağdat Cd. No 5 Kadıköy İstanbul')"),
        QStringLiteral("INSERT INTO BALKON (ID, CARIID, BALKONID, ACIKLAMA) VALUES (1, 1, 1, "
                       "'Villa teras')")};
    // Indexed by facade position within a system, so the eighth facade of each system has angle 0.
    const int angles[] = {90, 95, 120, 135, 225, 90, 95, 0};
    int id = 1;
    for (int s = 1; s <= 5; ++s)
        for (int f = 0; f < 8; ++f, ++id)
            sql << QStringLiteral(
                       "INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, YUKSEKLIK, "
                       "SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI, CAMRENGI, SISTEM, "
                       "CAMCINSI) VALUES (%1, 1, %1, %2, %3, 2450, %4, 0, %5, 1, 'ŞEFFAF', "
                       "'BEYAZ', '8 MM TEMPER')")
                       .arg(id)
                       .arg(s)
                       .arg(2400 + 300 * (f % 4))
                       .arg(4 + f % 4)
                       .arg(angles[f]);
    for (const QString &s : sql)
        dm.ExecQuery(s);
    dm.IBTr.CommitRetaining();
    // After the commit, accounts are opened, account 1 and balcony 1 located, then
    // acikBalkonSerisi is called before any timing.
    dm.T_Cari->open();
    dm.T_Cari->locate(vc::store::col::cari::ID, 1);
    dm.T_Balkon->locate(vc::store::col::balkon::ID, 1);
    vc::design::acikBalkonSerisi(dm);
}

} // namespace

int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    int runs = 30, warmup = 3;
    QString keep;
    // Arguments are read in flag/value pairs; the --pdf value is kept as given and resolved only
    // after the old folder is restored.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--warmup"))
            warmup = std::max(0, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--pdf"))
            keep = args[i + 1];
    }
    QTemporaryDir dir;
    // The starting folder is saved so it can be restored before the copy; a relative --pdf path
    // then resolves against it and not the temporary folder.
    const QString oldCwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    try {
        vc::store::Database::prepareEnvironment();
        vc::store::createDatabase(dir.filePath(QStringLiteral("DATA.GDB")), true);
        vc::store::TDM dm(dir.filePath(QStringLiteral("DATA.GDB")));
        if (!dm.IsOpen())
            throw vc::Error(dm.OpenError());
        seed(dm);
        // System numbers as strings; the callback gets an index into this list.
        const QStringList sistemler = {"1", "2", "3", "4", "5"};
        vc::reports::order::SiparisRaporu rapor(dm);
        const QString pdf = dir.filePath(QStringLiteral("Siparis.pdf"));
        std::vector<double> ms;
        int pages = 0;
        for (int r = 0; r < warmup + runs; ++r) {
            QElapsedTimer t;
            t.start();
            // For each index the callback calculates that system, draws its facades for the report
            // and returns the picture, so every run includes calculation and drawing for all five
            // systems.
            vc::reports::order::siparisBelgesiHazirla(
                rapor, sistemler,
                [&](int i) {
                    vc::design::BalkonHesaplaDM(dm, sistemler[i], false, u',');
                    return vc::drawing::CepheleriCiz(
                               vc::drawing::cizimGirdisiOku(dm, sistemler[i], Qt::white, Qt::white,
                                                            vc::drawing::CizimHedefi::Rapor))
                        .Resim;
                },
                false, u',');
            // The export is inside the timed span; pages is read after the time is recorded.
            vc::reports::exportPdf(rapor.rapor().prepared(), pdf);
            if (r >= warmup)
                ms.push_back(t.nsecsElapsed() / 1e6);
            pages = int(rapor.rapor().prepared().pages.size());
        }
        std::sort(ms.begin(), ms.end());
        // Upper middle value for an even count. ms is never empty because runs is at least 1.
        const double median = ms[ms.size() / 2];
        out() << "order sheet, 5 systems / 40 facades, " << pages << " pages, to PDF: median "
              << QString::number(median, 'f', 1) << " ms, min "
              << QString::number(ms.front(), 'f', 1) << " ms, max "
              << QString::number(ms.back(), 'f', 1) << " ms (target < " << kHedefMs << " ms)"
              << (median < kHedefMs ? "" : "  MISSED") << "\n";
        if (!keep.isEmpty()) {
            QDir::setCurrent(oldCwd);
            // Removes the old file first because QFile::copy does not overwrite. The copy is the
            // PDF from the last run.
            QFile::remove(keep);
            QFile::copy(pdf, keep);
        }
    } catch (const vc::Error &e) {
        out() << e.message() << "\n";
        return 1;
    }
    return 0;
}
