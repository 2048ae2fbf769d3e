/*
 * Decides whether the server copy of a file is newer than the local one, and fetches it with a
 * backup and rollback. dosyaAktar drives the whole path: it checks the name, clears the old
 * backup, connects the FtpIstemci if needed, asks yeniSurumVar with the server's time, then
 * downloads under a temporary name and swaps it in, putting the backup back on any exception.
 * megabaytMetni only formats byte counts for display.
 */
#include "update/Guncelleme.h"

#include "core/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cmath>

namespace vc::update {

QDateTime ikiSaniyelik(const QDateTime &zaman) {
    const QTime t = zaman.time();
    // Seconds fall to the even one below and milliseconds drop to zero, so 10:20:31.700 becomes
    // 10:20:30. The result is built from date and time alone, so it is local time.
    return QDateTime(zaman.date(), QTime(t.hour(), t.minute(), t.second() - t.second() % 2));
}

bool yeniSurumVar(const std::optional<QDateTime> &uzak, const QString &yerelYol) {
    if (!uzak || !uzak->isValid())
        return false;
    QFile f(yerelYol);
    // A local file that cannot be opened counts as missing, so the fetch goes ahead.
    if (!f.open(QIODevice::ReadOnly))
        return true;
    const QDateTime yerel = QFileInfo(f).lastModified().toLocalTime();
    f.close();
    // Only the local side is rounded: with the server at 10:20:30, a local 10:20:31 becomes
    // 10:20:30 and is not older, while 10:20:29 becomes 10:20:28 and is.
    return ikiSaniyelik(yerel) < *uzak;
}

QString megabaytMetni(qint64 bayt, QChar ondalikAyirici) {
    // "0.00": halves away from zero on the hundredths.
    const qint64 yuzdelik = static_cast<qint64>(std::round(static_cast<double>(bayt) / 10000.0));
    // 12345678 bytes give 1234.5678, rounded to 1235 hundredths and printed as 12, the separator,
    // then 35 padded to two digits: "12,35 MB".
    QString s = QStringLiteral("%1%2%3 MB")
                    .arg(yuzdelik / 100)
                    .arg(ondalikAyirici)
                    .arg(yuzdelik % 100, 2, 10, QLatin1Char('0'));
    return s;
}

namespace {

// A bare file name: no folder part, nothing that leaves the folder.
void adiDenetle(const QString &dosyaAdi) {
    if (dosyaAdi.isEmpty() || dosyaAdi.contains(QLatin1Char('/')) ||
        dosyaAdi.contains(QLatin1Char('\\')) || dosyaAdi == QLatin1String(".") ||
        dosyaAdi == QLatin1String(".."))
        throw vc::Error(QStringLiteral("Güncellenecek dosyanın adı geçersiz: \"%1\". Klasörsüz "
                                       "bir dosya adı verin.")
                            .arg(dosyaAdi));
}

// Puts the previous copy back under the file's own name after a failed fetch.
void geriKoy(const QString &yerel, const QString &yedek, bool yedekVar) {
    if (!yedekVar)
        return;
    QFile::remove(yerel);
    QFile::rename(yedek, yerel);
}

} // namespace

bool dosyaAktar(FtpIstemci &istemci, const QString &klasor, const QString &dosyaAdi,
                const AktarimGozlemcisi &gozlemci) {
    adiDenetle(dosyaAdi);
    const QString yerel = QDir(klasor).filePath(dosyaAdi);
    const QString yedek = yedekAdi(yerel);
    QFile::remove(yedek); // the previous update's copy; held by a running program: next time
    if (!istemci.bagli() && !istemci.baglan())
        return false;
    if (!yeniSurumVar(istemci.degisimZamani(dosyaAdi), yerel))
        return false;
    const qint64 boyut = istemci.boyut(dosyaAdi);
    if (gozlemci.basladi)
        gozlemci.basladi(dosyaAdi, boyut);

    // Permissions are read before the rename so the new file can get them, which keeps an
    // executable program file executable.
    const bool yedekVar = QFileInfo::exists(yerel);
    const QFileDevice::Permissions izinler = QFile::permissions(yerel);
    if (yedekVar && !QFile::rename(yerel, yedek))
        throw vc::Error(QStringLiteral("%1 yedek adına taşınamadı; dosya başka bir programda "
                                       "açık olabilir. Programı yeniden başlatın.")
                            .arg(yerel));
    // The temporary name keeps a partial download from ever sitting under the file's own name.
    const QString gecici = yerel + QStringLiteral(".indiriliyor");
    try {
        istemci.indir(dosyaAdi, gecici, gozlemci.ilerledi);
        const qint64 alinan = QFileInfo(gecici).size();
        if (alinan != boyut)
            throw vc::Error(QStringLiteral("%1 eksik indirildi; bağlantıyı denetleyip programı "
                                           "yeniden başlatın.")
                                .arg(dosyaAdi),
                            QStringLiteral("%1 of %2 bytes").arg(alinan).arg(boyut));
        if (yedekVar)
            QFile::setPermissions(gecici, izinler);
        if (!QFile::rename(gecici, yerel))
            throw vc::Error(QStringLiteral("İndirilen %1 yerine konamadı.").arg(yerel));
    } catch (...) {
        // An exception from the download, the size check or the final rename removes the partial
        // file and restores the backup before it is rethrown.
        QFile::remove(gecici);
        geriKoy(yerel, yedek, yedekVar);
        throw;
    }
    return true;
}

} // namespace vc::update
