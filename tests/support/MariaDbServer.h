// A real MariaDB server for the central-catalogue tests: a temporary data directory, a free
// port on 127.0.0.1, no grant checks (any user and password are let in), the database
// "mega_data" with the three central tables. Stopped (killed) when the object goes.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace vc::test {

class MariaDbServer {
public:
    // Starts the server and creates the tables; ok() tells whether it worked and error() why
    // not (a missing mariadbd is reported with the package to install).
    explicit MariaDbServer(const QString &database = QStringLiteral("mega_data"));
    ~MariaDbServer();

    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return m_port; }
    QString database() const { return m_database; }

    // Runs statements on the server (in the database); false with lastError() on failure.
    bool exec(const QString &sql);
    // First column of the first row ("" when none).
    QString value(const QString &sql);
    QString lastError() const { return m_lastError; }

    // Creates the three central tables (dropping them first) with an empty version table.
    bool createTables();

    // Kills the server at once (as a crash would), leaving the port closed.
    void kill();

private:
    QString connectionName() const;

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_proc;
    QString m_database;
    int m_port = 0;
    bool m_ok = false;
    QString m_error, m_lastError;
};

} // namespace vc::test
