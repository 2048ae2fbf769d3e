/*
 * Runs a throwaway FTP server for tests. The constructor writes an embedded Python script into a
 * temporary folder, starts it with python3 and reads the port the script prints as its first line
 * of output; ok() turns true only once that port parses as a positive number. dosyaKoy places
 * files under the served folder with a chosen modification time. durdur, duraklat and surdur act
 * on the running process by signal, and the destructor calls durdur.
 */
#include "tests/support/FtpServer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <sys/types.h>
#include <utime.h>

namespace vc::test {

namespace {

// An absolute path is checked before starting, so a missing interpreter gives the package hint
// rather than a failed start.
const char *const kPython = "/usr/bin/python3";

// Binds port 0, prints the port, serves until killed.
const char *const kBetik = R"PY(
import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer
kok, kullanici, sifre, hiz, fark = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])
a = DummyAuthorizer()
a.add_user(kullanici, sifre, kok, perm="elr")
class Handler(FTPHandler):
    def ftp_SIZE(self, path):
        if fark == 0:
            return FTPHandler.ftp_SIZE(self, path)
        import os
        try:
            n = os.path.getsize(path)
        except OSError as e:
            self.respond("550 %s." % e)
            return
        self.respond("213 %d" % (n + fark))
Handler.authorizer = a
Handler.passive_ports = None
if hiz > 0:
    class D(ThrottledDTPHandler):
        write_limit = hiz
    Handler.dtp_handler = D
s = FTPServer(("127.0.0.1", 0), Handler)
print(s.address[1], flush=True)
s.serve_forever(handle_exit=False)
)PY";

} // namespace

FtpServer::FtpServer(qint64 hizSiniri, qint64 boyutFarki) {
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("temporary folder");
        return;
    }
    if (!QFileInfo(QString::fromLatin1(kPython)).isExecutable()) {
        m_error = QStringLiteral("%1 not found: install python3 and python3-pyftpdlib "
                                 "(scripts/packages.sh)")
                      .arg(QString::fromLatin1(kPython));
        return;
    }
    // The script serves the temporary folder as "/", so this is the folder guncellemeKlasoru()
    // returns.
    QDir(m_dir.path()).mkpath(QStringLiteral("files/Verdal"));
    const QString betik = m_dir.filePath(QStringLiteral("ftp_sunucu.py"));
    QFile f(betik);
    if (!f.open(QIODevice::WriteOnly) || f.write(kBetik) < 0) {
        m_error = QStringLiteral("cannot write %1").arg(betik);
        return;
    }
    f.close();
    m_proc.setProcessChannelMode(QProcess::SeparateChannels);
    // The arguments follow the order in which the script unpacks sys.argv.
    m_proc.start(QString::fromLatin1(kPython),
                 {betik, m_dir.path(), user(), password(), QString::number(hizSiniri),
                  QString::number(boyutFarki)});
    if (!m_proc.waitForStarted(10000)) {
        m_error = QStringLiteral("cannot start %1: %2").arg(kPython, m_proc.errorString());
        return;
    }
    // Collects stdout until a newline arrives, the process exits, or 15 s pass without output; the
    // script flushes the port line at once.
    QByteArray satir;
    while (!satir.contains('\n') && m_proc.state() == QProcess::Running &&
           m_proc.waitForReadyRead(15000))
        satir += m_proc.readAllStandardOutput();
    bool ok = false;
    m_port = satir.trimmed().toInt(&ok);
    // A port of 0, or text that is not a number such as a Python import error, lands here; stderr
    // is appended so the message shows why.
    if (!ok || m_port <= 0) {
        m_error = QStringLiteral("FTP server did not start (is python3-pyftpdlib installed?): %1")
                      .arg(QString::fromLocal8Bit(satir + m_proc.readAllStandardError()));
        return;
    }
    m_ok = true;
}

FtpServer::~FtpServer() {
    durdur();
}

QString FtpServer::guncellemeKlasoru() const {
    return m_dir.filePath(QStringLiteral("files/Verdal"));
}

void FtpServer::dosyaKoy(const QString &ad, const QByteArray &icerik, const QDateTime &zaman) {
    const QString yol = QDir(guncellemeKlasoru()).filePath(ad);
    QFile f(yol);
    if (f.open(QIODevice::WriteOnly))
        f.write(icerik);
    f.close();
    // Both access and modification times get the instant of `zaman`, truncated to whole seconds.
    struct utimbuf t;
    t.actime = t.modtime = static_cast<time_t>(zaman.toSecsSinceEpoch());
    utime(QFile::encodeName(yol).constData(), &t);
}

void FtpServer::durdur() {
    // A process left stopped by duraklat is resumed first, then killed, with the wait bounded at 5
    // s.
    if (m_proc.state() == QProcess::NotRunning)
        return;
    ::kill(static_cast<pid_t>(m_proc.processId()), SIGCONT);
    m_proc.kill();
    m_proc.waitForFinished(5000);
}

void FtpServer::duraklat() {
    // SIGSTOP freezes the process with its sockets still open, so clients see a stalled server
    // rather than a closed connection; it is sent only while the process runs.
    if (m_proc.state() == QProcess::Running)
        ::kill(static_cast<pid_t>(m_proc.processId()), SIGSTOP);
}

void FtpServer::surdur() {
    if (m_proc.state() == QProcess::Running)
        ::kill(static_cast<pid_t>(m_proc.processId()), SIGCONT);
}

} // namespace vc::test
