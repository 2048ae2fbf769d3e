// verdalcam-bench: runs the registered cases on a large database and prints median and maximum.
//
//   verdalcam-bench --db PATH [--runs 20] [--warmup 2] [--case NAME ...] [--list] [--server]
#include "bench/Harness.h"
#include "core/Bellek.h"

#include "core/Messages.h"
#include "store/Address.h"
#include "store/DMod.h"
#include "store/Firebird.h"
#include "tests/support/FirebirdServer.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

namespace vc::bench {

namespace {

// Function-local statics are built on first use. registerCase and registerChild can therefore run
// from static initializers in other files without depending on the order of initialization.
std::vector<Case> &registry() {
    static std::vector<Case> r;
    return r;
}

// Maps a --child mode name to the function that runs it.
std::map<QString, ChildFn> &children() {
    static std::map<QString, ChildFn> r;
    return r;
}

// Results go to stdout and diagnostics to stderr through warn, each flushed at once. timeChild
// reads a child's stdout and forwards its stderr.
void say(const QString &text) {
    std::fprintf(stdout, "%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

void warn(const QString &text) {
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    std::fflush(stderr);
}

// Counts the paint events a window receives, so "shown" means painted once.
class PaintWatch : public QObject {
public:
    bool painted = false;

protected:
    // Returning false lets the paint event reach the window as usual; the filter only records that
    // a paint happened.
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

struct Stats {
    double median = 0, max = 0, min = 0, mean = 0;
};

// Takes the samples by value, so sorting leaves the caller's vector alone. An even count averages
// the two middle values: {4, 1, 3, 2} sorts to 1..4 and gives median 2.5, min 1, max 4 and mean
// 2.5. An empty vector gives all zeros.
Stats stats(std::vector<double> v) {
    Stats s;
    if (v.empty())
        return s;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    s.median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
    s.min = v.front();
    s.max = v.back();
    double sum = 0;
    for (double x : v)
        sum += x;
    s.mean = sum / double(n);
    return s;
}

// Two decimals, the precision of every time column.
QString ms(double v) {
    return QString::number(v, 'f', 2);
}

} // namespace

// Returns true so that a call can initialize a namespace-scope variable. Cases are kept in
// registration order, which is the order in which they are listed and run. Duplicate names are all
// kept.
bool registerCase(const Case &c) {
    registry().push_back(c);
    return true;
}

const std::vector<Case> &cases() {
    return registry();
}

// A mode registered twice keeps the later function.
bool registerChild(const char *mode, ChildFn fn) {
    children()[QString::fromLatin1(mode)] = fn;
    return true;
}

// Returns nullptr for an unknown mode, which main reports with exit code 2.
ChildFn child(const QString &mode) {
    const auto it = children().find(mode);
    return it == children().end() ? nullptr : it->second;
}

// --- Context ---------------------------------------------------------------------------------

Context::Context(const QString &dbPath) : m_dbPath(dbPath) {}

Context::~Context() {
    closeDm();
}

// Opens the data module lazily on first use and keeps it for later calls. On an open failure the
// object is dropped before CaseError is thrown, so the next call tries again instead of handing
// out a module that is not open.
store::TDM *Context::dm() {
    if (!m_dm) {
        m_dm = std::make_unique<store::TDM>(m_dbPath);
        if (!m_dm->IsOpen()) {
            const QString error = m_dm->OpenError();
            m_dm.reset();
            throw CaseError(error.toStdString());
        }
    }
    return m_dm.get();
}

// The next dm() call opens a fresh data module.
void Context::closeDm() {
    m_dm.reset();
}

// Measures one call of work on the steady clock, in milliseconds.
double Context::time(const std::function<void()> &work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// Pumps the event loop in slices of at most 5 ms for up to 10 s. It stops once the window has a
// native handle that is exposed and has received a paint event. The filter is removed before the
// check, and only a missing paint raises CaseError.
void Context::waitShown(QWidget &window) {
    PaintWatch watch;
    window.installEventFilter(&watch);
    QElapsedTimer limit;
    limit.start();
    while (limit.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const QWindow *w = window.windowHandle();
        if (w && w->isExposed() && watch.painted)
            break;
    }
    window.removeEventFilter(&watch);
    if (!watch.painted)
        throw CaseError("the window was not painted within 10 s");
}

// Starts this same program with --db and --child mode, forwards the child's stderr, and reads its
// stdout until the text shown appears. The time covers process start up to that report, not the
// child's exit. Each read may wait 30 s; a silent child is killed, and the output read so far goes
// into the error. Afterwards the child gets up to 60 s to exit, and any exit code but 0 fails the
// case.
double Context::timeChild(const QString &mode) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto start = std::chrono::steady_clock::now();
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--db"), m_dbPath, QStringLiteral("--child"), mode});
    QByteArray out;
    while (!out.contains("shown")) {
        if (!p.waitForReadyRead(30000)) {
            p.kill();
            p.waitForFinished();
            throw CaseError(QStringLiteral("child '%1' did not report its window (%2)")
                                .arg(mode, QString::fromUtf8(out))
                                .toStdString());
        }
        out += p.readAllStandardOutput();
    }
    const auto end = std::chrono::steady_clock::now();
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        throw CaseError(QStringLiteral("child '%1' failed").arg(mode).toStdString());
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// Looks the balcony up once and caches it in m_eight, so later cases reuse the same ids without
// new queries. ExecSQL's result is read as text: an empty result means no match, and the other two
// lookups convert theirs with toInt.
const Context::EightFacadeBalcony &Context::eightFacadeBalcony() {
    if (m_eight)
        return *m_eight;
    store::TDM *d = dm();
    // Any balcony of eight facades whose customer has another balcony will do (the generator
    // makes sure there is one).
    const QString found = d->ExecSQL(
        QStringLiteral("SELECT FIRST 1 B.ID FROM BALKON B "
                       "WHERE (SELECT COUNT(*) FROM CEPHE C WHERE C.BALKONID = B.ID) = 8 "
                       "AND (SELECT COUNT(*) FROM BALKON B2 WHERE B2.CARIID = B.CARIID) >= 2"));
    if (found.isEmpty())
        throw CaseError("no balcony of 8 facades whose customer has another balcony");
    EightFacadeBalcony e;
    e.balkonId = found.toInt();
    e.cariId = d->ExecSQL(QStringLiteral("SELECT CARIID FROM BALKON WHERE ID = %1").arg(e.balkonId))
                   .toInt();
    // otherBalkonId is any other balcony of the same customer; the first query already made sure
    // one exists.
    e.otherBalkonId =
        d->ExecSQL(QStringLiteral("SELECT FIRST 1 ID FROM BALKON WHERE CARIID = %1 AND ID <> %2")
                       .arg(e.cariId)
                       .arg(e.balkonId))
            .toInt();
    m_eight = std::make_unique<EightFacadeBalcony>(e);
    return *m_eight;
}

} // namespace vc::bench

using namespace vc::bench;
using vc::store::isServerAddress;

int main(int argc, char *argv[]) {
    vc::bellekAyarla();
    // Unless the caller has set them, Qt uses the offscreen platform, so windows are created and
    // painted without a display, and qpa logging is silenced.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("verdalcam-bench"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times the program's operations on a large database."));
    parser.addHelpOption();
    const QCommandLineOption dbOpt(QStringLiteral("db"), QStringLiteral("Database file."),
                                   QStringLiteral("path"));
    const QCommandLineOption runsOpt(QStringLiteral("runs"), QStringLiteral("Timed runs per case."),
                                     QStringLiteral("n"), QStringLiteral("20"));
    const QCommandLineOption warmOpt(QStringLiteral("warmup"),
                                     QStringLiteral("Untimed runs before them."),
                                     QStringLiteral("n"), QStringLiteral("2"));
    const QCommandLineOption caseOpt(QStringLiteral("case"),
                                     QStringLiteral("Only these cases (repeat or comma list)."),
                                     QStringLiteral("name"));
    const QCommandLineOption listOpt(QStringLiteral("list"), QStringLiteral("List the cases."));
    const QCommandLineOption childOpt(QStringLiteral("child"),
                                      QStringLiteral("Internal: one start in a child process."),
                                      QStringLiteral("mode"));
    const QCommandLineOption plansOpt(QStringLiteral("plans"),
                                      QStringLiteral("Print the plans of the data queries."));
    const QCommandLineOption serverOpt(
        QStringLiteral("server"),
        QStringLiteral("Run the cases again over a Firebird server on 127.0.0.1 (started here) "
                       "on a copy of the file and compare."));
    parser.addOptions({dbOpt, runsOpt, warmOpt, caseOpt, listOpt, childOpt, plansOpt, serverOpt});
    parser.process(app);

    if (parser.isSet(listOpt)) {
        for (const Case &c : cases())
            say(QStringLiteral("%1  %2%3")
                    .arg(QString::fromLatin1(c.name), -24)
                    .arg(QString::fromUtf8(c.title))
                    .arg(c.targetMs > 0 ? QStringLiteral("  (< %1 ms)").arg(c.targetMs)
                         : c.baseline   ? QStringLiteral("  (<= %1 x %2)")
                                            .arg(c.maxRatio)
                                            .arg(QString::fromLatin1(c.baseline))
                                      : QString()));
        return 0;
    }
    const QString db = parser.value(dbOpt);
    // A server address is taken as given; only a local path must exist. Usage errors exit with 2,
    // and failures during the run exit with 1.
    if (db.isEmpty() || (!isServerAddress(db) && !QFileInfo::exists(db))) {
        warn(QStringLiteral("verdalcam-bench: --db must name an existing database file "
                            "(make one with verdalcam-bench-gen)"));
        return 2;
    }
    vc::store::Database::prepareEnvironment();
    // No box may wait for a person: every message is printed and answered "No".
    vc::Messages::setHandler([](vc::MessageKind, const QString &title, const QString &text) {
        warn(QStringLiteral("message box: %1: %2").arg(title, text));
        return false;
    });

    // Child mode runs one registered start and exits with its result, without the --runs checks
    // below. The parent's timeChild waits for this process to print shown.
    if (parser.isSet(childOpt)) {
        const ChildFn fn = child(parser.value(childOpt));
        if (!fn) {
            warn(QStringLiteral("unknown child mode %1").arg(parser.value(childOpt)));
            return 2;
        }
        // Local paths are made absolute before the child function gets them.
        return fn(isServerAddress(db) ? db : QFileInfo(db).absoluteFilePath());
    }

    bool ok1 = false, ok2 = false;
    const int runs = parser.value(runsOpt).toInt(&ok1);
    const int warmup = parser.value(warmOpt).toInt(&ok2);
    // Requiring runs of at least 1 keeps every sample list non-empty for a case that ran, so
    // stats() never gets an empty vector from it.
    if (!ok1 || !ok2 || runs < 1 || warmup < 0) {
        warn(QStringLiteral("--runs must be at least 1 and --warmup at least 0"));
        return 2;
    }
    QStringList wanted;
    // --case may be repeated, and each value may be a comma list. Empty pieces are dropped, so
    // a,,b names two cases.
    for (const QString &v : parser.values(caseOpt))
        wanted << v.split(u',', Qt::SkipEmptyParts);
    // Every name is checked before any timing starts, so a typo stops the program at once with
    // exit code 2.
    for (const QString &w : wanted) {
        const bool known = std::any_of(cases().begin(), cases().end(), [&](const Case &c) {
            return QString::fromLatin1(c.name) == w;
        });
        if (!known) {
            warn(QStringLiteral("unknown case %1 (see --list)").arg(w));
            return 2;
        }
    }

    const QString file = QFileInfo(db).absoluteFilePath();
    // --plans prints the query plans instead of timing and then exits. The runs and warmup values
    // have still been checked above.
    if (parser.isSet(plansOpt)) {
        Context ctx(isServerAddress(db) ? db : file);
        try {
            printPlans(ctx);
        } catch (const std::exception &e) {
            warn(QString::fromUtf8(e.what()));
            return 1;
        }
        return 0;
    }
    // missed counts missed targets in both tables; failed counts cases that threw. Only failed
    // affects the exit code.
    int missed = 0, failed = 0;
    // Runs every wanted case on one database and prints its line; the medians by case name.
    auto runAll = [&](Context &ctx) {
        say(QStringLiteral("%1 %2 %3 %4 %5  %6")
                .arg(QStringLiteral("case"), -24)
                .arg(QStringLiteral("median"), 9)
                .arg(QStringLiteral("max"), 9)
                .arg(QStringLiteral("min"), 9)
                .arg(QStringLiteral("target"), 12)
                .arg(QStringLiteral("what")));
        std::map<QString, Stats> done;
        for (const Case &c : cases()) {
            const QString name = QString::fromLatin1(c.name);
            // With no --case given, every registered case runs.
            if (!wanted.isEmpty() && !wanted.contains(name))
                continue;
            std::vector<double> samples;
            // Warm-up runs are untimed and their results discarded. A throw in any run, warm-up or
            // timed, drops all of that case's samples, counts it as failed and leaves it out of
            // done. Later ratios against it then fall back to the hint text.
            try {
                for (int i = 0; i < warmup; ++i)
                    c.run(ctx);
                for (int i = 0; i < runs; ++i)
                    samples.push_back(c.run(ctx));
            } catch (const vc::Error &e) {
                warn(QStringLiteral("%1: database error: %2").arg(name, e.message()));
                ++failed;
                continue;
            } catch (const std::exception &e) {
                warn(QStringLiteral("%1: %2").arg(name, QString::fromUtf8(e.what())));
                ++failed;
                continue;
            }
            const Stats s = stats(samples);
            done[name] = s;
            QString target, verdict;
            if (c.targetMs > 0) {
                target = QStringLiteral("< %1").arg(c.targetMs);
                // Both the median and the slowest run must stay under the target.
                const bool ok = s.median < c.targetMs && s.max < c.targetMs;
                verdict = ok ? QString() : QStringLiteral("  MISSED");
                missed += ok ? 0 : 1;
            } else if (c.baseline) {
                target = QStringLiteral("<= %1 x").arg(c.maxRatio);
                // done only holds cases already run in this pass, so a baseline must be registered
                // before any case that compares against it. Example: a median of 6 against a
                // baseline median of 4 gives ratio 1.50, which is missed if maxRatio is below 1.5.
                const auto base = done.find(QString::fromLatin1(c.baseline));
                if (base != done.end() && base->second.median > 0) {
                    const double ratio = s.median / base->second.median;
                    const bool ok = ratio <= c.maxRatio;
                    verdict = QStringLiteral("  ratio %1 to %2%3")
                                  .arg(ratio, 0, 'f', 2)
                                  .arg(QString::fromLatin1(c.baseline))
                                  .arg(ok ? QString() : QStringLiteral(" MISSED"));
                    missed += ok ? 0 : 1;
                } else {
                    verdict = QStringLiteral("  (run %1 too for the ratio)")
                                  .arg(QString::fromLatin1(c.baseline));
                }
            }
            say(QStringLiteral("%1 %2 %3 %4 %5  %6%7")
                    .arg(name, -24)
                    .arg(ms(s.median), 9)
                    .arg(ms(s.max), 9)
                    .arg(ms(s.min), 9)
                    .arg(target, 12)
                    .arg(QString::fromUtf8(c.title))
                    .arg(verdict));
        }
        // Closes the data module once every wanted case has run on this database.
        ctx.closeDm();
        return done;
    };

    std::map<QString, Stats> local;
    {
        Context ctx(isServerAddress(db) ? db : file);
        // The size shown is that of the path as given, read from the local file system.
        say(QStringLiteral("database %1 (%2 MB), %3 runs after %4 warm-up runs; times in ms")
                .arg(ctx.dbPath())
                .arg(QFileInfo(db).size() / (1024.0 * 1024.0), 0, 'f', 1)
                .arg(runs)
                .arg(warmup));
        local = runAll(ctx);
    }
    if (parser.isSet(serverOpt)) {
        // The same cases on a copy of the file served by a Firebird server on 127.0.0.1 (the
        // test fixture's server: its own configuration, port and login).
        vc::test::FirebirdServer server;
        if (!server.ok()) {
            warn(QStringLiteral("verdalcam-bench: the Firebird server did not start: ") +
                 server.error());
            return 1;
        }
        server.exportLogin();
        const QString copy = server.filePath(QStringLiteral("BENCH.GDB"));
        // QFile::copy does not overwrite an existing file, so a leftover file at the destination
        // makes this step fail.
        if (!QFile::copy(file, copy)) {
            warn(QStringLiteral("verdalcam-bench: cannot copy %1 to %2").arg(file, copy));
            return 1;
        }
        std::map<QString, Stats> remote;
        {
            Context ctx(server.address(QStringLiteral("BENCH.GDB")));
            say(QString());
            say(QStringLiteral("the same over the server: %1").arg(ctx.dbPath()));
            remote = runAll(ctx);
        }
        say(QString());
        say(QStringLiteral("server against embedded (medians; every case with a target must "
                           "stay within 2 x of embedded and under its own target above)"));
        say(QStringLiteral("%1 %2 %3 %4")
                .arg(QStringLiteral("case"), -24)
                .arg(QStringLiteral("embedded"), 9)
                .arg(QStringLiteral("server"), 9)
                .arg(QStringLiteral("ratio"), 7));
        for (const Case &c : cases()) {
            const QString name = QString::fromLatin1(c.name);
            const auto l = local.find(name), r = remote.find(name);
            // A case that failed in either run has no entry in one of the maps and is left out of
            // the comparison.
            if (l == local.end() || r == remote.end())
                continue;
            // ratio is the server median divided by the embedded median. An embedded median of 0
            // gives 0, which always passes.
            const double ratio = l->second.median > 0 ? r->second.median / l->second.median : 0;
            // Judged: the cases with a target of their own; the others are information.
            const bool judged = c.targetMs > 0 || c.baseline;
            const bool ok = !judged || ratio <= 2.0;
            missed += ok ? 0 : 1;
            say(QStringLiteral("%1 %2 %3 %4%5")
                    .arg(name, -24)
                    .arg(ms(l->second.median), 9)
                    .arg(ms(r->second.median), 9)
                    .arg(ratio, 7, 'f', 2)
                    .arg(ok ? QString() : QStringLiteral("  MISSED")));
        }
    }
    if (failed)
        say(QStringLiteral("%1 case(s) could not run").arg(failed));
    if (missed)
        say(QStringLiteral("%1 case(s) missed the target").arg(missed));
    // Missed targets are reported but still return 0; only cases that could not run make the exit
    // code 1.
    return failed ? 1 : 0;
}
