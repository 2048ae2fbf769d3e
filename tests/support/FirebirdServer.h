// A real Firebird 3 SuperServer for tests and benchmarks: its own root folder (configuration,
// a fresh security database with one SYSDBA password, lock files) in a temporary folder, a free
// port on 127.0.0.1, the database files in a folder of its own. The test process's client
// keeps the system's configuration (only the server's environment names the temporary root),
// so a plain path still opens through the embedded engine and "127.0.0.1/PORT:path" goes over
// the network. Killed when the object goes.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace vc::test {

class FirebirdServer {
public:
    // Prepares the root folder and starts the server; ok() tells whether it answers and
    // error() why not (a missing /usr/sbin/firebird or isql-fb names the package to install).
    FirebirdServer();
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer &) = delete;
    FirebirdServer &operator=(const FirebirdServer &) = delete;

    bool ok() const { return m_ok; }
    QString error() const { return m_error; }

    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return m_port; }
    QString user() const { return QStringLiteral("SYSDBA"); }
    QString password() const { return QStringLiteral("vc-Sunucu-7"); }

    // The folder the server keeps database files in (absolute, nothing in it at first).
    QString dataDir() const;
    // Absolute path of a database file in dataDir(), as the server sees it.
    QString filePath(const QString &fileName = QStringLiteral("DATA.GDB")) const;
    // The address a client attaches to: "127.0.0.1/PORT:/abs/path/DATA.GDB".
    QString address(const QString &fileName = QStringLiteral("DATA.GDB")) const;
    // The process environment with ISC_USER and ISC_PASSWORD set to this server's login, for
    // a program started against it.
    QProcessEnvironment clientEnvironment() const;
    // Sets ISC_USER and ISC_PASSWORD in this process (as a user's shell would).
    void exportLogin() const;

    // Ends the server: stop() as a shutdown does (SIGTERM, then SIGKILL after 3 s), kill() at once
    // (SIGKILL), as a crash or a pulled cable would. Attachments of clients break either way.
    void stop();
    void kill();
    // Starts it again on the same port; false with error() when it does not answer.
    bool start();
    bool running() const;

    // What the server printed and its firebird.log, for a failure message.
    QString log() const;

private:
    bool prepareRoot();
    bool launch();

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_proc;
    QString m_server;
    int m_port = 0;
    bool m_ok = false;
    QString m_error;
};

} // namespace vc::test
