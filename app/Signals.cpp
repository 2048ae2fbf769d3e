#include "app/Signals.h"

#include <QSocketNotifier>
#include <QtGlobal>

#include <ibase.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace vc::app {

namespace {

// The engine gets this long to roll back and close the files before the tool ends anyway.
constexpr unsigned kShutdownTimeoutMs = 10000;

enum class Mode { None, Batch, Windows };

Mode g_mode = Mode::None;
int g_pipe[2] = {-1, -1};
volatile std::sig_atomic_t g_signal = 0; // the first signal received
std::atomic<bool> g_stopping{false};     // batch: the tool is ending because of a signal
std::atomic<bool> g_exiting{false};      // batch: the tool is ending on its own
int g_stderr = -1;                       // batch: the real stderr once the signal came
std::terminate_handler g_previousTerminate = nullptr;

static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler sets atomic flags");

void writeAll(int fd, const char *data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        data += n;
        size -= size_t(n);
    }
}

// Only async-signal-safe calls here.
void onSignal(int signalNumber) {
    const int savedErrno = errno;
    const bool first = g_signal == 0;
    if (first)
        g_signal = signalNumber;
    if (g_mode == Mode::Batch && first && !g_exiting.load()) {
        g_stopping.store(true);
        // From here on the interrupted work may fail in many ways ("connection shutdown"):
        // none of that reaches the user, only the one message written when the engine is down.
        g_stderr = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            ::dup2(null, STDERR_FILENO);
            ::close(null);
        }
    }
    const char byte = char(signalNumber);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

void makePipe(bool nonBlockingRead) {
    if (g_pipe[0] >= 0)
        return;
    if (::pipe2(g_pipe, O_CLOEXEC) != 0)
        qFatal("Sinyal kanalı açılamadı (pipe2: errno %d)", errno);
    ::fcntl(g_pipe[1], F_SETFL, ::fcntl(g_pipe[1], F_GETFL) | O_NONBLOCK);
    if (nonBlockingRead)
        ::fcntl(g_pipe[0], F_SETFL, ::fcntl(g_pipe[0], F_GETFL) | O_NONBLOCK);
}

void installHandlers() {
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

// The main thread of the tool waits here, when it would end the process, while the signal's
// thread shuts the engine down and ends the process itself.
void holdWhileStopping() {
    if (!g_stopping.load())
        return;
    for (;;)
        ::pause();
}

void onTerminate() {
    holdWhileStopping();
    if (g_previousTerminate)
        g_previousTerminate();
    std::abort();
}

void onExit() {
    g_exiting.store(true);
    holdWhileStopping();
}

QByteArray stoppedMessage(int signalNumber) {
    return QStringLiteral("İşlem durduruldu: %1 sinyali alındı. Kaydedilmemiş değişiklikler geri "
                          "alındı; veritabanı en son kaydedilen hâliyle duruyor.\n")
        .arg(signalName(signalNumber))
        .toUtf8();
}

void batchWatcher() {
    char byte = 0;
    while (::read(g_pipe[0], &byte, 1) < 0 && errno == EINTR) {
    }
    if (!g_stopping.load())
        return; // the tool was already ending on its own
    // Rolls back what the attachments have not committed, detaches them, closes the files.
    fb_shutdown(kShutdownTimeoutMs, fb_shutrsn_signal);
    const QByteArray text = stoppedMessage(int(g_signal));
    writeAll(g_stderr >= 0 ? g_stderr : STDERR_FILENO, text.constData(), size_t(text.size()));
    ::_exit(1);
}

// The client's own handlers run beside ours once it has attached; they would shut the
// connections down under the open windows. Refused: the windows close first.
int refuseSignalShutdown(const int reason, const int, void *) {
    if (reason != fb_shutrsn_signal)
        return 0;
    if (g_signal == 0) {
        g_signal = SIGTERM;
        const char byte = char(SIGTERM);
        [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    }
    return 1;
}

} // namespace

QString signalName(int signalNumber) {
    switch (signalNumber) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGINT:
        return QStringLiteral("SIGINT");
    default:
        return QString::number(signalNumber);
    }
}

void installBatchSignalHandling() {
    Q_ASSERT(g_mode == Mode::None);
    g_mode = Mode::Batch;
    makePipe(false);
    g_previousTerminate = std::set_terminate(onTerminate);
    std::atexit(onExit);
    std::thread(batchWatcher).detach();
    installHandlers();
}

ShutdownSignals::ShutdownSignals(QObject *parent) : QObject(parent) {
    Q_ASSERT(g_mode != Mode::Batch);
    g_mode = Mode::Windows;
    makePipe(true);
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ShutdownSignals::readPipe);
    static bool callbackSet = false;
    ISC_STATUS_ARRAY status = {};
    if (!callbackSet && !(callbackSet = !fb_shutdown_callback(status, refuseSignalShutdown,
                                                              fb_shut_confirmation, nullptr)))
        qWarning("fb_shutdown_callback failed: the database client may close the connection on "
                 "SIGTERM before the windows are closed");
    installHandlers();
}

ShutdownSignals::~ShutdownSignals() {
    // Signals from now on end the process the default way.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    g_mode = Mode::None;
}

bool ShutdownSignals::requested() {
    return g_signal != 0;
}

void ShutdownSignals::readPipe() {
    char buffer[64];
    while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
    }
    emit received(int(g_signal));
}

} // namespace vc::app
