// The central catalogue on the maker's MySQL server: the start-up pull of series and covers
// into the local tables and the publishing of the local ones ("Güncelle").
//
// The pull is split in two so that the window never waits on the network: merkezdenOku talks to
// the server only (it may run on a worker thread, it touches no local table) and yereleYaz
// applies what it read to the local database in one transaction on the caller's thread. A
// server that stops answering half-way therefore leaves the local catalogue as it was, and so
// does a local failure (the transaction is rolled back).
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace vc::store {
class TDM;
}

namespace vc::catalogue::sync {

// Where the central catalogue lives. The build's configuration gives the defaults
// (VC_CENTRAL_HOST, VC_CENTRAL_PORT, VC_CENTRAL_PASSWORD as CMake cache variables); the
// environment variables of the same names (and VC_CENTRAL_USER, VC_CENTRAL_DATABASE) override
// them, which the tests use.
struct Baglanti {
    QString host;
    int port = 3306;
    QString database = QStringLiteral("mega_data");
    QString user = QStringLiteral("mega_data"); // the same text as the database name
    QString password;
    // Seconds to wait for the server to accept the connection (an unreachable server must
    // cost less than three).
    int connectTimeout = 2;
    // Seconds a read or write may stall before the transfer is given up.
    int ioTimeout = 30;

    bool configured() const { return !host.isEmpty(); }
};
Baglanti varsayilanBaglanti();

// Exchanged columns, in the order the rows below hold them.
const QStringList &seriCekilenSutunlar(); // the 20 series columns a pull writes
const QStringList &seriYayinSutunlari();  // ID and the 21 columns publishing writes
const QStringList &kapakSutunlari();      // the 11 cover columns (both directions)

// What the pull read from the server. Values are text (a NULL is a null QString).
struct MerkezVerisi {
    int versiyon = 0;
    bool tablolarOkundu = false;      // false: the central version was not newer, nothing else read
    std::vector<QStringList> seriler; // seriCekilenSutunlar() order
    std::vector<QStringList> kapaklar; // kapakSutunlari() order
};

// Connects and reads the central version; when it is above yerelVersiyon, also both tables
// (whole, in the server's order). seriOkundu, when set, runs between the two tables. Uses a
// connection of its own, so it may run on any thread. Throws vc::Error (Turkish text, the
// driver's words as detail) when the server cannot be reached or a table cannot be read.
MerkezVerisi merkezdenOku(const Baglanti &baglanti, int yerelVersiyon,
                          const std::function<void()> &seriOkundu = {});

// The local catalogue version (0 when VERSIYON has no row).
int yerelVersiyon(store::TDM &dm);

// Writes what merkezdenOku read into the local SERI, KAPAK and VERSIYON tables: series by ID
// (a new one gets no heading and no order number), the wholesale deletion of the local covers
// when some series has two covers of one type, covers by ID, the local version. One
// transaction: either all of it is committed or, on any error, none of it (the error is thrown
// after the rollback). Re-reads the series table afterwards. Returns false when there was
// nothing to write (the central version is not newer).
bool yereleYaz(store::TDM &dm, const MerkezVerisi &veri);

// Both steps on the calling thread; true when the local catalogue was replaced.
bool cek(store::TDM &dm, const Baglanti &baglanti);

struct YayinSonucu {
    int seri = 0, kapak = 0; // rows the server took
    int reddedilen = 0;      // rows the server refused (skipped)
    int yeniVersiyon = 0;
};

// Publishes every local series (in SIRANO order) and its covers (in ID order) to the central
// tables, edits rows that exist there and inserts the others; a row the server refuses is
// skipped. Then raises the central version by one in a single statement. Throws vc::Error
// when the server cannot be reached or a central table is missing; the version is then not
// raised.
YayinSonucu yayinla(store::TDM &dm, const Baglanti &baglanti);

} // namespace vc::catalogue::sync
