// Where the database is: a file on this PC, opened by the embedded engine, or a file on a
// Firebird server, written as Firebird writes it: "host[/port]:path".
//
// The rule: the text is a server address when it has a ':' and the text before the first ':'
// is a host name (letters, digits, '-', '.', at least two characters), an IPv4 address or an
// IPv6 address in brackets, optionally followed by "/port" (digits), and something follows the
// ':'. Everything else is a plain path: "DATA.GDB", "/home/ofis/DATA.GDB", "C:\\VERI\\DATA.GDB"
// (one letter before the ':' is a drive), "/srv/a:b/DATA.GDB" (a '/' before the ':'). A relative
// folder whose name has a ':' ("ofis:2024/DATA.GDB") reads as a server address, as Firebird
// reads it; write it as "./ofis:2024/DATA.GDB".
#pragma once

#include <QString>
#include <optional>

namespace vc::store {

struct ServerAddress {
    QString host; // as written: "sunucu", "192.168.1.10", "[::1]"
    int port = 0; // 0: the server's usual port (3050)
    QString path; // the file's path on the server
};

// The server part of a location; nothing for a plain path.
std::optional<ServerAddress> serverAddress(const QString &location);
inline bool isServerAddress(const QString &location) {
    return serverAddress(location).has_value();
}

// The location as the user reads it in a message: the absolute native path of a plain file,
// a server address as written.
QString displayLocation(const QString &location);

// The settings file in the data folder (the working folder) that names the office database
// and the login for it:
//   [Veritabani]
//   Adres=sunucu/3050:/var/lib/firebird/3.0/data/DATA.GDB
//   Kullanici=VERDAL
//   Sifre=...
QString settingsFileName();

// The database the program opens in dataDir: the environment variable VERDALCAM_DB when set,
// else Adres of the settings file in dataDir, else "DATA.GDB" (in the working folder).
QString databaseLocation(const QString &dataDir);

struct Login {
    QString user, password;
};

// The login for a location. A plain path: the embedded engine's fixed login. A server: the
// environment's ISC_USER and ISC_PASSWORD (as Firebird's own tools read them), else Kullanici
// and Sifre of the settings file in the working folder, else SYSDBA without a password (which
// a server refuses with a message saying where to write them).
Login loginFor(const QString &location);

} // namespace vc::store
