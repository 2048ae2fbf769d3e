/*
 * Starts a private Firebird server for tests inside a temporary folder, so the system's own server
 * and files are never used. The constructor checks for the server binary, has prepareRoot build a
 * root folder from the installed package and a new security database, then makes up to three
 * attempts, each writing firebird.conf with a fresh loopback port and calling launch. launch
 * starts the process and polls the port until something accepts a connection. stop, kill and start
 * control the same process afterwards, and m_error holds the text of the latest failure.
 */
#include "tests/support/FirebirdServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vc::test {

namespace {

// Where Debian's packages put the server and its shared files.
const char *const kServer = "/usr/sbin/firebird";
const char *const kFirebirdLib = "/usr/lib/x86_64-linux-gnu/firebird/3.0";

QString findProgram(const QString &name) {
    QString p = QStandardPaths::findExecutable(name);
    if (p.isEmpty())
        p = QStandardPaths::findExecutable(
            name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
    return p;
}

// Binding to port 0 makes the kernel choose a free port, which getsockname then reports. The
// socket is closed before the server binds, so another process can take the port in between, which
// is why the constructor retries. On failure this returns 0.
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

// A connect that succeeds means something is listening on the port.
bool accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(quint16(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

// Succeeds only when the file opens and every byte is written. Empty text leaves an empty file.
bool writeFile(const QString &path, const QByteArray &text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

} // namespace

FirebirdServer::FirebirdServer() {
    m_server = QString::fromLatin1(kServer);
    if (!QFileInfo(m_server).isExecutable()) {
        m_error = QStringLiteral("%1 not found: install the package firebird3.0-server "
                                 "(scripts/packages.sh)")
                      .arg(m_server);
        return;
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    if (!prepareRoot())
        return;
    // m_error is cleared at the start of each attempt, so only the last failure is kept.
    for (int attempt = 0; attempt < 3 && !m_ok; ++attempt) {
        m_port = freePort();
        m_error.clear();
        // This replaces the firebird.conf that prepareRoot wrote, adding the port and the loopback
        // bind address.
        if (!writeFile(m_dir.filePath(QStringLiteral("root/firebird.conf")),
                       QStringLiteral("RemoteServicePort = %1\n"
                                      "RemoteBindAddress = 127.0.0.1\n"
                                      "SecurityDatabase = %2\n"
                                      "AuthServer = Srp\n"
                                      "UserManager = Srp\n")
                           .arg(m_port)
                           .arg(m_dir.filePath(QStringLiteral("root/security3.fdb")))
                           .toUtf8())) {
            m_error = QStringLiteral("cannot write firebird.conf");
            return;
        }
        m_ok = launch();
    }
}

FirebirdServer::~FirebirdServer() {
    kill();
}

bool FirebirdServer::prepareRoot() {
    const QString isql = findProgram(QStringLiteral("isql-fb"));
    if (isql.isEmpty()) {
        m_error = QStringLiteral("isql-fb not found: install the package firebird3.0-utils "
                                 "(scripts/packages.sh)");
        return false;
    }
    const QDir lib(QString::fromLatin1(kFirebirdLib));
    QDir root(m_dir.path());
    if (!root.mkpath(QStringLiteral("root/lock")) || !root.mkpath(QStringLiteral("data")) ||
        !root.cd(QStringLiteral("root"))) {
        m_error = QStringLiteral("cannot make folders in %1").arg(m_dir.path());
        return false;
    }
    // The engine, its character sets and messages come from the installed package. The
    // character-set module is looked for under the root and refused through a symbolic link,
    // so it is copied (its configuration is read from the package's folder).
    for (const QString &name : {QStringLiteral("plugins"), QStringLiteral("firebird.msg")}) {
        if (!QFileInfo::exists(lib.filePath(name)) ||
            !QFile::link(lib.filePath(name), root.filePath(name))) {
            m_error = QStringLiteral("%1 missing: install the package firebird3.0-server "
                                     "(scripts/packages.sh)")
                          .arg(lib.filePath(name));
            return false;
        }
    }
    const QString intl = QStringLiteral("intl/libfbintl.so");
    if (!root.mkpath(QStringLiteral("intl")) ||
        !QFile::copy(lib.filePath(intl), root.filePath(intl))) {
        m_error = QStringLiteral("%1 missing: install the package firebird3.0-server "
                                 "(scripts/packages.sh)")
                      .arg(lib.filePath(intl));
        return false;
    }
    const QString security = root.filePath(QStringLiteral("security3.fdb"));
    // Empty databases.conf and plugins.conf files leave the engine with no aliases or plugin
    // settings beyond its defaults.
    if (!writeFile(
            root.filePath(QStringLiteral("firebird.conf")),
            QStringLiteral("SecurityDatabase = %1\nUserManager = Srp\n").arg(security).toUtf8()) ||
        !writeFile(root.filePath(QStringLiteral("databases.conf")), {}) ||
        !writeFile(root.filePath(QStringLiteral("plugins.conf")), {})) {
        m_error = QStringLiteral("cannot write the configuration in %1").arg(root.path());
        return false;
    }
    // A fresh security database with the SYSDBA login, made by the embedded engine under the
    // temporary root (so the system's own security database is never touched).
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setProcessEnvironment(clientEnvironment());
    QProcessEnvironment env = p.processEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), root.path());
    env.insert(QStringLiteral("FIREBIRD_LOCK"), root.filePath(QStringLiteral("lock")));
    env.remove(QStringLiteral("ISC_PASSWORD"));
    p.setProcessEnvironment(env);
    // With -bail, isql stops at the first failing statement and exits with a non-zero code, which
    // the check below sees.
    p.start(isql, {QStringLiteral("-q"), QStringLiteral("-bail")});
    p.write(QStringLiteral("CREATE DATABASE '%1';\n"
                           "CREATE OR ALTER USER %2 PASSWORD '%3' USING PLUGIN Srp;\n"
                           "COMMIT;\n"
                           "EXIT;\n")
                .arg(security, user(), password())
                .toUtf8());
    p.closeWriteChannel();
    // Only the last 2000 characters of the merged output are kept in the error.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 ||
        !QFileInfo::exists(security)) {
        m_error = QStringLiteral("isql-fb could not make the security database: ") +
                  QString::fromLocal8Bit(p.readAll()).right(2000);
        return false;
    }
    return true;
}

bool FirebirdServer::launch() {
    // Each call builds a new QProcess, which replaces the previous one.
    m_proc = std::make_unique<QProcess>();
    m_proc->setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), m_dir.filePath(QStringLiteral("root")));
    env.insert(QStringLiteral("FIREBIRD_LOCK"), m_dir.filePath(QStringLiteral("root/lock")));
    // The server gets no login variables, so only the client side carries them.
    env.remove(QStringLiteral("ISC_USER"));
    env.remove(QStringLiteral("ISC_PASSWORD"));
    m_proc->setProcessEnvironment(env);
    // A test that crashes or is killed takes its server with it.
    m_proc->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_proc->start(m_server, {});
    if (!m_proc->waitForStarted(10000)) {
        m_error = QStringLiteral("%1 did not start: %2").arg(m_server, m_proc->errorString());
        return false;
    }
    QDeadlineTimer deadline(30000);
    // The loop also ends when the process exits early, for example when the port is already taken,
    // so such a failure is reported without waiting out the 30 seconds.
    while (!deadline.hasExpired() && m_proc->state() == QProcess::Running) {
        if (accepts(m_port))
            return true;
        QThread::msleep(50);
    }
    m_error =
        QStringLiteral("%1 did not answer on port %2: %3").arg(m_server).arg(m_port).arg(log());
    kill();
    return false;
}

QString FirebirdServer::dataDir() const {
    return m_dir.filePath(QStringLiteral("data"));
}

QString FirebirdServer::filePath(const QString &fileName) const {
    return QDir(dataDir()).filePath(fileName);
}

QString FirebirdServer::address(const QString &fileName) const {
    // The address has the form host/port:path. For example, port 3051 and file a.fdb give
    // host()/3051:<temp>/data/a.fdb.
    return QStringLiteral("%1/%2:%3").arg(host()).arg(m_port).arg(filePath(fileName));
}

QProcessEnvironment FirebirdServer::clientEnvironment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), user());
    env.insert(QStringLiteral("ISC_PASSWORD"), password());
    return env;
}

// Sets the login in this process's own environment, so a client library running inside the test
// finds it.
void FirebirdServer::exportLogin() const {
    qputenv("ISC_USER", user().toUtf8());
    qputenv("ISC_PASSWORD", password().toUtf8());
}

void FirebirdServer::stop() {
    if (!m_proc || m_proc->state() == QProcess::NotRunning)
        return;
    // The server does not always end on SIGTERM while it has attachments; what is left after
    // a short wait is killed (clients see the same broken connection either way).
    ::kill(pid_t(m_proc->processId()), SIGTERM);
    if (!m_proc->waitForFinished(3000)) {
        m_proc->kill();
        m_proc->waitForFinished(10000);
    }
}

void FirebirdServer::kill() {
    if (!m_proc || m_proc->state() == QProcess::NotRunning)
        return;
    m_proc->kill();
    m_proc->waitForFinished(10000);
}

// The same port is used again. Each launch can itself wait up to 10 plus 30 seconds, so the whole
// call can run well past the 15-second deadline.
bool FirebirdServer::start() {
    if (running())
        return true;
    m_error.clear();
    // The port may linger for a moment after the last server let it go.
    QDeadlineTimer deadline(15000);
    while (!(m_ok = launch()) && !deadline.hasExpired())
        QThread::msleep(200);
    return m_ok;
}

// This only means the process is alive, not that it accepts connections yet.
bool FirebirdServer::running() const {
    return m_proc && m_proc->state() == QProcess::Running;
}

QString FirebirdServer::log() const {
    QString text;
    if (m_proc)
        text = QString::fromLocal8Bit(m_proc->readAll());
    QFile f(m_dir.filePath(QStringLiteral("root/firebird.log")));
    if (f.open(QIODevice::ReadOnly))
        text += QString::fromLocal8Bit(f.readAll()).right(3000);
    return text;
}

} // namespace vc::test
