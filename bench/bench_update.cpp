// The update download: a 20 MB file fetched by TFormUpdate (progress bar and texts painted as
// the bytes arrive) against the curl program fetching the same file from the same local FTP
// server in the same run. Target: the window's download within 1.5x of curl.
//
//   verdalcam-bench-update [--runs N] [--mb M]
#include "tests/support/FtpServer.h"
#include "update/Update.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>

namespace {

// Even counts average the two middle values, so 4 runs of 10, 20, 30 and 40 give 25. The vector
// must not be empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    int runs = 5, mb = 20;
    // Flags are read with the value that follows them; both are at least 1, so a non-number gives
    // 1.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        if (args[i] == QLatin1String("--mb"))
            mb = std::max(1, args[i + 1].toInt());
    }
    vc::test::FtpServer server;
    if (!server.ok()) {
        std::fprintf(stderr, "FTP server: %s\n", qPrintable(server.error()));
        return 1;
    }
    // M megabytes means M × 1,000,000 bytes. They are filled from an mt19937 seeded with 1, so
    // every run serves the same pseudo-random content.
    QByteArray data(mb * 1000 * 1000, Qt::Uninitialized);
    std::mt19937 rng(1);
    for (auto &c : data)
        c = static_cast<char>(rng());
    const QString name = QStringLiteral("Buyuk.bin");
    // The file is placed on the server with a modification time one day before now.
    server.dosyaKoy(name, data, QDateTime::currentDateTime().addDays(-1));
    vc::update::FtpAyarlari ayar;
    ayar.host = server.host();
    ayar.port = server.port();
    ayar.user = server.user();
    ayar.password = server.password();
    const QString url = QStringLiteral("ftp://%1:%2/files/Verdal/%3")
                            .arg(server.host())
                            .arg(server.port())
                            .arg(name);

    std::vector<double> pencere, curl;
    // Each run times the window and then curl, each into its own temporary folder, which is
    // removed at the end of its block.
    for (int r = 0; r < runs; ++r) {
        {
            QTemporaryDir dir;
            vc::update::TFormUpdate form(ayar);
            form.Klasor = dir.path();
            QElapsedTimer t;
            t.start();
            // The window's time is taken when Aktar returns, and the file size is checked right
            // after, so Aktar must have finished writing by then.
            form.Aktar(name, false, true);
            pencere.push_back(t.nsecsElapsed() / 1e6);
            // A file shorter or longer than the data makes the whole benchmark fail.
            if (QFile(dir.filePath(name)).size() != data.size()) {
                std::fprintf(stderr, "TFormUpdate did not fetch the whole file\n");
                return 1;
            }
        }
        {
            QTemporaryDir dir;
            QProcess p;
            QElapsedTimer t;
            t.start();
            // -s silences progress, -S still shows errors, and --ftp-pasv asks for passive mode;
            // the login is user:password.
            p.start(QStringLiteral("curl"),
                    {"-s", "-S", "--ftp-pasv", "-u", server.user() + ":" + server.password(), "-o",
                     dir.filePath(name), url});
            // Waits at most 120,000 ms; the exit code and the file size then decide whether the
            // run counts.
            p.waitForFinished(120000);
            curl.push_back(t.nsecsElapsed() / 1e6);
            if (p.exitCode() != 0 || QFile(dir.filePath(name)).size() != data.size()) {
                std::fprintf(stderr, "curl failed: %s\n", p.readAllStandardError().constData());
                return 1;
            }
        }
    }
    const double w = median(pencere), c = median(curl);
    std::printf("%d MB over FTP on 127.0.0.1, %d runs each (median, ms)\n", mb, runs);
    std::printf("  TFormUpdate (progress bar)  %8.1f  (min %.1f, max %.1f)\n", w,
                *std::min_element(pencere.begin(), pencere.end()),
                *std::max_element(pencere.begin(), pencere.end()));
    std::printf("  curl                        %8.1f  (min %.1f, max %.1f)\n", c,
                *std::min_element(curl.begin(), curl.end()),
                *std::max_element(curl.begin(), curl.end()));
    // The ratio is window time over curl time, so 900 ms against 700 ms gives 1.29, which passes;
    // above 1.5 prints MISSED.
    std::printf("  ratio %.2f (target 1.5)%s\n", w / c, w / c > 1.5 ? "  MISSED" : "");
    return 0;
}
