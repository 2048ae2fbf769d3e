/*
 * Starts a private MariaDB server for tests. The constructor finds the programs, checks Qt's
 * QMYSQL driver and initialises a data directory with mariadb-install-db. It then launches
 * mariadbd on a loopback port without grant checks and polls it over QMYSQL until a CREATE
 * DATABASE succeeds, after which createTables builds the schema. exec and value share one named
 * connection per port, opened on first use. kill closes that connection before killing the
 * process.
 */
#include "tests/support/MariaDbServer.h"

#include <QAtomicInteger>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vc::test {

namespace {

// Looks on PATH first, then in the usual sbin and bin folders, since mariadbd is commonly
// installed under /usr/sbin, which a non-root PATH may lack; returns "" when neither search finds
// it.
QString findProgram(const QString &name) {
    QString p = QStandardPaths::findExecutable(name);
    if (p.isEmpty())
        p = QStandardPaths::findExecutable(name,
                                           {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                            QStringLiteral("/usr/local/sbin")});
    return p;
}

// Lets the kernel pick a free loopback port by binding port 0, reads it back and closes the
// socket; returns 0 on any failure. The port is only known to be free at that moment.
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

} // namespace

MariaDbServer::MariaDbServer(const QString &database) : m_database(database) {
    const QString installDb = findProgram(QStringLiteral("mariadb-install-db"));
    const QString server = findProgram(QStringLiteral("mariadbd"));
    if (installDb.isEmpty() || server.isEmpty()) {
        m_error = QStringLiteral("mariadbd / mariadb-install-db not found: install the package "
                                 "mariadb-server (scripts/packages.sh)");
        return;
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QMYSQL"))) {
        m_error = QStringLiteral("Qt's QMYSQL driver is missing: install libqt6sql6-mysql");
        return;
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    const QString data = m_dir.filePath(QStringLiteral("data"));
    // mariadbd and mariadb-install-db refuse to run as root unless given --user=root, so that
    // option is added only for an effective uid of 0.
    const bool root = ::geteuid() == 0;
    // --no-defaults keeps any system option files out, so only these arguments shape the install
    // and the server.
    QStringList installArgs{QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                            QStringLiteral("--auth-root-authentication-method=normal"),
                            QStringLiteral("--skip-test-db")};
    if (root)
        installArgs << QStringLiteral("--user=root");
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(installDb, installArgs);
    // Waits up to two minutes; on failure the last 2000 characters of the merged output go into
    // the error.
    if (!install.waitForFinished(120000) || install.exitStatus() != QProcess::NormalExit ||
        install.exitCode() != 0) {
        m_error = QStringLiteral("mariadb-install-db failed: ") +
                  QString::fromLocal8Bit(install.readAll()).right(2000);
        return;
    }

    // Makes up to three starts, each on a port picked afresh, because the chosen port can be taken
    // between freePort and the server's bind.
    for (int attempt = 0; attempt < 3 && !m_ok; ++attempt) {
        m_port = freePort();
        // --skip-grant-tables lets "root" in with no password; the socket and pid file live in the
        // temporary folder, apart from any system server.
        QStringList args{QStringLiteral("--no-defaults"),
                         QStringLiteral("--datadir=") + data,
                         QStringLiteral("--socket=") + m_dir.filePath(QStringLiteral("sock")),
                         QStringLiteral("--pid-file=") + m_dir.filePath(QStringLiteral("pid")),
                         QStringLiteral("--port=%1").arg(m_port),
                         QStringLiteral("--bind-address=127.0.0.1"),
                         QStringLiteral("--skip-grant-tables"),
                         QStringLiteral("--skip-log-bin"),
                         QStringLiteral("--innodb-buffer-pool-size=32M"),
                         QStringLiteral("--innodb-log-file-size=8M")};
        if (root)
            args << QStringLiteral("--user=root");
        // Each attempt gets a new QProcess, and assigning the unique_ptr destroys the previous
        // one.
        m_proc = std::make_unique<QProcess>();
        m_proc->setProcessChannelMode(QProcess::MergedChannels);
        m_proc->start(server, args);
        if (!m_proc->waitForStarted(10000)) {
            m_error = QStringLiteral("mariadbd did not start: ") + m_proc->errorString();
            return;
        }
        // Polls for up to 60 s, every 100 ms, while the process is still running; each try
        // connects with a 2 s timeout.
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired() && m_proc->state() == QProcess::Running) {
            {
                // The block scope ends this QSqlDatabase copy before removeDatabase below, which
                // Qt needs in order to remove the connection while no handle to it is in use.
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"),
                                                            QStringLiteral("vc_mariadb_probe"));
                db.setHostName(host());
                db.setPort(m_port);
                db.setUserName(QStringLiteral("root"));
                db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=2"));
                if (db.open()) {
                    QSqlQuery q(db);
                    // Success of this statement marks the server ready; a failing statement sets
                    // m_error and ends the polling.
                    m_ok = q.exec(
                        QStringLiteral("CREATE DATABASE IF NOT EXISTS `%1`").arg(m_database));
                    if (!m_ok)
                        m_error = q.lastError().text();
                    db.close();
                }
            }
            QSqlDatabase::removeDatabase(QStringLiteral("vc_mariadb_probe"));
            // The poll ends on readiness or on an error from a server that answered; a refused
            // connection just waits and tries again.
            if (m_ok || !m_error.isEmpty())
                break;
            QThread::msleep(100);
        }
        // Reached when the deadline passed or mariadbd exited: its output is kept and the process
        // is killed before the next attempt.
        if (!m_ok && m_error.isEmpty()) {
            const QString out = QString::fromLocal8Bit(m_proc->readAll()).right(2000);
            m_proc->kill();
            m_proc->waitForFinished(5000);
            m_error = QStringLiteral("mariadbd did not answer on port %1: %2").arg(m_port).arg(out);
        }
    }
    // createTables reports failure through m_lastError, which becomes error() below when nothing
    // else has set it.
    if (m_ok)
        m_ok = createTables();
    if (!m_ok && m_error.isEmpty())
        m_error = m_lastError;
}

// Drops the registered client connection, then kill stops the server.
MariaDbServer::~MariaDbServer() {
    QSqlDatabase::removeDatabase(connectionName());
    kill();
}

// Closes the client connection first, inside a scope so no QSqlDatabase copy outlives it, then
// kills the process and waits up to 10 s.
void MariaDbServer::kill() {
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
        if (db.isValid())
            db.close();
    }
    if (m_proc && m_proc->state() != QProcess::NotRunning) {
        m_proc->kill();
        m_proc->waitForFinished(10000);
    }
}

// Connection names carry the port, so two servers in one test process keep separate connections.
QString MariaDbServer::connectionName() const {
    return QStringLiteral("vc_mariadb_%1").arg(m_port);
}

// The named connection is created on first use, with the database and a 3 s connect timeout, and
// stays open across calls; a closed one is reopened here.
bool MariaDbServer::exec(const QString &sql) {
    QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
    if (!db.isValid()) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connectionName());
        db.setHostName(host());
        db.setPort(m_port);
        db.setDatabaseName(m_database);
        db.setUserName(QStringLiteral("root"));
        db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=3"));
    }
    if (!db.isOpen() && !db.open()) {
        m_lastError = db.lastError().text();
        return false;
    }
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        m_lastError = q.lastError().text() + QStringLiteral(" [") + sql + QStringLiteral("]");
        return false;
    }
    return true;
}

// "DO 1" goes through exec only to make sure the shared connection exists and is open; if that
// fails, lastError is already set and "" is returned.
QString MariaDbServer::value(const QString &sql) {
    if (!exec(QStringLiteral("DO 1")))
        return QString();
    QSqlQuery q(QSqlDatabase::database(connectionName(), false));
    if (!q.exec(sql)) {
        m_lastError = q.lastError().text();
        return QString();
    }
    // Only the first column of the first row is read, and no row gives "".
    return q.next() ? q.value(0).toString() : QString();
}

// Drops all three tables in one statement, then recreates them. The && chain stops at the first
// failing statement, and the version table is left with no rows.
bool MariaDbServer::createTables() {
    return exec(QStringLiteral("DROP TABLE IF EXISTS verdalcam_seri, verdalcam_kapak, "
                               "verdalcam_versiyon")) &&
           exec(QStringLiteral(
               "CREATE TABLE verdalcam_seri (ID INT NOT NULL PRIMARY KEY, ACIKLAMA VARCHAR(50), "
               "BASLIK VARCHAR(50), SIRANO INT, CAMBOSLUK INT, YANKASAPAYI INT, BALKON INT, "
               "KOLBOSLUK INT, FITILPAYI INT, KASAPAYI INT, UYANKASAPAYI INT, KOLBOSLUKTEK INT, "
               "KOLBOSLUK2 INT, DEGISTI INT, CAMDANDUS INT, KOLTUMDENDUS INT, HOROZKULP "
               "VARCHAR(10), MARTIKULP VARCHAR(10), SIKSIKKULP VARCHAR(10), HOROZKULPKENAR "
               "VARCHAR(10), MARTIKULPKENAR VARCHAR(10), SIKSIKKULPKENAR VARCHAR(10)) "
               "CHARACTER SET utf8mb4")) &&
           exec(QStringLiteral(
               "CREATE TABLE verdalcam_kapak (ID INT NOT NULL PRIMARY KEY, SERIID INT, "
               "KAPAKTIPI VARCHAR(100), SOLKAPAKETKALINLIGI DOUBLE, SAGKAPAKETKALINLIGI DOUBLE, "
               "SOLKAPAKICOLCU DOUBLE, SAGKAPAKICOLCU DOUBLE, BASLANGICACI DOUBLE, BITISACI "
               "DOUBLE, SOLKAPAKKISAAD VARCHAR(20), SAGKAPAKKISAAD VARCHAR(20)) CHARACTER SET "
               "utf8mb4")) &&
           exec(QStringLiteral("CREATE TABLE verdalcam_versiyon (versiyon INT NOT NULL)"));
}

} // namespace vc::test
