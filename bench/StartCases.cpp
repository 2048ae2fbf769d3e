// Start-up: the program's start against the least any program pays on the same file
// (attaching to the database and showing an empty window), in this process and as a fresh
// process.
#include "bench/Harness.h"

#include "app/Main.h"
#include "app/Startup.h"
#include "store/Address.h"
#include "store/DMod.h"
#include "store/Firebird.h"
#include "store/Schema.h"

#include <QMainWindow>
#include <cstdio>

using namespace vc::bench;

namespace {

// The least a program pays on the file: one attachment with its transaction, plus an empty main
// window. Members are destroyed in reverse order, so the window goes before the database.
struct Baseline {
    std::unique_ptr<vc::store::Database> db;
    std::unique_ptr<QMainWindow> window;
};

// Fills b rather than returning it, so the caller keeps everything alive and its teardown falls
// outside the clock. Attach, transaction, then the window shown and painted are all inside the
// timed span.
void startBaseline(const QString &path, Baseline &b) {
    b.db = std::make_unique<vc::store::Database>();
    const vc::store::Login login = vc::store::loginFor(path);
    b.db->attach(path, login.user, login.password);
    b.db->startTransaction();
    b.window = std::make_unique<QMainWindow>();
    b.window->showMaximized();
    Context::waitShown(*b.window);
}

// The program's own start (as main() does it) up to the customer page painted.
std::unique_ptr<vc::app::Program> startShown(const QString &path) {
    auto p = vc::app::startProgram(path);
    // A data module that failed to open would make the timing meaningless, so its error text fails
    // the case instead.
    if (!p->dm->IsOpen())
        throw CaseError(p->dm->OpenError().toStdString());
    p->mainWindow->showMaximized();
    Context::waitShown(*p->mainWindow);
    return p;
}

// The parent process watches for this line. The flush matters because stdout to a pipe is fully
// buffered, and without it the line would arrive only at exit.
void reportShown() {
    std::fputs("shown\n", stdout);
    std::fflush(stdout);
}

// Exit code 0 means the window was shown. Any exception is printed to stderr and gives 1, and the
// parent sees no "shown".
int childBaseline(const QString &path) {
    try {
        Baseline b;
        startBaseline(path, b);
        reportShown();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

int childStartup(const QString &path) {
    try {
        // p stays alive until the end of the try block, so the program is torn down only after
        // "shown" was reported.
        auto p = startShown(path);
        reportShown();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

// Runs during static initialisation. With &&, "startup" is registered only if "attach-window" was.
[[maybe_unused]] const bool childrenRegistered =
    registerChild("attach-window", &childBaseline) && registerChild("startup", &childStartup);

} // namespace

VC_BENCH_CASE(attachWindow, "attach-window", "attach to the database + empty window shown", 0) {
    ctx.closeDm();
    Baseline b;
    return ctx.time([&] { startBaseline(ctx.dbPath(), b); });
    // b is torn down (commit, detach) after the clock stopped
}

VC_BENCH_CASE_FULL(startup, "startup", "start-up: data module + main window shown", 0,
                   "attach-window", 1.3) {
    ctx.closeDm();
    std::unique_ptr<vc::app::Program> p;
    // p lives outside the lambda, so the program is destroyed after ctx.time returns, untimed.
    return ctx.time([&] { p = startShown(ctx.dbPath()); });
}

VC_BENCH_CASE(attachWindowProcess, "attach-window-process",
              "new process: attach + empty window shown", 0) {
    ctx.closeDm();
    return ctx.timeChild(QStringLiteral("attach-window"));
}

VC_BENCH_CASE_FULL(startupProcess, "startup-process",
                   "new process: start-up to the main window shown", 0, "attach-window-process",
                   1.3) {
    ctx.closeDm();
    return ctx.timeChild(QStringLiteral("startup"));
}

// Where the start-up time goes.

VC_BENCH_CASE(startDm, "start-dm", "start-up part: data module created (upgrade, tables open)", 0) {
    ctx.closeDm();
    std::unique_ptr<vc::store::TDM> dm;
    // IsOpen is checked after the clock stops, so a failed open is reported instead of timed.
    const double t = ctx.time([&] { dm = std::make_unique<vc::store::TDM>(ctx.dbPath()); });
    if (!dm->IsOpen())
        throw CaseError(dm->OpenError().toStdString());
    return t;
}

VC_BENCH_CASE(startUpgrade, "start-upgrade",
              "start-up part: the upgrade on an up-to-date file (schema look, nothing to run)", 0) {
    ctx.closeDm();
    vc::store::Database db;
    const vc::store::Login login = vc::store::loginFor(ctx.dbPath());
    db.attach(ctx.dbPath(), login.user, login.password);
    db.startTransaction();
    // Attach and transaction happen before the clock. Only the schema read, the upgrade check and
    // the commit are timed.
    return ctx.time([&] {
        const vc::store::SchemaState state = vc::store::readSchemaState(db);
        vc::store::runUpgrade(db, &state);
        db.commitRetaining();
    });
}

VC_BENCH_CASE(startWindow, "start-window",
              "start-up part: main window built and shown (data module open)", 0) {
    // Called only for its side effect: the shared data module must exist before the window is
    // built.
    ctx.dm();
    std::unique_ptr<vc::app::TFormMain> w;
    return ctx.time([&] {
        w = std::make_unique<vc::app::TFormMain>();
        w->showMaximized();
        Context::waitShown(*w);
    });
}
