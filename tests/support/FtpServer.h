// A real FTP server on 127.0.0.1 for tests: pyftpdlib run by /usr/bin/python3 over a
// temporary folder, on a free port, with one user. Stopped (killed) when the object goes.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace vc::test {

class FtpServer {
public:
    // `hizSiniri`: bytes per second the server sends at most (0: no limit).
    // `boyutFarki`: added to every size the server reports (a server that lies about SIZE).
    explicit FtpServer(qint64 hizSiniri = 0, qint64 boyutFarki = 0);
    ~FtpServer();

    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    int port() const { return m_port; }
    QString host() const { return QStringLiteral("127.0.0.1"); }
    QString user() const { return QStringLiteral("verdal"); }
    QString password() const { return QStringLiteral("s1fre-07"); }
    // The folder served as "/"; files of the update live in "files/Verdal/" below it.
    QString kok() const { return m_dir.path(); }
    QString guncellemeKlasoru() const;

    // Puts a file of `icerik` on the server with the given modification time.
    void dosyaKoy(const QString &ad, const QByteArray &icerik, const QDateTime &zaman);

    void durdur();   // kills the server at once (open transfers break)
    void duraklat(); // SIGSTOP: the server stays connected but sends nothing
    void surdur();   // SIGCONT

private:
    QTemporaryDir m_dir;
    QProcess m_proc;
    int m_port = 0;
    bool m_ok = false;
    QString m_error;
};

} // namespace vc::test
