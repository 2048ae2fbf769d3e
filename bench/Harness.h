// The timing harness: named cases, each measured by repeated runs with std::chrono; the
// median and the maximum are printed against the case's target.
//
// A case is one function that performs one run and returns its time in milliseconds. It does
// whatever preparation it needs outside ctx.time(...) and times only the operation itself:
//
//   VC_BENCH_CASE(cariOpen, "cari-open", "T_Cari açılışı", 0) {
//       auto *dm = ctx.dm();
//       return ctx.time([&] { dm->T_Cari->open(); });
//   }
//
// The macro registers the case; nothing else has to change. A target of 0 means the case is
// measured for information only.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

class QWidget;

namespace vc::store {
class TDM;
}

namespace vc::bench {

class Context {
public:
    explicit Context(const QString &dbPath);
    ~Context();

    QString dbPath() const { return m_dbPath; }

    // The data module the data cases share: created on first use on the benchmark database
    // (the start-up sequence with upgrade and table opening), kept between runs.
    store::TDM *dm();
    // Destroys the shared data module (commit, detach). Cases that start the program or
    // another process on the same file call it first: the embedded engine opens a file for one
    // process only, and the program keeps one data module.
    void closeDm();

    // Runs the work once and returns its duration in milliseconds.
    double time(const std::function<void()> &work);

    // Shows nothing more: waits until a shown top-level widget is exposed and has painted.
    static void waitShown(QWidget &window);

    // Runs this program again as a child with "--child mode" and returns the milliseconds from
    // starting it until it reports its window shown.
    double timeChild(const QString &mode);

    std::mt19937 &rng() { return m_rng; }

    // Values several cases look up once (cached).
    struct EightFacadeBalcony {
        int cariId = 0;
        int balkonId = 0;      // the balcony with eight facades
        int otherBalkonId = 0; // another balcony of the same customer
    };
    const EightFacadeBalcony &eightFacadeBalcony();

private:
    QString m_dbPath;
    std::unique_ptr<store::TDM> m_dm;
    std::mt19937 m_rng{12345};
    std::unique_ptr<EightFacadeBalcony> m_eight;
};

// One run of a case; throws (std::exception or vc::Error) when the case cannot run.
using CaseFn = double (*)(Context &ctx);

struct Case {
    const char *name;  // used by --case
    const char *title; // what is measured, printed in the table
    double targetMs;   // median and maximum must stay below it; 0: information only
    CaseFn run;
    // Optional: the case is judged by its median against this case's median times maxRatio.
    const char *baseline = nullptr;
    double maxRatio = 0.0;
};

bool registerCase(const Case &c);
const std::vector<Case> &cases();

// Runs a child mode ("--child mode"): shows the window, prints "shown", tears down. Returns
// the exit code. Child modes are registered like cases.
using ChildFn = int (*)(const QString &dbPath);
bool registerChild(const char *mode, ChildFn fn);
ChildFn child(const QString &mode);

// Prints the database's plan of every query the data cases run (--plans).
void printPlans(Context &ctx);

class CaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace vc::bench

#define VC_BENCH_CASE_FULL(fn, name, title, target, baseline, ratio)                               \
    static double fn(vc::bench::Context &ctx);                                                     \
    [[maybe_unused]] static const bool fn##Registered =                                            \
        vc::bench::registerCase({name, title, target, &fn, baseline, ratio});                      \
    static double fn(vc::bench::Context &ctx)

#define VC_BENCH_CASE(fn, name, title, target)                                                     \
    VC_BENCH_CASE_FULL(fn, name, title, target, nullptr, 0.0)
