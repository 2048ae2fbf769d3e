// verdalcam-bench-sync: the start-up catalogue pull of 200 series with 2,000 covers from a
// MariaDB server on this machine (started by the benchmark in a temporary folder) into a fresh
// local database. The first run inserts every row; the later runs (local version set back to
// 0 before each) edit them. The server read and the local write are also timed apart.
//
//   verdalcam-bench-sync [--runs N]
#include "catalogue/sync/MerkezKatalog.h"
#include "core/Error.h"
#include "store/DMod.h"
#include "store/Schema.h"
#include "tests/support/MariaDbServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {

QTextStream &out() {
    static QTextStream s(stdout);
    return s;
}

constexpr double kHedefMs = 1000;

// The vector must not be empty. For an even count this returns the upper of the two middle values.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    int runs = 10;
    const QStringList args = app.arguments();
    // indexOf gives -1 when the flag is absent, and i > 0 skips the program name. The value must
    // follow the flag, and a non-number gives 1.
    const int i = int(args.indexOf(QStringLiteral("--runs")));
    if (i > 0 && i + 1 < args.size())
        runs = qMax(1, args[i + 1].toInt());

    vc::test::MariaDbServer server;
    if (!server.ok()) {
        out() << "MariaDB could not be started: " << server.error() << "\n";
        return 1;
    }
    QStringList seri, kapak;
    // Series s has id s, and the column after it alternates 1 and 0 by s % 2.
    for (int s = 1; s <= 200; ++s)
        seri << QStringLiteral("(%1, 'Seri %1', 'Başlık %1', %1, 12, 20, %2, 30, 8, 40, 25, 18, "
                               "10, 0, 5, 1, '35', '40', '30', '5', '6', '7')")
                    .arg(s)
                    .arg(s % 2);
    // Covers belong to series (k-1)/10+1, so 10 per series: k=1..10 go to series 1 and k=2000 to
    // series 200. For k=3 the two ranged columns are 54 and 71.
    for (int k = 1; k <= 2000; ++k)
        kapak << QStringLiteral("(%1, %2, 'Kapak %3', 2.5, 3.5, 40, 45, %4, %5, 'SL%3', 'SG%3')")
                     .arg(k)
                     .arg((k - 1) / 10 + 1)
                     .arg(k % 10)
                     .arg((k % 10) * 18)
                     .arg((k % 10) * 18 + 17);
    // All three inserts must succeed on the server before anything is pulled.
    if (!server.exec("INSERT INTO verdalcam_versiyon VALUES (1)") ||
        !server.exec(QStringLiteral("INSERT INTO verdalcam_seri VALUES ") +
                     seri.join(QStringLiteral(", "))) ||
        !server.exec(QStringLiteral("INSERT INTO verdalcam_kapak VALUES ") +
                     kapak.join(QStringLiteral(", ")))) {
        out() << "central tables could not be filled: " << server.lastError() << "\n";
        return 1;
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DATA.GDB"));
    vc::store::Database::prepareEnvironment();
    try {
        vc::store::createDatabase(path, false);
        vc::store::TDM dm(path);
        if (!dm.IsOpen()) {
            out() << dm.OpenError() << "\n";
            return 1;
        }
        vc::catalogue::sync::Baglanti b;
        b.host = server.host();
        b.port = server.port();
        std::vector<double> total, read, write;
        double first = 0;
        // runs+1 passes are made. Pass 0 pulls into empty local tables (inserts) and is kept apart
        // in first; the later passes find the rows already present.
        for (int r = 0; r <= runs; ++r) {
            // The local version rows are cleared and committed before each pass, so no pass starts
            // from the version stored by the one before it.
            dm.ExecQuery(QStringLiteral("DELETE FROM VERSIYON"));
            dm.IBTr.CommitRetaining();
            QElapsedTimer t;
            t.start();
            // Version 0 is asked for, so the whole catalogue is read from the server each time.
            const auto veri = vc::catalogue::sync::merkezdenOku(b, 0);
            const double okuma = t.nsecsElapsed() / 1e6;
            if (!vc::catalogue::sync::yereleYaz(dm, veri)) {
                out() << "nothing was pulled\n";
                return 1;
            }
            // hepsi covers both steps, so the local write is hepsi minus the read time.
            const double hepsi = t.nsecsElapsed() / 1e6;
            if (r == 0) {
                first = hepsi;
                continue;
            }
            total.push_back(hepsi);
            read.push_back(okuma);
            write.push_back(hepsi - okuma);
        }
        const QString seriler = dm.ExecSQL(QStringLiteral("SELECT COUNT(*) FROM SERI"));
        const QString kapaklar = dm.ExecSQL(QStringLiteral("SELECT COUNT(*) FROM KAPAK"));
        out() << "pull of " << seriler << " series / " << kapaklar << " covers\n";
        out() << QStringLiteral("  first run (inserts): %1 ms\n").arg(first, 0, 'f', 1);
        out() << QStringLiteral("  later runs (edits), median of %1: %2 ms (server read %3 ms, "
                                "local write %4 ms), max %5 ms; target %6 ms %7\n")
                     .arg(runs)
                     .arg(median(total), 0, 'f', 1)
                     .arg(median(read), 0, 'f', 1)
                     .arg(median(write), 0, 'f', 1)
                     .arg(*std::max_element(total.begin(), total.end()), 0, 'f', 1)
                     .arg(kHedefMs, 0, 'f', 0)
                     .arg(std::max(first, median(total)) < kHedefMs ? "ok" : "MISSED");
    } catch (const vc::Error &e) {
        out() << e.message() << "\n";
        return 1;
    }
    return 0;
}
