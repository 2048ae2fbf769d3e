/*
 * Moves the series and cover catalogue between the local database and a central MySQL server that
 * carries a version number. merkezdenOku reads the central version and, only when it is newer than
 * the local one, both central tables as text rows; yereleYaz then updates or inserts them locally
 * by ID in one transaction, records the version and raises the key generators. yayinla goes the
 * other way: it walks the local series with their covers, updates or inserts each row centrally,
 * counts refused rows and raises the central version by one. Every server action opens its own
 * MerkezBaglantisi, which is removed when it goes out of scope.
 */
#include "catalogue/sync/MerkezKatalog.h"

#include "core/Error.h"
#include "store/Columns.h"
#include "store/DMod.h"
#include "store/Schema.h"

#include <QAtomicInteger>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#ifndef VC_CENTRAL_HOST
// Build-time defaults; varsayilanBaglanti lets environment variables override each one.
#define VC_CENTRAL_HOST ""
#endif
#ifndef VC_CENTRAL_PORT
#define VC_CENTRAL_PORT 3306
#endif
#ifndef VC_CENTRAL_PASSWORD
#define VC_CENTRAL_PASSWORD ""
#endif

namespace vc::catalogue::sync {

namespace seri = store::col::seri;
namespace kapak = store::col::kapak;

namespace {

// Central table names, distinct from the local SERI, KAPAK and VERSIYON tables.
const QString kSeriTablo = QStringLiteral("verdalcam_seri");
const QString kKapakTablo = QStringLiteral("verdalcam_kapak");
const QString kVersiyonTablo = QStringLiteral("verdalcam_versiyon");

// A variable that is set but empty counts as unset, so the fallback is used.
QString env(const char *name, const QString &fallback) {
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? fallback : QString::fromUtf8(v);
}

// One connection to the server, removed again when the object goes.
class MerkezBaglantisi {
public:
    // Each connection gets a new name from a shared counter (vc_merkez_0, vc_merkez_1, ...), so
    // connections opened at the same time or one after another never share a name.
    explicit MerkezBaglantisi(const Baglanti &b) {
        static QAtomicInteger<int> sayac;
        m_name = QStringLiteral("vc_merkez_%1").arg(sayac.fetchAndAddRelaxed(1));
        // Checked before adding the connection, so a missing driver throws without leaving a named
        // connection behind.
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QMYSQL")))
            throw Error(QStringLiteral("Merkez katalog sunucusuna bağlanılamıyor: MySQL sürücüsü "
                                       "kurulu değil (libqt6sql6-mysql paketini kurun)."));
        {
            // The inner scope releases this handle before any removeDatabase, since Qt removes a
            // connection cleanly only when no handle to it is alive.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_name);
            db.setHostName(b.host);
            db.setPort(b.port);
            db.setDatabaseName(b.database);
            db.setUserName(b.user);
            db.setPassword(b.password);
            // Timeouts below 1 are raised to 1: a connectTimeout of 0 becomes 1, and one ioTimeout
            // value serves both read and write.
            db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;"
                                                "MYSQL_OPT_READ_TIMEOUT=%2;"
                                                "MYSQL_OPT_WRITE_TIMEOUT=%2")
                                     .arg(qMax(1, b.connectTimeout))
                                     .arg(qMax(1, b.ioTimeout)));
            if (!db.open()) {
                const QString detail = db.lastError().text();
                // The handle is dropped first and then the name removed, so a failed open leaves
                // no registered connection, and the server's text goes into the error's detail.
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(m_name);
                throw Error(QStringLiteral("Merkez katalog sunucusuna (%1:%2) bağlanılamadı. "
                                           "İnternet bağlantınızı denetleyip tekrar deneyin.")
                                .arg(b.host)
                                .arg(b.port),
                            detail);
            }
        }
    }
    // Closes and removes the connection by the same handle-then-remove order as the failed-open
    // path.
    ~MerkezBaglantisi() {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    // Looks the connection up by name without reopening it.
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

// Central read and write failures use one message naming the table; the driver's text becomes the
// detail.
Error sorguHatasi(const QString &tablo, const QSqlError &e) {
    return Error(QStringLiteral("Merkez katalogdaki \"%1\" tablosu okunamadı ya da yazılamadı. "
                                "Sunucu yöneticisine başvurun ya da daha sonra tekrar deneyin.")
                     .arg(tablo),
                 e.text());
}

// Lost connection or a server gone away: not a refused row but the end of the action.
bool baglantiKoptu(const QSqlError &e) {
    // A connection-type error always ends the action. The listed native codes are treated the same
    // way, and any other failure counts as a refused row.
    if (e.type() == QSqlError::ConnectionError)
        return true;
    const QString code = e.nativeErrorCode();
    return code == QLatin1String("2006") || code == QLatin1String("2013") ||
           code == QLatin1String("2002") || code == QLatin1String("2003") ||
           code == QLatin1String("2055");
}

// A null value becomes an empty string, so pulled rows carry no nulls.
QString metin(const QVariant &v) {
    if (v.isNull())
        return QString();
    return v.toString();
}

// Null stays null as a typed null string; every other value is sent as its text.
QVariant parametre(const QVariant &v) {
    // Values travel as text; the server converts them to its column types.
    return v.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(v.toString());
}

// Whole-table read of the named columns, in the server's order.
std::vector<QStringList> tabloOku(QSqlDatabase db, const QString &tablo,
                                  const QStringList &sutunlar) {
    // Forward-only, since the rows are read once in order.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("select * from ") + tablo))
        throw sorguHatasi(tablo, q.lastError());
    std::vector<int> idx;
    for (const QString &s : sutunlar) {
        // Column positions are looked up once by name, so the central table may hold extra columns
        // or a different order. A missing column throws before any row is read.
        const int i = q.record().indexOf(s);
        if (i < 0)
            throw Error(QStringLiteral("Merkez katalogdaki \"%1\" tablosunda \"%2\" sütunu yok. "
                                       "Sunucu yöneticisine başvurun.")
                            .arg(tablo, s));
        idx.push_back(i);
    }
    std::vector<QStringList> rows;
    while (q.next()) {
        QStringList row;
        row.reserve(int(idx.size()));
        for (int i : idx)
            row << metin(q.value(i));
        rows.push_back(std::move(row));
    }
    // next() stops at the end or on an error; this tells the two apart.
    if (q.lastError().isValid())
        throw sorguHatasi(tablo, q.lastError());
    return rows;
}

int merkezVersiyonu(QSqlDatabase db) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select * from ") + kVersiyonTablo))
        throw sorguHatasi(kVersiyonTablo, q.lastError());
    const int i = q.record().indexOf(QStringLiteral("versiyon"));
    if (i < 0)
        throw Error(QStringLiteral("Merkez katalogdaki \"%1\" tablosunda \"versiyon\" sütunu yok.")
                        .arg(kVersiyonTablo));
    // Only the first row is read; an empty version table counts as version 0.
    return q.next() ? q.value(i).toInt() : 0;
}

// Replaces each '%' in each with the column name and joins the results. For example, {A, B} with
// ", " and "% = ?" gives "A = ?, B = ?".
QString yerList(const QStringList &cols, const QString &sep, const QString &each) {
    QStringList parts;
    for (const QString &c : cols)
        parts << QString(each).replace(QLatin1String("%"), c);
    return parts.join(sep);
}

} // namespace

Baglanti varsayilanBaglanti() {
    Baglanti b;
    b.host = env("VC_CENTRAL_HOST", QStringLiteral(VC_CENTRAL_HOST));
    bool ok = false;
    // The port is taken only when the text parses to a positive number; otherwise b.port keeps its
    // default.
    const int port = env("VC_CENTRAL_PORT", QString::number(VC_CENTRAL_PORT)).toInt(&ok);
    if (ok && port > 0)
        b.port = port;
    b.database = env("VC_CENTRAL_DATABASE", b.database);
    // With no user variable set, the user name falls back to the database name resolved on the
    // line before.
    b.user = env("VC_CENTRAL_USER", b.database);
    b.password = env("VC_CENTRAL_PASSWORD", QStringLiteral(VC_CENTRAL_PASSWORD));
    return b;
}

const QStringList &seriCekilenSutunlar() {
    // ID must come first, since both writers bind it as the key. BASLIK and SIRANO are absent, so
    // a pull never overwrites the local title or order of an existing series.
    static const QStringList c{
        seri::ID,           seri::ACIKLAMA,       seri::CAMBOSLUK,      seri::YANKASAPAYI,
        seri::BALKON,       seri::KOLBOSLUK,      seri::FITILPAYI,      seri::KASAPAYI,
        seri::UYANKASAPAYI, seri::KOLBOSLUKTEK,   seri::KOLBOSLUK2,     seri::DEGISTI,
        seri::CAMDANDUS,    seri::KOLTUMDENDUS,   seri::HOROZKULP,      seri::MARTIKULP,
        seri::SIKSIKKULP,   seri::HOROZKULPKENAR, seri::MARTIKULPKENAR, seri::SIKSIKKULPKENAR};
    return c;
}

const QStringList &seriYayinSutunlari() {
    static const QStringList c = [] {
        QStringList l = seriCekilenSutunlar();
        // Publishing sends the title and order as well, inserted after ID and ACIKLAMA; ID stays
        // first.
        l.insert(2, seri::BASLIK);
        l.insert(3, seri::SIRANO);
        return l;
    }();
    return c;
}

const QStringList &kapakSutunlari() {
    static const QStringList c{kapak::ID,
                               kapak::SERIID,
                               kapak::KAPAKTIPI,
                               kapak::SOLKAPAKETKALINLIGI,
                               kapak::SAGKAPAKETKALINLIGI,
                               kapak::SOLKAPAKICOLCU,
                               kapak::SAGKAPAKICOLCU,
                               kapak::BASLANGICACI,
                               kapak::BITISACI,
                               kapak::SOLKAPAKKISAAD,
                               kapak::SAGKAPAKKISAAD};
    return c;
}

MerkezVerisi merkezdenOku(const Baglanti &baglanti, int yerelVersiyon,
                          const std::function<void()> &seriOkundu) {
    if (!baglanti.configured())
        throw Error(QStringLiteral("Merkez katalog sunucusunun adresi ayarlanmamış."));
    MerkezBaglantisi conn(baglanti);
    MerkezVerisi v;
    v.versiyon = merkezVersiyonu(conn.db());
    // When the local catalogue is not older, only the version is returned and tablolarOkundu stays
    // unset, so yereleYaz writes nothing.
    if (yerelVersiyon >= v.versiyon)
        return v;
    v.seriler = tabloOku(conn.db(), kSeriTablo, seriCekilenSutunlar());
    // Called between the two table reads, e.g. to show progress.
    if (seriOkundu)
        seriOkundu();
    v.kapaklar = tabloOku(conn.db(), kKapakTablo, kapakSutunlari());
    // Set only after both tables have been read without error.
    v.tablolarOkundu = true;
    return v;
}

int yerelVersiyon(store::TDM &dm) {
    return dm.ExecSQL(QStringLiteral("SELECT FIRST 1 VERSIYON FROM VERSIYON")).toInt();
}

namespace {

// Edits the local row with the row's ID, or inserts it. Values are text; the database converts
// them to the column types.
class Yazici {
public:
    // The update sets every column but the first and keys on the first, ID. The insert lists all
    // the columns in order.
    Yazici(store::Database &db, const QString &tablo, const QStringList &sutunlar)
        : m_update(db, QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?")
                           .arg(tablo, yerList(sutunlar.mid(1), QStringLiteral(", "),
                                               QStringLiteral("% = ?")))),
          m_insert(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(tablo, sutunlar.join(QStringLiteral(", ")),
                                yerList(sutunlar, QStringLiteral(", "), QStringLiteral("?")))) {}

    void yaz(const QStringList &row) {
        QVariantList params;
        params.reserve(row.size());
        // Parameters follow the update's order: columns 1..n-1, then the ID from row[0] for the
        // WHERE.
        for (int i = 1; i < row.size(); ++i)
            params << row[i];
        params << row[0];
        m_update.bindAll(params);
        m_update.execute();
        // No row updated means the ID is not local yet, so the same row is inserted.
        if (m_update.affectedRows() > 0)
            return;
        QVariantList ins;
        for (const QString &s : row)
            ins << s;
        m_insert.bindAll(ins);
        m_insert.execute();
    }

private:
    store::Statement m_update, m_insert;
};

} // namespace

bool yereleYaz(store::TDM &dm, const MerkezVerisi &veri) {
    if (!veri.tablolarOkundu)
        return false;
    const int yerel = yerelVersiyon(dm);
    if (yerel >= veri.versiyon)
        return false;

    // Whatever the user left pending is committed first, so that a rollback below takes back
    // the pull alone.
    dm.IBTr.CommitRetaining();
    try {
        store::Database &db = dm.db();
        {
            // Each writer lives in its own scope, so its statements are released before the next
            // step.
            Yazici seriYazici(db, seri::TABLO, seriCekilenSutunlar());
            for (const QStringList &row : veri.seriler)
                seriYazici.yaz(row);
        }
        // Some series with two covers of one type: the local covers are replaced wholesale.
        dm.ExecSQL(QStringLiteral("SELECT SERIID, KAPAKTIPI, COUNT(*) ADET FROM KAPAK "
                                  "GROUP BY SERIID, KAPAKTIPI ORDER BY 3 DESC"));
        // The query is sorted by count, highest first, so the first row's count (column 2) above 1
        // means some series has a cover type twice. All local covers are then deleted and rebuilt
        // from the central rows.
        if (dm.DS() && dm.DS()->columns().size() >= 3 && dm.DS()->value(2).toInt() > 1)
            dm.ExecQuery(QStringLiteral("DELETE FROM KAPAK"));
        {
            Yazici kapakYazici(db, kapak::TABLO, kapakSutunlari());
            for (const QStringList &row : veri.kapaklar)
                kapakYazici.yaz(row);
        }
        // Updates the local version row, or inserts one when the table is empty.
        if (dm.ExecQuery(QStringLiteral("UPDATE VERSIYON SET VERSIYON = %1").arg(veri.versiyon)) ==
            0)
            dm.ExecQuery(
                QStringLiteral("INSERT INTO VERSIYON (VERSIYON) VALUES (%1)").arg(veri.versiyon));
        // The central keys may lie above the local generators: new local rows go past them.
        store::raiseKeyGenerators(db);
        dm.IBTr.CommitRetaining();
    } catch (...) {
        // Any failure in the pull, the version write or the commit takes all of it back and is
        // passed on to the caller.
        dm.IBTr.RollbackRetaining();
        throw;
    }
    // Tables that are null, closed or being edited are skipped, so a user's open edit is not
    // disturbed.
    for (store::Table *t : {dm.T_Seri, dm.T_Seri2, dm.T_Kapak2, dm.T_Versiyon})
        if (t && t->isActive() && !t->isEditing())
            t->refresh();
    return true;
}

bool cek(store::TDM &dm, const Baglanti &baglanti) {
    // yereleYaz checks the local version again before writing, so a catalogue that is already
    // current writes nothing and returns false.
    return yereleYaz(dm, merkezdenOku(baglanti, yerelVersiyon(dm)));
}

namespace {

// IDs are compared as text, the same form yaz uses to look them up.
QSet<QString> merkezIdleri(QSqlDatabase db, const QString &tablo) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("select ID from ") + tablo))
        throw sorguHatasi(tablo, q.lastError());
    QSet<QString> ids;
    while (q.next())
        ids.insert(q.value(0).toString());
    return ids;
}

// Edits the central row with the row's ID or inserts it; false when the server refused it.
class MerkezYazici {
public:
    // The set of central IDs is read once here; yaz then chooses update or insert without asking
    // the server for each row.
    MerkezYazici(QSqlDatabase db, const QString &tablo, const QStringList &sutunlar)
        : m_tablo(tablo), m_ids(merkezIdleri(db, tablo)), m_update(db), m_insert(db) {
        m_update.prepare(QStringLiteral("update %1 set %2 where ID = ?")
                             .arg(tablo, yerList(sutunlar.mid(1), QStringLiteral(", "),
                                                 QStringLiteral("% = ?"))));
        m_insert.prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                             .arg(tablo, sutunlar.join(QStringLiteral(", ")),
                                  yerList(sutunlar, QStringLiteral(", "), QStringLiteral("?"))));
    }

    bool yaz(const QVariantList &row) {
        const QString id = row.value(0).toString();
        const bool var = m_ids.contains(id);
        // A known ID is updated (columns after ID, then ID for the WHERE); an unknown one is
        // inserted with every column in order.
        QSqlQuery &q = var ? m_update : m_insert;
        if (var) {
            for (int i = 1; i < row.size(); ++i)
                q.addBindValue(parametre(row[i]));
            q.addBindValue(parametre(row[0]));
        } else {
            for (const QVariant &v : row)
                q.addBindValue(parametre(v));
        }
        if (!q.exec()) {
            if (baglantiKoptu(q.lastError()))
                throw sorguHatasi(m_tablo, q.lastError());
            return false; // refused: this row is left out
        }
        // An inserted ID joins the set, so the same ID later in the run is updated instead of
        // inserted again.
        if (!var)
            m_ids.insert(id);
        return true;
    }

private:
    QString m_tablo;
    QSet<QString> m_ids;
    QSqlQuery m_update, m_insert;
};

QVariantList satir(store::Statement &s) {
    QVariantList row;
    // Database nulls become invalid QVariants, which parametre sends as null text.
    for (int i = 0; i < int(s.columns().size()); ++i)
        row << (s.isNull(i) ? QVariant() : s.value(i));
    return row;
}

} // namespace

YayinSonucu yayinla(store::TDM &dm, const Baglanti &baglanti) {
    if (!baglanti.configured())
        throw Error(QStringLiteral("Merkez katalog sunucusunun adresi ayarlanmamış."));
    MerkezBaglantisi conn(baglanti);
    QSqlDatabase db = conn.db();
    // Both writers read their ID sets before any row is written.
    MerkezYazici kapakYazici(db, kKapakTablo, kapakSutunlari());
    MerkezYazici seriYazici(db, kSeriTablo, seriYayinSutunlari());
    {
        // Reads the version table before any write, so a missing or unreadable table fails before
        // a single row goes out.
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("select versiyon from ") + kVersiyonTablo))
            throw sorguHatasi(kVersiyonTablo, q.lastError());
    }

    YayinSonucu sonuc;
    // Series go in SIRANO, then ID order, and each series is followed by its own covers.
    store::Statement seriler(dm.db(), QStringLiteral("SELECT %1 FROM SERI ORDER BY SIRANO, ID")
                                          .arg(seriYayinSutunlari().join(QStringLiteral(", "))));
    store::Statement kapaklar(dm.db(),
                              QStringLiteral("SELECT %1 FROM KAPAK WHERE SERIID = ? ORDER BY ID")
                                  .arg(kapakSutunlari().join(QStringLiteral(", "))));
    seriler.open();
    while (seriler.fetch()) {
        const QVariantList row = satir(seriler);
        if (seriYazici.yaz(row))
            ++sonuc.seri;
        else
            ++sonuc.reddedilen;
        // The cover query is bound to the series' ID and opened again for every series.
        kapaklar.bind(0, row[0]);
        kapaklar.open();
        while (kapaklar.fetch()) {
            if (kapakYazici.yaz(satir(kapaklar)))
                ++sonuc.kapak;
            else
                ++sonuc.reddedilen;
        }
        kapaklar.close();
    }
    seriler.close();

    // One statement, so that two publishers cannot lose a raise.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("update %1 set versiyon = versiyon + 1").arg(kVersiyonTablo)))
        throw sorguHatasi(kVersiyonTablo, q.lastError());
    // An empty version table is started at 1.
    if (q.numRowsAffected() == 0 &&
        !q.exec(QStringLiteral("insert into %1 (versiyon) values (1)").arg(kVersiyonTablo)))
        throw sorguHatasi(kVersiyonTablo, q.lastError());
    // Read again after the raise, so the result holds the number the server now has.
    sonuc.yeniVersiyon = merkezVersiyonu(db);
    return sonuc;
}

} // namespace vc::catalogue::sync
