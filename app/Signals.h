// Ending the program and the command-line tool on SIGTERM and SIGINT.
//
// The Firebird client installs handlers of its own for both signals when it first attaches: they
// shut every connection down from a thread of the client, so the call running at that moment
// fails with "connection shutdown" and nothing else tells the program why. Both entry points
// take the signals over before anything is attached.
#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace vc::app {

// Command-line tool: on the first SIGTERM or SIGINT the database engine is shut down (the
// running transaction is rolled back and the file released), a Turkish message goes to stderr
// and the process ends with exit code 1. Nothing the tool prints after the signal reaches
// stderr, and an error the interrupted call raises can no longer end the process another way.
void installBatchSignalHandling();

// Program with windows: SIGTERM and SIGINT become the signal received() in the event loop
// (also inside a modal message box), and the client's own shutdown on those signals is refused,
// so the connection stays usable until the windows are closed and the program ends in order.
class ShutdownSignals : public QObject {
    Q_OBJECT
public:
    // One per process; the handlers are installed by the constructor.
    explicit ShutdownSignals(QObject *parent = nullptr);
    ~ShutdownSignals() override;

    // Whether a signal has asked the program to end.
    static bool requested();

signals:
    void received(int signalNumber);

private:
    void readPipe();
    QSocketNotifier *m_notifier = nullptr;
};

// "SIGTERM", "SIGINT" or the number.
QString signalName(int signalNumber);

} // namespace vc::app
