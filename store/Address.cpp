/*
 * Splits a database location into a server's host, port and path, or treats it as a local file,
 * and picks the location and login from environment variables, an INI settings file or fixed
 * defaults. serverAddress is the one test; displayLocation and loginFor branch on it through
 * isServerAddress. databaseLocation reads the settings file in the folder it is given, while
 * loginFor reads the one in the current working folder.
 */
#include "store/Address.h"

#include "store/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace vc::store {

std::optional<ServerAddress> serverAddress(const QString &location) {
    // The ':' of an IPv6 address in brackets is not the one that ends the server part.
    const qsizetype bracket = location.startsWith(u'[') ? location.indexOf(u']') : 0;
    if (bracket < 0)
        return std::nullopt;
    const qsizetype colon = location.indexOf(u':', bracket);
    // A leading ':' (":x") or a trailing one ("host:") leaves a plain path.
    if (colon <= 0 || colon + 1 >= location.size())
        return std::nullopt;
    const QString head = location.left(colon);
    // A host name of two characters or more, an IPv4 address or a bracketed IPv6 address, and
    // an optional "/port".
    static const QRegularExpression server(
        QStringLiteral("^(\\[[0-9A-Fa-f:.]+\\]|[A-Za-z0-9][A-Za-z0-9.-]*[A-Za-z0-9])"
                       "(?:/([0-9]{1,5}))?$"));
    // A one-character head such as "C" cannot match, since the host needs two characters, so
    // "C:\\VERI" stays a path.
    const QRegularExpressionMatch m = server.match(head);
    if (!m.hasMatch())
        return std::nullopt;
    ServerAddress a;
    a.host = m.captured(1);
    if (m.hasCaptured(2)) {
        bool ok = false;
        a.port = m.captured(2).toInt(&ok);
        // Five digits still allow "99999", which this range check rejects.
        if (!ok || a.port < 1 || a.port > 65535)
            return std::nullopt;
    }
    a.path = location.mid(colon + 1);
    return a;
}

QString displayLocation(const QString &location) {
    if (isServerAddress(location))
        return location;
    return QDir::toNativeSeparators(QFileInfo(location).absoluteFilePath());
}

QString settingsFileName() {
    return QStringLiteral("VERITABANI.INI");
}

namespace {

QString setting(const QString &dir, const QString &key) {
    const QString file = QDir(dir).filePath(settingsFileName());
    // An absent file yields an empty string, so callers fall through to their next source.
    if (!QFileInfo::exists(file))
        return {};
    QSettings s(file, QSettings::IniFormat);
    return s.value(QStringLiteral("Veritabani/") + key).toString().trimmed();
}

} // namespace

QString databaseLocation(const QString &dataDir) {
    const QString env = qEnvironmentVariable("VERDALCAM_DB").trimmed();
    if (!env.isEmpty())
        return env;
    const QString configured = setting(dataDir, QStringLiteral("Adres"));
    if (!configured.isEmpty())
        return configured;
    return LocalDb::fileName();
}

Login loginFor(const QString &location) {
    if (!isServerAddress(location))
        return {LocalDb::user(), LocalDb::password()};
    Login l;
    l.user = qEnvironmentVariable("ISC_USER");
    l.password = qEnvironmentVariable("ISC_PASSWORD");
    // Each part falls back on its own, so a user from the environment can pair with a password
    // from the file.
    if (l.user.isEmpty())
        l.user = setting(QDir::currentPath(), QStringLiteral("Kullanici"));
    if (l.password.isEmpty())
        l.password = setting(QDir::currentPath(), QStringLiteral("Sifre"));
    if (l.user.isEmpty())
        l.user = QStringLiteral("SYSDBA");
    return l;
}

} // namespace vc::store
