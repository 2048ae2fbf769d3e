// The FTP client of the update download, over libcurl: one control connection to the maker's
// server (IPv4, passive, binary), the modification time and size of a remote file and the
// download of a remote file to a local one, with progress.
//
// Time-outs: connecting and logging in take at most `baglantiSuresiMs` (3 s by default), so a
// server that does not answer never holds start-up; a transfer that is moving has no time
// limit, one that moves no byte for `durmaSuresiSn` seconds (30 by default) ends with an error.
#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace vc::update {

struct FtpAyarlari {
    QString host;
    int port = 21;
    QString user;
    QString password;
    QString uzakKlasor = QStringLiteral("/files/Verdal/");
    int baglantiSuresiMs = 3000;
    int durmaSuresiSn = 30;
};

// The maker's server as the build was configured (CMake cache variables VERDALCAM_FTP_HOST,
// VERDALCAM_FTP_PORT, VERDALCAM_FTP_USER, VERDALCAM_FTP_PASSWORD); each can be overridden by an
// environment variable of the same name. An empty host means no update server.
FtpAyarlari varsayilanAyarlar();

class FtpIstemci {
public:
    explicit FtpIstemci(FtpAyarlari ayarlar);
    ~FtpIstemci();
    FtpIstemci(const FtpIstemci &) = delete;
    FtpIstemci &operator=(const FtpIstemci &) = delete;

    const FtpAyarlari &ayarlar() const { return m_ayarlar; }

    // Connects and logs in; false when that fails (the reason is in sonHata()).
    bool baglan();
    bool bagli() const { return m_bagli; }
    void kes();
    QString sonHata() const { return m_sonHata; }

    // Modification time of the remote file (uzakKlasor + name) as the server states it, read
    // as local time; nothing when the server cannot tell (no such file, no rights).
    std::optional<QDateTime> degisimZamani(const QString &dosyaAdi);
    // Size in bytes of the remote file; throws vc::Error when the server cannot tell.
    qint64 boyut(const QString &dosyaAdi);
    // Downloads the remote file into `yerelYol` (created or emptied first); `ilerleme` gets the
    // bytes received so far. Throws vc::Error on any failure; what was written stays.
    void indir(const QString &dosyaAdi, const QString &yerelYol,
               const std::function<void(qint64)> &ilerleme);

private:
    void hazirla(const QString &dosyaAdi);
    QString url(const QString &dosyaAdi) const;

    FtpAyarlari m_ayarlar;
    void *m_curl = nullptr;
    bool m_bagli = false;
    QString m_sonHata;
};

} // namespace vc::update
