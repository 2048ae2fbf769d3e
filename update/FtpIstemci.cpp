/*
 * Downloads update files over FTP with libcurl. varsayilanAyarlar builds the settings, preferring
 * environment variables over compiled-in defaults. The object keeps one easy handle, and hazirla
 * resets it and sets the common options before each request, so baglan, degisimZamani, boyut and
 * indir all start from the same base and then add their own options. baglan records whether the
 * server was reached and let us in, degisimZamani clears that flag on a connection failure, and
 * kes closes the connection by replacing the handle.
 */
#include "update/FtpIstemci.h"

#include "core/Error.h"

#include <QFile>
#include <QTimeZone>
#include <QUrl>
#include <curl/curl.h>
#include <mutex>

#ifndef VC_FTP_HOST
// These defaults apply when the build gives none; with an empty host, baglan fails until
// VERDALCAM_FTP_HOST is set.
#define VC_FTP_HOST ""
#endif
#ifndef VC_FTP_PORT
#define VC_FTP_PORT 21
#endif
#ifndef VC_FTP_USER
#define VC_FTP_USER ""
#endif
#ifndef VC_FTP_PASSWORD
#define VC_FTP_PASSWORD ""
#endif

namespace vc::update {

namespace {

CURL *handle(void *p) {
    return static_cast<CURL *>(p);
}

// A variable that is set but empty still wins over the default, because only whether it is set is
// checked.
QString ortam(const char *ad, const char *varsayilan) {
    return qEnvironmentVariableIsSet(ad) ? qEnvironmentVariable(ad) : QString::fromUtf8(varsayilan);
}

// Failures that mean the server was not reached or did not let us in.
bool baglantiHatasi(CURLcode c) {
    // Any code not listed here, such as that for a missing remote file, is not treated as a
    // connection failure.
    switch (c) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_LOGIN_DENIED:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_URL_MALFORMAT:
        return true;
    default:
        return false;
    }
}

// Shared by the write and progress callbacks of one indir call, with pointers to locals of indir
// that outlive curl_easy_perform. son starts at -1 so that the first report, even of 0 bytes,
// reaches the callback.
struct Indirme {
    QFile *dosya = nullptr;
    const std::function<void(qint64)> *ilerleme = nullptr;
    curl_off_t son = -1;
    bool yazmaHatasi = false;
};

size_t yaz(char *veri, size_t boyut, size_t adet, void *kullanici) {
    auto *i = static_cast<Indirme *>(kullanici);
    const qint64 n = static_cast<qint64>(boyut * adet);
    // Returning fewer bytes than given, here 0, makes libcurl abort with a write error; the flag
    // tells indir that the disk, not the network, failed.
    if (i->dosya->write(veri, n) != n) {
        i->yazmaHatasi = true;
        return 0;
    }
    return static_cast<size_t>(n);
}

int ilerle(void *kullanici, curl_off_t, curl_off_t alinan, curl_off_t, curl_off_t) {
    auto *i = static_cast<Indirme *>(kullanici);
    // libcurl calls this often with an unchanged count, so the user callback runs only when the
    // received byte count changes; returning 0 lets the transfer go on.
    if (alinan != i->son) {
        i->son = alinan;
        if (i->ilerleme && *i->ilerleme)
            (*i->ilerleme)(static_cast<qint64>(alinan));
    }
    return 0;
}

// Accepts and drops any data of a request that wants none, so none of it reaches libcurl's default
// writer, which prints to stdout.
size_t yutucu(char *, size_t boyut, size_t adet, void *) {
    return boyut * adet;
}

} // namespace

FtpAyarlari varsayilanAyarlar() {
    FtpAyarlari a;
    a.host = ortam("VERDALCAM_FTP_HOST", VC_FTP_HOST);
    bool ok = false;
    // The variable's port is used only if it parses and lies in 1..65535; "70000" or "abc" fall
    // back to VC_FTP_PORT.
    const int port = ortam("VERDALCAM_FTP_PORT", "").toInt(&ok);
    a.port = ok && port > 0 && port < 65536 ? port : VC_FTP_PORT;
    a.user = ortam("VERDALCAM_FTP_USER", VC_FTP_USER);
    a.password = ortam("VERDALCAM_FTP_PASSWORD", VC_FTP_PASSWORD);
    return a;
}

FtpIstemci::FtpIstemci(FtpAyarlari ayarlar) : m_ayarlar(std::move(ayarlar)) {
    static std::once_flag once;
    // curl_global_init must run once per process before handles are used, and call_once keeps that
    // true even when clients are built from several threads.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // A null handle is kept here and checked by each method instead of throwing.
    m_curl = curl_easy_init();
}

FtpIstemci::~FtpIstemci() {
    if (m_curl)
        curl_easy_cleanup(handle(m_curl));
}

QString FtpIstemci::url(const QString &dosyaAdi) const {
    QString yol = m_ayarlar.uzakKlasor;
    if (!yol.startsWith(QLatin1Char('/')))
        yol.prepend(QLatin1Char('/'));
    if (!yol.endsWith(QLatin1Char('/')))
        yol.append(QLatin1Char('/'));
    yol += dosyaAdi;
    return QStringLiteral("ftp://%1:%2%3")
        .arg(m_ayarlar.host)
        .arg(m_ayarlar.port)
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(yol, "/")));
}

void FtpIstemci::hazirla(const QString &dosyaAdi) {
    CURL *c = handle(m_curl);
    // curl_easy_reset drops the previous request's options (NOBODY, FILETIME, callbacks) while the
    // handle keeps its open connection, so later requests reuse the login.
    curl_easy_reset(c);
    const QByteArray u =
        dosyaAdi.isNull()
            ? QStringLiteral("ftp://%1:%2/").arg(m_ayarlar.host).arg(m_ayarlar.port).toUtf8()
            : url(dosyaAdi).toUtf8();
    // libcurl copies string options, so these temporaries need not outlive the call.
    curl_easy_setopt(c, CURLOPT_URL, u.constData());
    curl_easy_setopt(c, CURLOPT_USERNAME, m_ayarlar.user.toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, m_ayarlar.password.toUtf8().constData());
    // NOSIGNAL keeps libcurl from using signals for timeouts, which a threaded program requires.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_IPRESOLVE, CURL_IPRESOLVE_V4);
    // An empty proxy string turns off proxies taken from environment variables.
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    // NOCWD asks for the file by its full path in one command instead of changing folder level by
    // level.
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, CURLFTPMETHOD_NOCWD);
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L); // TYPE I
    curl_easy_setopt(c, CURLOPT_FTPPORT, nullptr); // passive
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_ayarlar.baglantiSuresiMs));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                     static_cast<long>(m_ayarlar.durmaSuresiSn));
    // A transfer slower than 1 byte per second for durmaSuresiSn seconds is aborted, which catches
    // a server that stays connected but sends nothing.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(m_ayarlar.durmaSuresiSn));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &yutucu);
}

bool FtpIstemci::baglan() {
    // The flag and last error are cleared first, so a failed call never leaves an earlier success
    // visible.
    m_bagli = false;
    m_sonHata.clear();
    if (!m_curl) {
        m_sonHata = QStringLiteral("libcurl başlatılamadı");
        return false;
    }
    if (m_ayarlar.host.isEmpty()) {
        m_sonHata = QStringLiteral("Güncelleme sunucusu tanımlı değil");
        return false;
    }
    hazirla(QString());
    CURL *c = handle(m_curl);
    // The login alone: the root folder is asked for nothing.
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    const CURLcode r = curl_easy_perform(c);
    // Only connection-type failures count here; any other code from the root request still counts
    // as a working login.
    if (r != CURLE_OK && baglantiHatasi(r)) {
        m_sonHata = QString::fromUtf8(curl_easy_strerror(r));
        return false;
    }
    m_bagli = true;
    return true;
}

void FtpIstemci::kes() {
    if (!m_bagli)
        return;
    m_bagli = false;
    // Closing the handle's connections sends QUIT; a fresh handle serves the next connect.
    curl_easy_cleanup(handle(m_curl));
    m_curl = curl_easy_init();
}

std::optional<QDateTime> FtpIstemci::degisimZamani(const QString &dosyaAdi) {
    if (!m_curl)
        return std::nullopt;
    hazirla(dosyaAdi);
    CURL *c = handle(m_curl);
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c, CURLOPT_FILETIME, 1L);
    const CURLcode r = curl_easy_perform(c);
    // A failure that is not a connection failure, such as a missing file, gives this file no time
    // and leaves m_sonHata as it was.
    if (r != CURLE_OK) {
        if (baglantiHatasi(r)) {
            // The server stopped answering: the later files of this start are not asked for.
            m_bagli = false;
            m_sonHata = QString::fromUtf8(curl_easy_strerror(r));
        }
        return std::nullopt;
    }
    curl_off_t t = -1;
    // t stays -1 when the server gave no time, and that returns nullopt.
    if (curl_easy_getinfo(c, CURLINFO_FILETIME_T, &t) != CURLE_OK || t < 0)
        return std::nullopt;
    // The server's digits read as a local date and time (the server does not say its zone).
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(t, Qt::UTC);
    // Dropping the zone keeps the digits: a time of 12:00 UTC comes back as 12:00 local time.
    return QDateTime(utc.date(), utc.time());
}

qint64 FtpIstemci::boyut(const QString &dosyaAdi) {
    if (!m_curl)
        throw vc::Error(QStringLiteral("Güncelleme başlatılamadı."), QStringLiteral("no curl"));
    hazirla(dosyaAdi);
    CURL *c = handle(m_curl);
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    // With NOBODY no file data is fetched; a size libcurl could not learn reads as -1 and throws
    // with the detail "SIZE".
    const CURLcode r = curl_easy_perform(c);
    curl_off_t n = -1;
    if (r == CURLE_OK)
        curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &n);
    if (r != CURLE_OK || n < 0)
        throw vc::Error(
            QStringLiteral("Güncelleme sunucusu %1 dosyasının boyutunu bildirmedi.").arg(dosyaAdi),
            r != CURLE_OK ? QString::fromUtf8(curl_easy_strerror(r)) : QStringLiteral("SIZE"));
    return static_cast<qint64>(n);
}

void FtpIstemci::indir(const QString &dosyaAdi, const QString &yerelYol,
                       const std::function<void(qint64)> &ilerleme) {
    if (!m_curl)
        throw vc::Error(QStringLiteral("Güncelleme başlatılamadı."), QStringLiteral("no curl"));
    QFile dosya(yerelYol);
    // The local file is created or truncated before any network work, so a folder without write
    // permission fails before connecting.
    if (!dosya.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw vc::Error(
            QStringLiteral("%1 yazılamadı; klasörün yazma iznini denetleyin.").arg(yerelYol),
            dosya.errorString());
    hazirla(dosyaAdi);
    CURL *c = handle(m_curl);
    Indirme i{&dosya, &ilerleme};
    // The error buffer lives on this stack frame, so it is unset again right after the transfer.
    char hata[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, hata);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &yaz);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &i);
    // The progress callback is called only while NOPROGRESS is off.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &ilerle);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &i);
    const CURLcode r = curl_easy_perform(c);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
    // Flush and close happen whether or not the transfer worked, so the file is closed before any
    // throw; a transfer or write error is reported ahead of a close error.
    const bool kapandi = dosya.flush() && (dosya.close(), dosya.error() == QFileDevice::NoError);
    // The detail is the file's error for a write failure, else libcurl's message from the buffer,
    // falling back to the generic text for the code.
    if (r != CURLE_OK || i.yazmaHatasi)
        throw vc::Error(QStringLiteral("%1 indirilemedi; bağlantıyı denetleyip programı yeniden "
                                       "başlatın.")
                            .arg(dosyaAdi),
                        i.yazmaHatasi ? dosya.errorString()
                                      : QString::fromUtf8(hata[0] ? hata : curl_easy_strerror(r)));
    if (!kapandi)
        throw vc::Error(
            QStringLiteral("%1 yazılamadı; diskte yer olduğunu denetleyin.").arg(yerelYol),
            dosya.errorString());
}

} // namespace vc::update
