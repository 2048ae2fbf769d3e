// verdalcam-bench-cutplan: the bar-cut plan.
//
// 1. 1,000 random balconies made in memory (fixed seed; 1 to 6 facades of 500 to 8000 mm by
//    1500 to 3000 mm, 1 to 12 panels, a folding, insulated, threshold or sliding series, seal
//    allowance 0 to 50, opening panels up to the joints): every bar item of each material list
//    planned with the default saw settings. Reported: how many balconies have every profile at
//    the lower bound (proven fewest bars), the same per profile, how many were proven optimal
//    some other way (exact search finished), and the median and worst time per balcony.
//    Targets: bound reached on at least 95 % of the balconies, median under 5 ms, worst under
//    50 ms.
// 2. With --db: the balcony with the most facades of that database (a benchmark database from
//    verdalcam-bench-gen), copied to a temporary folder first. Timed: the plan alone from the
//    list's input, and the whole run as "verdalcam-cli cutplan" does it (first system
//    calculated and drawn, input read, plan).
//
//   verdalcam-bench-cutplan [--db FILE] [--runs N] [--seed N]
#include "core/Error.h"
#include "design/db/HesapDM.h"
#include "production/cut/db/KesimDM.h"
#include "reports/cost/db/MaliyetDM.h"
#include "store/Columns.h"
#include "store/DMod.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <random>
#include <vector>

using namespace vc::production;
using namespace vc::reports::cost;

namespace {

// Targets: the percentage of balconies at the lower bound, and the median and worst ms per
// balcony.
constexpr double kOranHedefi = 95, kMedyanHedefi = 5, kEnKotuHedefi = 50;

QTextStream &out() {
    static QTextStream s(stdout);
    return s;
}

// Elapsed time of a started timer, in milliseconds.
double ms(const QElapsedTimer &t) {
    return t.nsecsElapsed() / 1e6;
}

// For an even count this takes the upper middle value and does not average: {1, 2, 3, 4} gives 3.
// An empty vector gives 0.
double medyan(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Empty when the target is met; otherwise a marker that is appended to the end of the printed
// line.
QString hedef(bool tamam) {
    return tamam ? QStringLiteral("") : QStringLiteral("   <-- HEDEF AŞILDI");
}

// Builds a random balcony: one of 4 series and 1 to 6 facades. Each facade has 1 to 12 panels
// split at random between left and right, width 500 to 8000, height 1500 to 3000, angle 90 one
// time in three and otherwise 0, and key id * 10 + i. r() is called in a fixed order (braced lists
// evaluate left to right), so a seed always gives the same balconies.
MaliyetGirdisi rastgeleBalkon(std::mt19937 &r, int id) {
    static const QString seriler[] = {QStringLiteral("PRO KATLANIR"), QStringLiteral("PRO ISICAM"),
                                      QString::fromUtf8("PRO EŞİKLİ"), QString::fromUtf8("SÜRME")};
    MaliyetGirdisi g;
    g.seriAdi = seriler[r() % 4];
    const int m = 1 + int(r() % 6);
    int derz = 0;
    for (int i = 0; i < m; ++i) {
        const int n = 1 + int(r() % 12);
        const int sol = int(r() % (n + 1));
        g.cepheler.push_back({500 + int(r() % 7501), 1500 + int(r() % 1501), sol, n - sol,
                              (r() % 3 == 0) ? 90 : 0, id * 10 + i});
        // Counts n - 1 joints per facade: facades of 4 and 3 panels give 5, so acilirKanat is
        // drawn from 0 to 5.
        derz += n - 1;
    }
    g.fitilPayi = int(r() % 51);
    g.acilirKanat = int(r() % (derz + 1));
    return g;
}

// Generates all 1000 balconies before any timing and plans the first 50 untimed as warm-up, then
// times each plan alone. Returns 0 when all three targets are met and 3 otherwise.
int rastgele(int seed) {
    std::mt19937 r{unsigned(seed)};
    std::vector<MaliyetGirdisi> balkonlar;
    for (int i = 0; i < 1000; ++i)
        balkonlar.push_back(rastgeleBalkon(r, i + 1));
    const KesimAyarlari ayar;
    for (int i = 0; i < 50; ++i) // warm-up
        balkonKesimPlani(balkonlar[size_t(i)], ayar);

    std::vector<double> sureler;
    int balkonSinirda = 0, basitBalkon = 0, basitProfil = 0, profil = 0, profilSinirda = 0,
        kanitli = 0, parca = 0, enCokParca = 0;
    long long yeniBoy = 0, listeBoyu = 0, sinir = 0;
    for (const MaliyetGirdisi &g : balkonlar) {
        QElapsedTimer t;
        t.start();
        const std::vector<ProfilPlani> planlar = balkonKesimPlani(g, ayar);
        sureler.push_back(ms(t));
        bool hepsi = true, basitHepsi = true;
        for (const ProfilPlani &p : planlar) {
            ++profil;
            // sinirda compares the plan's bar count with the bound stored on the plan.
            // basitSinirda compares it with kesimAltSiniri run only on the lengths of pieces
            // placed in bars; pieces in sigmayan are left out of that list.
            const bool sinirda = p.yeniBoySayisi() == p.altSinir;
            std::vector<int> uzunluklar;
            for (const KesimBoyu &b : p.boylar)
                for (const Parca &x : b.parcalar)
                    uzunluklar.push_back(x.uzunluk);
            const bool basitSinirda =
                p.yeniBoySayisi() == kesimAltSiniri(uzunluklar, p.boyUzunlugu, ayar);
            basitProfil += basitSinirda;
            basitHepsi = basitHepsi && basitSinirda;
            profilSinirda += sinirda;
            // Counts p.optimal on its own, whether or not the plan reached the bound.
            kanitli += p.optimal;
            hepsi = hepsi && sinirda;
            yeniBoy += p.yeniBoySayisi();
            listeBoyu += p.listeBoyu;
            sinir += p.altSinir;
            // Pieces per profile are the sigmayan pieces plus the pieces in every bar; enCokParca
            // keeps the largest such count.
            int n = int(p.sigmayan.size());
            for (const KesimBoyu &b : p.boylar)
                n += int(b.parcalar.size());
            parca += n;
            enCokParca = std::max(enCokParca, n);
        }
        balkonSinirda += hepsi;
        basitBalkon += basitHepsi;
    }
    // Dividing by 10 gives a percentage because there are exactly 1000 balconies: 957 gives 95.7.
    const double oran = balkonSinirda / 10.0;
    const double med = medyan(sureler), enKotu = *std::max_element(sureler.begin(), sureler.end());
    out() << "1000 rastgele balkon (tohum " << seed << "), " << profil << " profil, " << parca
          << " parça (bir profilde en çok " << enCokParca << ")\n";
    // The doubled % leaves a literal percent sign in front of the %4 marker.
    out() << QStringLiteral("  alt sınırda balkon:  %1 / 1000 (%2 %)   hedef >= %3 %%4\n")
                 .arg(balkonSinirda)
                 .arg(oran, 0, 'f', 1)
                 .arg(kOranHedefi)
                 .arg(hedef(oran >= kOranHedefi));
    out() << QStringLiteral("  yalnız L2 ve sayı sınırıyla: %1 / 1000 balkon, %2 / %3 profil\n")
                 .arg(basitBalkon)
                 .arg(basitProfil)
                 .arg(profil);
    out() << QStringLiteral("  alt sınırda profil:  %1 / %2; en az boy kanıtlı: %3 / %2\n")
                 .arg(profilSinirda)
                 .arg(profil)
                 .arg(kanitli);
    out() << QStringLiteral("  boy: plan %1, alt sınır %2, malzeme listesi %3\n")
                 .arg(yeniBoy)
                 .arg(sinir)
                 .arg(listeBoyu);
    out() << QStringLiteral("  süre / balkon: medyan %1 ms (hedef < %2)%3, en kötü %4 ms (hedef "
                            "< %5)%6\n")
                 .arg(med, 0, 'f', 3)
                 .arg(kMedyanHedefi)
                 .arg(hedef(med < kMedyanHedefi))
                 .arg(enKotu, 0, 'f', 3)
                 .arg(kEnKotuHedefi)
                 .arg(hedef(enKotu < kEnKotuHedefi));
    out().flush();
    // Exit code 3 means a missed target, separate from 1 for errors and 2 for usage.
    return oran >= kOranHedefi && med < kMedyanHedefi && enKotu < kEnKotuHedefi ? 0 : 3;
}

// Reads the account id of balcony balkonId with one query, makes that account and then the balcony
// current, then calls acikBalkonSerisi. No row, or either locate failing, throws with the id.
void balkonuAc(vc::store::TDM &dm, int balkonId) {
    namespace col = vc::store::col;
    vc::store::Statement q(dm.db(),
                           QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                               .arg(col::balkon::CARIID, col::balkon::TABLO, col::balkon::ID));
    q.bind(0, balkonId);
    q.open();
    const QString cari = q.fetch() ? q.value(0).toString() : QString();
    q.close();
    if (cari.isEmpty() || !dm.T_Cari->locate(col::cari::ID, cari) ||
        !dm.T_Balkon->locate(col::balkon::ID, balkonId))
        throw vc::Error(QStringLiteral("Balkon bulunamadı: %1").arg(balkonId));
    vc::design::acikBalkonSerisi(dm);
}

// Works on a copy in a temporary folder, so the given database file is never opened. The copy is
// deleted on return. Failures here print a message and return 1, the same code main uses for a
// caught error.
int veritabani(const QString &kaynak, int runs) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.gdb"));
    if (!QFile::copy(kaynak, path)) {
        out() << "Veritabanı kopyalanamadı: " << kaynak << "\n";
        return 1;
    }
    vc::store::Database::prepareEnvironment();
    vc::store::TDM dm(path);
    if (!dm.IsOpen()) {
        out() << dm.OpenError() << "\n";
        return 1;
    }
    namespace col = vc::store::col;
    // Picks the balcony with the most facades; ORDER BY 2 DESC, 1 breaks ties by the lowest
    // balcony id, and FIRST 1 keeps that row.
    vc::store::Statement q(dm.db(), QStringLiteral("SELECT FIRST 1 %1, COUNT(*) FROM %2 GROUP BY "
                                                   "%1 ORDER BY 2 DESC, 1")
                                        .arg(col::cephe::BALKONID, col::cephe::TABLO));
    q.open();
    if (!q.fetch()) {
        out() << "Veritabanında cephe yok\n";
        return 1;
    }
    const int balkon = q.value(0).toInt(), cepheSayisi = q.value(1).toInt();
    q.close();
    balkonuAc(dm, balkon);
    const QChar ondalik = u',';
    const KesimAyarlari ayar;
    // The input is read once, so the plan timing covers only balkonKesimPlani; kesimPlaniHazirla
    // is timed separately as the full run.
    const MaliyetGirdisi girdi = maliyetGirdisiOku(dm, ilkSistemiHesaplaCiz(dm, ondalik));
    std::vector<double> plan, tum;
    std::vector<ProfilPlani> planlar;
    // runs + 2 passes, with the first two dropped as warm-up. Both measurements are taken in the
    // same pass, so they alternate.
    for (int i = 0; i < runs + 2; ++i) {
        QElapsedTimer t;
        t.start();
        planlar = balkonKesimPlani(girdi, ayar);
        if (i >= 2)
            plan.push_back(ms(t));
        t.restart();
        kesimPlaniHazirla(dm, ayar, ondalik);
        if (i >= 2)
            tum.push_back(ms(t));
    }
    out() << "En büyük balkon: " << balkon << " (" << cepheSayisi << " cephe, " << girdi.seriAdi
          << ")\n";
    // Prints the plans from the last pass.
    for (const ProfilPlani &p : planlar) {
        int n = int(p.sigmayan.size());
        for (const KesimBoyu &b : p.boylar)
            n += int(b.parcalar.size());
        out() << QStringLiteral("  %1: %2 parça, %3 boy, alt sınır %4, liste %5, sığmayan %6%7\n")
                     .arg(p.ad)
                     .arg(n)
                     .arg(p.yeniBoySayisi())
                     .arg(p.altSinir)
                     .arg(p.listeBoyu)
                     .arg(p.sigmayan.size())
                     .arg(p.optimal ? QStringLiteral(" (en az boy)") : QString());
    }
    out() << QStringLiteral("  plan: medyan %1 ms, en çok %2 ms; hesap + çizim + okuma + plan: "
                            "medyan %3 ms, en çok %4 ms (%5 çalışma)\n")
                 .arg(medyan(plan), 0, 'f', 3)
                 .arg(*std::max_element(plan.begin(), plan.end()), 0, 'f', 3)
                 .arg(medyan(tum), 0, 'f', 1)
                 .arg(*std::max_element(tum.begin(), tum.end()), 0, 'f', 1)
                 .arg(runs);
    out().flush();
    return 0;
}

} // namespace

// Any argument that is unknown or lacks its value prints usage and returns 2. The random part
// always runs and the database part only with --db. std::max keeps the higher code, so a missed
// target (3) wins over a database error (1).
int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments();
    QString db;
    int runs = 20, seed = 1;
    for (int i = 1; i < a.size(); ++i) {
        if (a[i] == QLatin1String("--db") && i + 1 < a.size())
            db = a[++i];
        else if (a[i] == QLatin1String("--runs") && i + 1 < a.size())
            runs = std::max(1, a[++i].toInt());
        else if (a[i] == QLatin1String("--seed") && i + 1 < a.size())
            seed = a[++i].toInt();
        else {
            out() << "verdalcam-bench-cutplan [--db DOSYA] [--runs N] [--seed N]\n";
            return 2;
        }
    }
    try {
        int kod = rastgele(seed);
        if (!db.isEmpty())
            kod = std::max(kod, veritabani(db, runs));
        return kod;
    } catch (const vc::Error &e) {
        out() << e.message() << "\n";
        return 1;
    }
}
