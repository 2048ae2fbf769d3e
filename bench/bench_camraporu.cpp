// verdalcam-bench-glass: the glass list ("Cam Ölçüleri Yazdır") of a balcony of 300 panes with
// 20 vent holes: the rows read from the database, T_Cam built (20 hole pictures drawn), the
// built-in layout laid out, and the PDF written, as "verdalcam-cli report glass --pdf" does.
//
// The database is made in a temporary folder (demo catalogue, one balcony of 30 facades of 10
// panes in two systems, widths of 12 sizes, three heights, arm allowances on some panes).
//
//   verdalcam-bench-glass [--runs N] [--warmup N] [--pdf OUT]
#include "core/Error.h"
#include "reports/engine/PdfExport.h"
#include "reports/engine/Report.h"
#include "reports/glass/db/CamRaporuDM.h"
#include "store/DMod.h"
#include "store/Schema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

// One function-static stream over stdout, used by olc and main, so rows keep their order; olc
// flushes after each row so it appears as soon as it is measured.
QTextStream &out() {
    static QTextStream s(stdout);
    return s;
}

// kCephe times kKanat gives the 300 panes; kDelik caps how many vent rows balkonEkle inserts.
constexpr double kHedefMs = 100;
constexpr int kCephe = 30, kKanat = 10, kDelik = 20;

// Returns the calling thread's CPU time in ms, so time spent waiting is left out; olc takes the
// difference of two readings.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Takes the vector by value so sorting leaves the caller's order alone. An even count averages the
// two middle values: {1, 3, 5, 7} gives (3 + 5) / 2 = 4. It must not get an empty vector; olc
// always has at least one run.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Calls calis warmup + runs times and drops the first warmup timings. It prints one row: the name
// padded to 18, then median, max and min wall ms, median CPU ms, the target and the title. hedef
// <= 0 means information only, which prints "info" and never MISSED.
void olc(const char *ad, const char *baslik, double hedef, int warmup, int runs,
         const std::function<void()> &calis) {
    std::vector<double> sureler, cpu;
    for (int i = 0; i < warmup + runs; ++i) {
        QElapsedTimer t;
        const double c0 = cpuMs();
        t.start();
        calis();
        if (i >= warmup) {
            sureler.push_back(double(t.nsecsElapsed()) / 1e6);
            cpu.push_back(cpuMs() - c0);
        }
    }
    const double med = median(sureler);
    // With hedef 100, a median of 87.3 passes and 100.0 is flagged MISSED, because the test is
    // strictly below.
    const bool ok = hedef <= 0 || med < hedef;
    out() << QStringLiteral("%1 %2 %3 %4 %5  %6  %7%8\n")
                 .arg(QString::fromLatin1(ad), -18)
                 .arg(med, 8, 'f', 2)
                 .arg(*std::max_element(sureler.begin(), sureler.end()), 8, 'f', 2)
                 .arg(*std::min_element(sureler.begin(), sureler.end()), 8, 'f', 2)
                 .arg(median(cpu), 8, 'f', 2)
                 .arg(hedef > 0 ? QStringLiteral("< %1").arg(hedef) : QStringLiteral("info"), -6)
                 .arg(QString::fromUtf8(baslik))
                 .arg(ok ? QString() : QStringLiteral("  MISSED"));
    out().flush();
}

// Builds an SQL string expression with one quoted item per line and CR LF between items and after
// the last: {"660", "680"} gives '660' || ASCII_CHAR(13) || ASCII_CHAR(10) || '680' ||
// ASCII_CHAR(13) || ASCII_CHAR(10). Items are not escaped, so callers pass only quote-free text
// (numbers and commas).
QString liste(const QStringList &lines) {
    return lines.join(QStringLiteral("' || ASCII_CHAR(13) || ASCII_CHAR(10) || '"))
        .prepend(u'\'')
        .append(QStringLiteral("' || ASCII_CHAR(13) || ASCII_CHAR(10)"));
}

// Inserts one account, one balcony, kCephe facades and up to kDelik vent rows, commits, then makes
// account 1 and balcony 1 current so the report reads this balcony.
void balkonEkle(vc::store::TDM &dm) {
    QStringList sql = {
        QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'Ali''nin Evi')"),
        QStringLiteral("INSERT INTO BALKON (ID, CARIID, BALKONID, ACIKLAMA) VALUES "
                       "(1, 1, 1, 'Cam ölçümü: 300 kanat')"),
    };
    // Indexed by c % 3, so the facades cycle through the three glass kinds.
    const char *const cinsler[] = {"4+12+4 Isıcam", "8 mm Temperli", "10 mm Füme"};
    int delik = 0;
    for (int c = 1; c <= kCephe; ++c) {
        QStringList camlar, kollar;
        for (int k = 1; k <= kKanat; ++k) {
            // Width 640 + 20 * ((c * 7 + k) % 12) takes 12 values from 640 to 860: c = 1, k = 1
            // gives (7 + 1) % 12 = 8, so 800.
            camlar << QString::number(640 + 20 * ((c * 7 + k) % 12));
            // Only the first pane of each facade gets an arm value; the others get empty items, so
            // this list has as many lines as the width list.
            kollar << (k == 1 ? QStringLiteral("20,15") : QString());
        }
        // Facades 1 to 15 are system 1 and 16 to 30 are system 2. Height 2100 + 100 * (c % 3) is
        // 2100, 2200 or 2300. All kKanat panes are on the left.
        sql << QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, "
                              "YUKSEKLIK, SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI, "
                              "CAMCINSI, CAMUZUNLUK, KOLBOSLUK, BAZAUZUNLUK) VALUES (%1, 1, %1, "
                              "%2, 8000, %3, %4, 0, 90, 1, '%5', %6, %7, '1')")
                   .arg(c)
                   .arg(c <= kCephe / 2 ? 1 : 2)
                   .arg(2100 + 100 * (c % 3))
                   .arg(kKanat)
                   .arg(QString::fromUtf8(cinsler[c % 3]), liste(camlar), liste(kollar));
        // Holes go on panes 3 and 7 of each facade (k from 3 in steps of 4 up to kKanat), two per
        // facade, until 20 are placed, so only facades 1 to 10 get them. The left distance
        // alternates 0 and 250, and every fourth hole (delik % 4 == 3) has direction 2.
        for (int k = 3; k <= kKanat && delik < kDelik; k += 4, ++delik)
            sql << QStringLiteral("INSERT INTO MENFEZ (CEPHEID, KANATID, CAP, USTMESAFE, "
                                  "SOLMESAFE, YON) VALUES (%1, %2, 120, 300, %3, %4)")
                       .arg(c)
                       .arg(k)
                       .arg(delik % 2 ? 250 : 0)
                       .arg(delik % 4 == 3 ? 2 : 1);
    }
    // Statements run in list order; the first one that fails throws with that SQL as detail, and
    // the rest are not run.
    for (const QString &s : sql)
        if (!dm.ExecQuery(s))
            throw vc::Error(QStringLiteral("Ölçüm balkonu eklenemedi."), s);
    dm.IBTr.CommitRetaining();
    dm.T_Cari->refresh();
    // The account is located before the balcony. If either locate fails it throws, so no report is
    // timed for a balcony that is not current.
    if (!dm.T_Cari->locate(QStringLiteral("ID"), 1) ||
        !dm.T_Balkon->locate(QStringLiteral("ID"), 1))
        throw vc::Error(QStringLiteral("Ölçüm balkonu açılamadı."));
    dm.T_Cephe->refresh();
}

} // namespace

int main(int argc, char *argv[]) {
    // Tests the Qt platform variable before QGuiApplication is constructed, because the platform
    // is chosen at construction; with the variable unset it runs offscreen and needs no display,
    // and a value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The temporary folder holds the database and the PDF and is removed when main returns, on
    // success or after the catch.
    QTemporaryDir tmp;
    int runs = 30, warmup = 3;
    QString pdfOut;
    const QStringList args = QCoreApplication::arguments();
    // Arguments are read in flag/value pairs: a value that is not a number gives 0, which becomes
    // 1 run or 0 warm-ups, an unknown flag skips its value, and a last flag with no value is
    // ignored.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--warmup"))
            warmup = std::max(0, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--pdf"))
            pdfOut = QFileInfo(args[i + 1]).absoluteFilePath();
    }
    try {
        vc::store::Database::prepareEnvironment();
        QDir::setCurrent(tmp.path()); // no CamRapor.fr3 there: the built-in layout
        const QString db = tmp.filePath(QStringLiteral("DATA.GDB"));
        vc::store::createDatabase(db, true);
        vc::store::TDM dm(db);
        if (!dm.IsOpen())
            throw vc::Error(dm.OpenError());
        balkonEkle(dm);

        const QString pdf = tmp.filePath(QStringLiteral("cam.pdf"));
        int rows = 0, pages = 0;
        // Runs the whole pipeline, with the PDF export only when pdfYaz is true. rows and pages
        // are captured by reference and overwritten on every call.
        const auto hepsi = [&](bool pdfYaz) {
            vc::reports::CamRaporuVerisi veri = vc::reports::camRaporuHazirlaDM(dm, u',');
            const auto tablolar = vc::reports::veriModuluKumeleri(dm);
            vc::reports::Report rapor;
            vc::reports::camRaporunuKur(rapor, veri, tablolar);
            rapor.prepare();
            if (pdfYaz)
                vc::reports::exportPdf(rapor.prepared(), pdf);
            rows = veri.T_Cam.recordCount();
            pages = int(rapor.prepared().pages.size());
        };
        // One untimed call fills rows and pages for the summary line and writes the PDF that --pdf
        // copies if no timed case wrote a later one.
        hepsi(true);
        out() << kCephe * kKanat << " panes, " << kDelik << " holes: " << rows << " rows, " << pages
              << " pages; " << runs << " runs\n";
        out() << QStringLiteral("%1 %2 %3 %4 %5  %6  %7\n")
                     .arg(QStringLiteral("case"), -18)
                     .arg(QStringLiteral("median"), 8)
                     .arg(QStringLiteral("max"), 8)
                     .arg(QStringLiteral("min"), 8)
                     .arg(QStringLiteral("cpu med"), 8)
                     .arg(QStringLiteral("target"), -6)
                     .arg(QStringLiteral("what is timed (ms)"));
        // Only this case has a target (kHedefMs); the two below pass 0 and print "info".
        olc("glass-pdf", "read, T_Cam built, laid out, PDF written", kHedefMs, warmup, runs,
            [&] { hepsi(true); });
        olc("glass-prepare", "read, T_Cam built, laid out (before the preview)", 0, warmup, runs,
            [&] { hepsi(false); });
        // Times only the data step; the returned value is discarded.
        olc("glass-data", "read and T_Cam built (20 hole pictures)", 0, warmup, runs,
            [&] { (void)vc::reports::camRaporuHazirlaDM(dm, u','); });
        if (!pdfOut.isEmpty()) {
            // Removes any old file first because QFile::copy does not overwrite. The copy is taken
            // after all runs, so it is the PDF written by the last glass-pdf run.
            QFile::remove(pdfOut);
            if (!QFile::copy(pdf, pdfOut))
                throw vc::Error(QStringLiteral("PDF kopyalanamadı: %1").arg(pdfOut));
        }
    } catch (const vc::Error &e) {
        // Any vc::Error thrown during setup or timing ends here: its message goes to stderr and
        // the exit code is 1.
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
