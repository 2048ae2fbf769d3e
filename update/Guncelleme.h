// The update download without windows: the newer-file test and the fetch of one file into a
// local folder, with the previous copy kept under the backup name (the name with "_").
#pragma once

#include "update/FtpIstemci.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace vc::update {

// Last-write time of a file as local time with the two-second resolution of the file system
// date (odd seconds fall to the even second below).
QDateTime ikiSaniyelik(const QDateTime &zaman);

// True when the server copy (`uzak`, nothing when the server cannot tell) is newer than the
// local file: no server time gives false; a missing or unreadable local file gives true;
// otherwise the local last-write time at two-second resolution must be earlier than `uzak`.
bool yeniSurumVar(const std::optional<QDateTime> &uzak, const QString &yerelYol);

// "0,35 MB": bytes / 1 000 000 with two decimals and the given decimal separator.
QString megabaytMetni(qint64 bayt, QChar ondalikAyirici);

// The backup name of a local file.
inline QString yedekAdi(const QString &yerelYol) {
    return yerelYol + QLatin1Char('_');
}

// What a fetch reports to whoever shows it.
struct AktarimGozlemcisi {
    std::function<void(const QString &dosyaAdi, qint64 boyut)> basladi;
    std::function<void(qint64 alinan)> ilerledi;
};

// Fetches `dosyaAdi` from the server into `klasor` when the server copy is newer. The steps:
// the backup of the previous update is removed (a failure is ignored); the client connects
// when it is not connected (a failure means nothing is fetched); when the server copy is newer
// the local file is moved to the backup name, the remote file is downloaded under a temporary
// name, its size checked against the server's and then moved under the file's own name. On
// any failure the temporary file is removed, the previous copy is put back from the backup
// name and vc::Error is thrown. Returns true when a file was fetched.
bool dosyaAktar(FtpIstemci &istemci, const QString &klasor, const QString &dosyaAdi,
                const AktarimGozlemcisi &gozlemci = {});

} // namespace vc::update
