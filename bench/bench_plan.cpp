// verdalcam-bench-plan: a slider move of the plan view ("Üstten Görünüm") on a system of 10
// facades, on a screen of 1920 x 1080 (the picture is 1915 x 1030).
//
// The database is made in a temporary folder (demo catalogue, one balcony with one system of
// 10 facades of 6 panels with corners of 90, 135, 225, 270 and 60 degrees). The window is shown
// once; each timed run moves the sliders (turning and shifting the outline) and times the
// redraw the window's timer then runs: the facades read, the outline drawn, the picture handed
// to the window. The drawing alone and the reading alone are timed for information.
//
//   verdalcam-bench-plan [--runs N] [--warmup N]
#include "core/Error.h"
#include "drawing/UsttenGorunum.h"
#include "drawing/db/UsttenDM.h"
#include "drawing/ui/UsttenGorunumForm.h"
#include "store/DMod.h"
#include "store/Schema.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

QTextStream &out() {
    static QTextStream s(stdout);
    return s;
}

constexpr double kHedefMs = 20;

struct Ozet {
    double median = 0, max = 0, min = 0;
};

Ozet ozetle(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return {n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, v.back(), v.front()};
}

// CPU time of this thread in milliseconds: on a machine shared with other work the wall time
// also counts the waits for a core.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Runs `calis(i)` warmup + runs times and prints the figures of the timed runs (wall time
// judged against the target, and the median CPU time beside it).
void olc(const char *ad, const char *baslik, double hedef, int warmup, int runs,
         const std::function<void(int)> &calis) {
    std::vector<double> sureler, cpu;
    for (int i = 0; i < warmup + runs; ++i) {
        QElapsedTimer t;
        const double c0 = cpuMs();
        t.start();
        calis(i);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (i >= warmup) {
            sureler.push_back(ms);
            cpu.push_back(cpuMs() - c0);
        }
    }
    const Ozet o = ozetle(sureler);
    const double cpuMedian = ozetle(cpu).median;
    const bool ok = hedef <= 0 || (o.median < hedef && o.max < hedef);
    out() << QStringLiteral("%1 %2 %3 %4 %5  %6  %7%8\n")
                 .arg(QString::fromLatin1(ad), -22)
                 .arg(o.median, 8, 'f', 2)
                 .arg(o.max, 8, 'f', 2)
                 .arg(o.min, 8, 'f', 2)
                 .arg(cpuMedian, 8, 'f', 2)
                 .arg(hedef > 0 ? QStringLiteral("< %1").arg(hedef) : QStringLiteral("info"), -6)
                 .arg(QString::fromUtf8(baslik))
                 .arg(ok ? QString() : QStringLiteral("  MISSED"));
    out().flush();
}

// One customer, one balcony of the folding demo series, one system of 10 facades.
void balkonEkle(vc::store::TDM &dm) {
    const QStringList sql = {
        QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'Plan Ölçümü')"),
        QStringLiteral("INSERT INTO BALKON (ID, CARIID, BALKONID) VALUES (1, 1, 1)"),
    };
    for (const QString &s : sql)
        if (!dm.ExecQuery(s))
            throw vc::Error(QStringLiteral("Ölçüm balkonu eklenemedi."), s);
    const int acilar[10] = {90, 135, 225, 270, 90, 60, 0, 90, 135, 0};
    for (int i = 0; i < 10; ++i) {
        const QString s =
            QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, "
                           "YUKSEKLIK, SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI, "
                           "SABIT) VALUES (%1, 1, %1, 1, %2, 2100, 3, 3, %3, 1, '304000')")
                .arg(i + 1)
                .arg(2400 + 100 * i)
                .arg(acilar[i]);
        if (!dm.ExecQuery(s))
            throw vc::Error(QStringLiteral("Ölçüm cephesi eklenemedi."), s);
    }
    dm.IBTr.CommitRetaining();
    dm.T_Cari->refresh();
    if (!dm.T_Cari->locate(QStringLiteral("ID"), 1) ||
        !dm.T_Balkon->locate(QStringLiteral("ID"), 1))
        throw vc::Error(QStringLiteral("Ölçüm balkonu açılamadı."));
    dm.T_Cephe->refresh();
}

} // namespace

int main(int argc, char *argv[]) {
    // A screen of 1920 x 1080 without a display, unless the caller chose a platform.
    QTemporaryDir tmp;
    if (!tmp.isValid()) {
        std::fprintf(stderr, "Geçici klasör açılamadı.\n");
        return 1;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        const QString ayar = tmp.filePath(QStringLiteral("ekran.json"));
        QFile f(ayar);
        if (f.open(QIODevice::WriteOnly))
            f.write(R"({"screens":[{"name":"bench","x":0,"y":0,"width":1920,"height":1080,)"
                    R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
        f.close();
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + ayar).toLocal8Bit());
    }
    QApplication app(argc, argv);
    int runs = 50, warmup = 3;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--warmup"))
            warmup = std::max(0, args[i + 1].toInt());
    }

    try {
        vc::store::Database::prepareEnvironment();
        QDir::setCurrent(tmp.path());
        const QString db = tmp.filePath(QStringLiteral("DATA.GDB"));
        vc::store::createDatabase(db, true);
        vc::store::TDM dm(db);
        if (!dm.IsOpen())
            throw vc::Error(dm.OpenError());
        balkonEkle(dm);

        vc::drawing::TFormUsttenGorunum w(dm, QStringLiteral("1"));
        w.show();
        const QSize boyut = w.Img->pixmap().size();
        out() << "picture " << boyut.width() << " x " << boyut.height() << ", "
              << w.SonIzler().size() << " facades, " << runs << " runs\n";
        out() << QStringLiteral("%1 %2 %3 %4 %5  %6  %7\n")
                     .arg(QStringLiteral("case"), -22)
                     .arg(QStringLiteral("median"), 8)
                     .arg(QStringLiteral("max"), 8)
                     .arg(QStringLiteral("min"), 8)
                     .arg(QStringLiteral("cpu med"), 8)
                     .arg(QStringLiteral("target"), -6)
                     .arg(QStringLiteral("what is timed (ms)"));

        // A slider move: the sliders change (the timer starts), then the timer's redraw.
        olc("plan-slider-redraw", "slider move: facades read, outline drawn, picture shown",
            kHedefMs, warmup, runs, [&](int i) {
                w.AciTB->setValue((i * 37) % 360);
                w.SolTB->setValue(300 + (i * 53) % 400);
                w.UstTB->setValue(100 + (i * 29) % 300);
                w.Timer1Timer();
            });
        if (w.CizimSayisi() != 1 + warmup + runs)
            throw vc::Error(QStringLiteral("Her hamle bir kez çizilmedi."));

        const std::vector<vc::design::CepheRow> cepheler =
            vc::drawing::usttenGorunumCepheleri(dm, QStringLiteral("1"));
        olc("plan-draw", "the outline drawn alone, every strip drawn afresh", 0, warmup, runs,
            [&](int i) {
                const vc::drawing::PlanAyarlari ayar{(i * 37) % 360, 300 + (i * 53) % 400,
                                                     100 + (i * 29) % 300};
                (void)vc::drawing::UsttenGorunumCiz(cepheler, boyut, ayar);
            });
        olc("plan-read", "the system's facades read from T_Cephe", 0, warmup, runs,
            [&](int) { (void)vc::drawing::usttenGorunumCepheleri(dm, QStringLiteral("1")); });
        olc("plan-strips", "the 10 strips drawn, not turned", 0, warmup, runs, [&](int) {
            int P = 0;
            for (size_t k = 0; k < cepheler.size(); ++k) {
                const int A = k + 1 < cepheler.size() ? cepheler[k].ACISI : 0;
                (void)vc::drawing::CepheSeridiCiz(cepheler[k], P, A);
                P = A;
            }
        });
    } catch (const vc::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
