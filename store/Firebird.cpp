/*
 * Wraps the Firebird client's object interface in three classes. Database holds one attachment and
 * at most one transaction. Statement prepares SQL, sends every parameter as text and decodes each
 * fetched row into QVariants. Savepoint scopes an undo inside the current transaction. Every
 * client call runs through the call helper, which gives it a fresh status and turns engine
 * exceptions into vc::Error, with a message a user can act on for damaged files, lost connections
 * and lock conflicts. A Database must be attached or created and have a transaction started before
 * statements are prepared. A lost connection is recorded, and reconnect drops it, attaches again
 * and starts a new transaction. Client objects are held in owning references and are released
 * explicitly only after the engine call that frees them has succeeded.
 */
#include "store/Firebird.h"

#include "store/Address.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTime>
#include <algorithm>
#include <cstring>
#include <firebird/Interface.h>
#include <ibase.h>

using namespace Firebird;

namespace vc::store {

namespace {

// Shared by every call in this file; setClientMaster can replace it.
IMaster *g_master = nullptr;

IMaster *master() {
    if (!g_master)
        g_master = fb_get_master_interface();
    return g_master;
}

QString statusText(const IStatus *status) {
    char buf[2048];
    // formatStatus writes at most sizeof buf bytes; clamping n to the buffer keeps a longer
    // message from being read past its end.
    const unsigned n =
        master()->getUtilInterface()->formatStatus(buf, sizeof buf, const_cast<IStatus *>(status));
    QString text = QString::fromUtf8(buf, int(qMin<unsigned>(n, sizeof buf)));
    return text.trimmed();
}

// The one way this layer holds a status object: obtained from the client when a call begins,
// disposed when it ends, however it ends.
class Status {
public:
    Status() : m_wrapper(master()->getStatus()) {}
    ~Status() { m_wrapper.dispose(); }
    // Copying is refused so that one status is never disposed twice.
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;
    ThrowStatusWrapper *get() { return &m_wrapper; }

private:
    ThrowStatusWrapper m_wrapper;
};

// Character set numbers compared with column metadata and set on parameters: octets marks raw
// bytes, and UTF-8 is the set the connection asks for.
constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetUtf8 = 4;

ColumnType columnTypeOf(unsigned t) {
    // The caller has already cleared the nullable bit from t; the split of text into Octets is
    // decided by the caller, from the character set.
    switch (t) {
    case SQL_TEXT:
    case SQL_VARYING:
        return ColumnType::Text;
    case SQL_SHORT:
        return ColumnType::SmallInt;
    case SQL_LONG:
        return ColumnType::Integer;
    case SQL_INT64:
        return ColumnType::BigInt;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return ColumnType::Float;
    case SQL_TYPE_DATE:
        return ColumnType::Date;
    case SQL_TYPE_TIME:
        return ColumnType::Time;
    case SQL_TIMESTAMP:
        return ColumnType::Timestamp;
    case SQL_BLOB:
        return ColumnType::Blob;
    case SQL_BOOLEAN:
        return ColumnType::Boolean;
    default:
        return ColumnType::Other;
    }
}

QVariant scaled(qint64 v, int scale) {
    // A negative scale marks a fixed-point value: v=12345 with scale -2 is divided by 10 twice,
    // giving 123.45 as a double. A scale of zero or more returns v unchanged as an integer.
    if (scale >= 0)
        return QVariant::fromValue<qint64>(v);
    double d = double(v);
    for (int i = 0; i < -scale; ++i)
        d /= 10.0;
    return d;
}

QString paramText(const QVariant &v) {
    // Parameters go to the engine as text, so each type is written in a form the engine converts
    // back: ISO dates, timestamps with milliseconds, doubles with 17 significant digits so they
    // convert back exactly, and booleans as 1 or 0.
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return v.toString();
    }
}

// The engine's error codes in a failed call's status, outermost first.
std::vector<intptr_t> errorCodes(const IStatus *status) {
    std::vector<intptr_t> codes;
    const intptr_t *v = const_cast<IStatus *>(status)->getErrors();
    // The vector is a run of kind/value entries ending in isc_arg_end. An isc_arg_gds entry
    // carries one error code. A counted string carries a length and a pointer, so two slots are
    // skipped. Every other kind carries one value.
    while (v && *v != isc_arg_end) {
        const intptr_t kind = *v++;
        if (kind == isc_arg_gds)
            codes.push_back(*v++);
        else if (kind == isc_arg_cstring)
            v += 2;
        else
            ++v;
    }
    return codes;
}

bool hasCode(const std::vector<intptr_t> &codes, std::initializer_list<intptr_t> wanted) {
    // True when any code in the status is one of the wanted ones.
    return std::any_of(codes.begin(), codes.end(), [&](intptr_t c) {
        return std::find(wanted.begin(), wanted.end(), c) != wanted.end();
    });
}

QString nativePath(const QString &path) {
    return displayLocation(path);
}

// Seconds a client waits for a server that does not answer before it gives up: an unplugged
// server costs the user this much once, not the client's three minutes.
constexpr int kServerConnectTimeout = 8;

// Whether the engine failed because the file is damaged or is no database. A character set
// missing when attaching means the file's own catalogue is damaged (the connection asks for
// UTF8, which every database defines); in a statement it is the statement's error.
bool isDamage(const std::vector<intptr_t> &codes, bool attaching) {
    // Only while attaching is a missing character set taken as damage, for the reason given above.
    if (attaching && hasCode(codes, {isc_charset_not_found}))
        return true;
    return hasCode(codes, {isc_bad_db_format, isc_wrong_ods, isc_badodsver, isc_db_corrupt,
                           isc_bug_check, isc_bad_checksum, isc_page_type_err, isc_badpagtyp,
                           isc_no_crypt_plugin, isc_decrypt_error});
}

vc::Error damagedFile(const QString &path, const QString &engineText) {
    // The message names the full path and the bare file name under which a backup must be copied
    // back.
    return vc::Error(QStringLiteral("Veritabanı dosyası bozuk ya da bir veritabanı dosyası değil:\n"
                                    "%1\n\nProgram bu dosyayı açamıyor. Verileri yedekten geri "
                                    "yüklemek için programı kapatın, bozuk dosyayı silmeden "
                                    "başka bir yere taşıyın, son yedek kopyayı bu klasöre %2 "
                                    "adıyla kopyalayın ve programı yeniden başlatın.")
                         .arg(nativePath(path), QFileInfo(path).fileName()),
                     engineText);
}

bool isLostConnection(const std::vector<intptr_t> &codes) {
    return hasCode(codes, {isc_network_error, isc_net_read_err, isc_net_write_err, isc_conn_lost,
                           isc_lost_db_connection, isc_att_shutdown, isc_shutdown, isc_shutinprog,
                           isc_net_connect_err, isc_connect_reject});
}

bool isLockConflict(const std::vector<intptr_t> &codes) {
    return hasCode(codes, {isc_lock_conflict, isc_update_conflict, isc_deadlock});
}

// What the user reads when a database on a server cannot be opened or made.
vc::Error serverOpenFailure(const QString &address, const ServerAddress &server,
                            const std::vector<intptr_t> &codes, const QString &engine,
                            bool creating) {
    // With no port given, the message shows 3050, Firebird's default port.
    const QString port = server.port ? QString::number(server.port) : QStringLiteral("3050");
    // The tests run in order and the first match wins, so a network failure is reported even if
    // other codes also appear.
    if (hasCode(codes,
                {isc_network_error, isc_net_connect_err, isc_net_lookup_err, isc_net_read_err,
                 isc_net_write_err, isc_conn_lost, isc_lost_db_connection}))
        return vc::Error(QStringLiteral("Veritabanı sunucusuna bağlanılamadı: %1\n\n"
                                        "Sunucu bilgisayarın (%2) açık ve ağa bağlı olduğunu, "
                                        "üzerinde Firebird sunucusunun çalıştığını, adresin ve "
                                        "kapı numarasının (%3) doğru olduğunu ve güvenlik "
                                        "duvarının bu kapıya izin verdiğini denetleyin.")
                             .arg(address, server.host, port),
                         engine);
    if (hasCode(codes, {isc_login}))
        return vc::Error(QStringLiteral("Veritabanı sunucusu kullanıcı adını ya da şifreyi kabul "
                                        "etmedi: %1\n\nSunucudaki Firebird kullanıcısının adını "
                                        "ve şifresini veri klasöründeki %2 dosyasına "
                                        "(Kullanici=..., Sifre=...) ya da ISC_USER ve "
                                        "ISC_PASSWORD ortam değişkenlerine yazın.")
                             .arg(address, settingsFileName()),
                         engine);
    if (isDamage(codes, true))
        return vc::Error(QStringLiteral("Sunucudaki veritabanı dosyası bozuk ya da bir veritabanı "
                                        "dosyası değil: %1\n\nSunucuda son yedeği geri yükleyin.")
                             .arg(address),
                         engine);
    if (creating && hasCode(codes, {isc_io_create_err}))
        return vc::Error(QStringLiteral("Sunucuda veritabanı dosyası oluşturulamadı: %1\n\n"
                                        "Dosya zaten var olabilir ya da sunucunun o klasöre "
                                        "yazma izni yoktur.")
                             .arg(address),
                         engine);
    if (!creating && hasCode(codes, {isc_io_open_err, isc_io_error}))
        return vc::Error(QStringLiteral("Sunucuda veritabanı dosyası bulunamadı ya da "
                                        "açılamadı: %1\n\nDosyanın sunucu bilgisayardaki yolunu "
                                        "(%2) ve sunucunun o dosyayı okuyup yazabildiğini "
                                        "denetleyin.")
                             .arg(address, server.path),
                         engine);
    return vc::Error(QStringLiteral("Veritabanı sunucusunda açılamadı: %1").arg(address), engine);
}

// What the user reads when a database file cannot be opened; the engine's text is the detail.
vc::Error openFailure(const QString &path, const IStatus *status, bool creating) {
    const QString engine = statusText(status);
    const std::vector<intptr_t> codes = errorCodes(status);
    // A path in server form gets the server messages; the ConnectionLost kind lets code that is
    // reconnecting treat an unreachable server like the loss it is retrying after.
    if (const std::optional<ServerAddress> server = serverAddress(path)) {
        const vc::Error e = serverOpenFailure(path, *server, codes, engine, creating);
        // An unreachable server is what a lost connection meets when it tries again.
        return isLostConnection(codes)
                   ? vc::Error(e.text(), e.detail(), vc::ErrorKind::ConnectionLost)
                   : e;
    }
    // Besides the lock timeout code, the engine's text is matched for a file held by another
    // engine instance; both are reported as the database being in use.
    if (hasCode(codes, {isc_lock_timeout}) ||
        engine.contains(QStringLiteral("already opened with engine instance")))
        return vc::Error(QStringLiteral("Veritabanı başka bir program tarafından kullanılıyor: %1\n"
                                        "Program bu veri klasöründe zaten çalışıyor olabilir.")
                             .arg(nativePath(path)),
                         engine);
    // A file that opens but cannot be read as a database (too short, empty) is damaged too.
    const bool unreadable = !creating && QFileInfo::exists(path) &&
                            hasCode(codes, {isc_io_error}) && !hasCode(codes, {isc_io_open_err});
    // The unreadable case covers a file that exists and opens but fails on reading; a file that
    // cannot be opened at all has isc_io_open_err and falls through to the checks below.
    if (isDamage(codes, true) || unreadable)
        return damagedFile(path, engine);
    // Only when attaching does a missing file get its own message; when creating, the engine's
    // text is passed on as it is.
    if (!creating && !QFileInfo::exists(path))
        return vc::Error(QStringLiteral("Veritabanı dosyası bulunamadı: %1\n\nVeri klasörünü "
                                        "denetleyin; bir yedeğiniz varsa onu bu klasöre %2 "
                                        "adıyla kopyalayın.")
                             .arg(nativePath(path), QFileInfo(path).fileName()),
                         engine);
    return vc::Error(engine);
}

vc::Error lostConnection(const QString &engineText) {
    return vc::Error(
        QStringLiteral("Veritabanı bağlantısı koptu: sunucu durmuş ya da ağ bağlantısı "
                       "kesilmiş olabilir. Son işlem kaydedilmedi; daha önce "
                       "kaydedilenler yerinde duruyor ve formdaki bilgiler "
                       "silinmedi. Sunucu yeniden çalışınca işlemi tekrarlayın: "
                       "program bir sonraki işlemde yeniden bağlanır."),
        engineText, vc::ErrorKind::ConnectionLost);
}

vc::Error lockConflict(const QString &engineText) {
    return vc::Error(
        QStringLiteral("Bu kayıt şu anda başka bir bilgisayarda değiştiriliyor: oradaki "
                       "kayıt işlemi henüz bitmedi. Değişikliğiniz kaydedilmedi; "
                       "birkaç saniye sonra yeniden kaydedin."),
        engineText, vc::ErrorKind::Busy);
}

// Runs client calls with one status; turns the client's exception into a vc::Error: the
// engine's text, or for the cases a user can act on (a damaged file, a lost connection, a row
// another user's transaction is writing) what the user can do, with the engine's text as the
// detail. A lost connection is remembered by the database: the next action reconnects.
template <typename F> auto call(Database &db, F &&f) {
    // The status lives until f returns or throws, and the return type is whatever f returns, so a
    // call can yield a new client object.
    Status status;
    try {
        return f(status.get());
    } catch (const FbException &e) {
        const QString engine = statusText(e.getStatus());
        const std::vector<intptr_t> codes = errorCodes(e.getStatus());
        // A lost connection is checked first and marked on the database, so the next action can
        // reconnect rather than reuse a dead attachment.
        if (isLostConnection(codes)) {
            db.markConnectionLost();
            throw lostConnection(engine);
        }
        if (isLockConflict(codes))
            throw lockConflict(engine);
        // A damaged-file message needs a path, so with no path recorded the engine's text is used.
        if (!db.path().isEmpty() && isDamage(codes, false))
            throw damagedFile(db.path(), engine);
        throw vc::Error(engine);
    }
}

// Owns a disposable client object (a parameter block builder).
struct DisposeClientObject {
    // Client objects are freed with dispose, never with delete.
    template <typename T> void operator()(T *object) const { object->dispose(); }
};

} // namespace

// Every later call uses this master; setting null lets the next call fetch the client's own master
// again.
void setClientMaster(IMaster *m) {
    g_master = m;
}

// ---------------------------------------------------------------------------------------------
// Database

Database::Database() = default;

Database::~Database() {
    // A destructor cannot report: what fails here is logged, and the client objects are
    // released by their owners all the same.
    try {
        // An open transaction is committed at close. If that fails it is rolled back, and the
        // attachment is detached either way.
        if (m_tra)
            commit();
    } catch (const vc::Error &e) {
        qWarning("commit at close failed: %s", e.what());
        try {
            rollback();
        } catch (const vc::Error &e2) {
            qWarning("rollback at close failed: %s", e2.what());
        }
    }
    try {
        detach();
    } catch (const vc::Error &e) {
        qWarning("detach failed: %s", e.what());
    }
}

void Database::prepareEnvironment() {
    // A lock directory already chosen in the environment is kept.
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        return;
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The runtime directory is used when it is set and writable, otherwise a per-user folder under
    // the temp directory; the client's lock files then go into a folder this user can create.
    if (base.isEmpty() || !QFileInfo(base).isWritable())
        base = QDir::tempPath() + QStringLiteral("/verdalcam-") + qEnvironmentVariable("USER", "u");
    const QString dir = base + QStringLiteral("/firebird-lock");
    QDir().mkpath(dir);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(dir));
}

void Database::connect(const QString &path, const QString &user, const QString &password,
                       bool createIt) {
    // Connecting again first detaches, and detach rolls back any open transaction.
    if (m_att)
        detach();
    prepareEnvironment();
    Status status;
    ThrowStatusWrapper *st = status.get();
    try {
        std::unique_ptr<IXpbBuilder, DisposeClientObject> dpb(
            master()->getUtilInterface()->getXpbBuilder(st, IXpbBuilder::DPB, nullptr, 0));
        dpb->insertString(st, isc_dpb_user_name, user.toUtf8().constData());
        dpb->insertString(st, isc_dpb_password, password.toUtf8().constData());
        // UTF8 as the connection character set is what Statement relies on when it decodes text
        // columns and sends text parameters.
        dpb->insertString(st, isc_dpb_lc_ctype, "UTF8");
        if (isServerAddress(path))
            dpb->insertInt(st, isc_dpb_connect_timeout, kServerConnectTimeout);
        if (createIt) {
            // A new database gets WIN1254 as its default character set, 8192-byte pages and SQL
            // dialect 3, the dialect that prepare and execute pass as 3.
            dpb->insertString(st, isc_dpb_set_db_charset, "WIN1254");
            dpb->insertInt(st, isc_dpb_page_size, 8192);
            dpb->insertInt(st, isc_dpb_sql_dialect, 3);
        }
        const QByteArray file = QFile::encodeName(path);
        const ClientRef<IProvider> provider(master()->getDispatcher());
        const unsigned length = dpb->getBufferLength(st);
        const unsigned char *buffer = dpb->getBuffer(st);
        // The path is stored before the attach, so it remains for reconnect even if this attach
        // fails.
        m_path = path;
        m_att.reset(createIt ? provider->createDatabase(st, file.constData(), length, buffer)
                             : provider->attachDatabase(st, file.constData(), length, buffer));
    } catch (const FbException &e) {
        // Open failures get their own messages from openFailure rather than those of call, since
        // there is no attachment to mark as lost.
        throw openFailure(path, e.getStatus(), createIt);
    }
}

void Database::attach(const QString &path, const QString &user, const QString &password) {
    connect(path, user, password, false);
    // Credentials are kept for reconnect, and are stored only once the attach has succeeded.
    m_user = user;
    m_password = password;
    m_lost = false;
}

void Database::create(const QString &path, const QString &user, const QString &password) {
    connect(path, user, password, true);
    m_user = user;
    m_password = password;
    m_lost = false;
}

// Whatever is left of the old connection is dropped, the same path is attached again (never
// created) and a new transaction is started. Uncommitted work from before is gone.
void Database::reconnect() {
    if (m_path.isEmpty())
        throw vc::Error(QStringLiteral("Veritabanı bağlantısı yok."));
    dropConnection();
    connect(m_path, m_user, m_password, false);
    m_lost = false;
    startTransaction();
}

void Database::checkConnection() {
    // With no attachment, or with a loss already recorded, nothing is sent.
    if (!m_att || m_lost)
        return;
    try {
        call(*this, [&](ThrowStatusWrapper *st) { m_att->ping(st); });
    } catch (const vc::Error &e) {
        // A lost connection has already been marked by call, so it is swallowed here; any other
        // failure is passed on.
        if (e.kind() != vc::ErrorKind::ConnectionLost)
            throw;
    }
}

void Database::dropConnection() {
    // The engine is asked to end what it still knows of; when the connection is gone those
    // calls fail, and the client objects are let go all the same. What was not committed is
    // lost either way (the engine rolls it back).
    if (m_tra) {
        try {
            rollback();
        } catch (const vc::Error &e) {
            qWarning("rollback of a lost connection: %s", e.what());
            // If the rollback fails, the reference is reset anyway so that the detach below and a
            // later reconnect do not see a transaction.
            m_tra.reset();
        }
    }
    if (m_att) {
        try {
            detach();
        } catch (const vc::Error &e) {
            qWarning("detach of a lost connection: %s", e.what());
            m_att.reset();
        }
    }
}

void Database::detach() {
    // A transaction still open is rolled back first: the engine refuses to detach with one.
    if (m_tra)
        rollback();
    if (!m_att)
        return;
    // m_att is emptied before the call, so even a failed detach leaves this Database unattached.
    ClientRef<IAttachment> att = std::move(m_att);
    call(*this, [&](ThrowStatusWrapper *st) { att->detach(st); });
    (void)att.release(); // detach released it
}

void Database::drop() {
    if (m_tra)
        rollback();
    if (!m_att)
        return;
    ClientRef<IAttachment> att = std::move(m_att);
    // Deletes the database itself, not just the connection, and leaves this Database unattached as
    // detach does.
    call(*this, [&](ThrowStatusWrapper *st) { att->dropDatabase(st); });
    (void)att.release(); // dropping released it
}

ITransaction *Database::transaction() const {
    // Throws rather than returning null, so callers can pass the result straight to the client.
    if (!m_tra)
        throw vc::Error(QStringLiteral("Veritabanı bağlantısı yok."));
    return m_tra.get();
}

void Database::startTransaction() {
    if (!m_att)
        throw vc::Error(QStringLiteral("Veritabanı bağlantısı yok."));
    // A second start is a no-op while a transaction is open.
    if (m_tra)
        return;
    // Read committed with record versions lets reads see other users' committed rows. nowait makes
    // a conflicting write fail at once, and call reports that as a lock conflict of kind Busy
    // instead of blocking.
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                        isc_tpb_rec_version, isc_tpb_nowait};
    m_tra.reset(call(*this, [&](ThrowStatusWrapper *st) {
        return m_att->startTransaction(st, sizeof tpb, tpb);
    }));
}

void Database::commit() {
    if (!m_tra)
        return;
    // Like rollback below, a no-op when no transaction is open.
    call(*this, [&](ThrowStatusWrapper *st) { m_tra->commit(st); });
    (void)m_tra.release(); // commit released it
}

void Database::commitRetaining() {
    // Commits the work but keeps the same transaction open; throws when there is none.
    call(*this, [&](ThrowStatusWrapper *st) { transaction()->commitRetaining(st); });
}

void Database::rollback() {
    if (!m_tra)
        return;
    call(*this, [&](ThrowStatusWrapper *st) { m_tra->rollback(st); });
    (void)m_tra.release(); // rollback released it
}

void Database::rollbackRetaining() {
    call(*this, [&](ThrowStatusWrapper *st) { transaction()->rollbackRetaining(st); });
}

// The SQL runs directly on the attachment in the current transaction, without preparing a
// Statement. The result is false when the engine refused only because the object already exists,
// so a schema script can be run again.
bool Database::execSchemaChange(const QString &sql) {
    if (!m_att)
        throw vc::Error(QStringLiteral("Veritabanı bağlantısı yok."));
    const QByteArray text = sql.toUtf8();
    Status status;
    try {
        m_att->execute(status.get(), transaction(), unsigned(text.size()), text.constData(), 3,
                       nullptr, nullptr, nullptr, nullptr);
        return true;
    } catch (const FbException &e) {
        const std::vector<intptr_t> codes = errorCodes(e.getStatus());
        const QString engine = statusText(e.getStatus());
        // The only refusals passed over: CREATE TABLE of a table that exists, CREATE SEQUENCE
        // of a sequence that exists, and ADD of a column the table has (the engine reports a
        // duplicate in its list of columns).
        const bool exists = hasCode(codes, {isc_no_meta_update}) &&
                            (hasCode(codes, {isc_dyn_dup_table}) ||
                             (hasCode(codes, {isc_dsql_create_sequence_failed}) &&
                              engine.contains(QLatin1String("already exists"))) ||
                             (hasCode(codes, {isc_unique_key_violation}) &&
                              engine.contains(QLatin1String("RDB$RELATION_FIELDS"))));
        if (exists)
            return false;
        if (isDamage(codes, false))
            throw damagedFile(m_path, engine);
        throw vc::Error(engine);
    }
}

// The number of values must equal the statement's parameter count, or bindAll throws before
// anything runs.
void Database::exec(const QString &sql, const QVariantList &params) {
    Statement s(*this, sql);
    s.bindAll(params);
    s.execute();
}

// ---------------------------------------------------------------------------------------------
// Statement

Statement::Statement(Database &db, const QString &sql) : m_db(db), m_sql(sql) {
    // Preparing needs both an attachment and a transaction, and transaction() throws when there is
    // none.
    if (!db.attachment())
        throw vc::Error(QStringLiteral("Veritabanı bağlantısı yok."));
    const QByteArray text = sql.toUtf8();
    call(m_db, [&](ThrowStatusWrapper *st) {
        m_stmt.reset(db.attachment()->prepare(st, db.transaction(), text.size(), text.constData(),
                                              3, IStatement::PREPARE_PREFETCH_METADATA));
        const ClientRef<IMessageMetadata> in(m_stmt->getInputMetadata(st));
        m_paramCount = int(in->getCount(st));
        m_outMeta.reset(m_stmt->getOutputMetadata(st));
        IMessageMetadata *out = m_outMeta.get();
        const unsigned n = out->getCount(st);
        // Text columns come in the connection's character set (UTF-8); keep everything else
        // in its native form.
        m_outBuffer.assign(out->getMessageLength(st), 0);
        m_columns.resize(n);
        m_offsets.resize(n);
        m_nullOffsets.resize(n);
        m_types.resize(n);
        m_charsets.resize(n);
        m_lengths.resize(n);
        m_subTypes.resize(n);
        for (unsigned i = 0; i < n; ++i) {
            // Masking with ~1 clears the nullable bit, so the types match the SQL_ constants in
            // the switches.
            const unsigned t = out->getType(st, i) & ~1u;
            m_types[i] = t;
            m_charsets[i] = out->getCharSet(st, i);
            m_offsets[i] = out->getOffset(st, i);
            m_nullOffsets[i] = out->getNullOffset(st, i);
            m_lengths[i] = out->getLength(st, i);
            m_subTypes[i] = out->getSubType(st, i);
            ColumnInfo &c = m_columns[i];
            c.name = QString::fromUtf8(out->getAlias(st, i));
            // The alias is preferred; without one, the column's field name is used.
            if (c.name.isEmpty())
                c.name = QString::fromUtf8(out->getField(st, i));
            c.type = columnTypeOf(t);
            // Text in the octets set is raw bytes and is decoded as a QByteArray.
            if ((t == SQL_TEXT || t == SQL_VARYING) && m_charsets[i] == kCharsetOctets)
                c.type = ColumnType::Octets;
            c.scale = out->getScale(st, i);
            c.length = int(out->getLength(st, i));
            // For UTF-8 text the engine reports the length in bytes, up to four per character, so
            // VARCHAR(50) reports 200 and is shown as 50.
            if (c.type == ColumnType::Text && m_charsets[i] == kCharsetUtf8)
                c.length /= 4;
        }
    });
    // Parameters start as invalid QVariants, which are sent as NULL.
    m_params.resize(m_paramCount);
    m_row.resize(m_columns.size());
}

Statement::~Statement() {
    // A destructor cannot report: failures are logged, and the owners release the objects.
    try {
        close();
    } catch (const vc::Error &e) {
        qWarning("cursor not closed: %s", e.what());
    }
    try {
        if (m_stmt) {
            call(m_db, [&](ThrowStatusWrapper *st) { m_stmt->free(st); });
            (void)m_stmt.release(); // free released it
        }
    } catch (const vc::Error &e) {
        qWarning("statement not freed: %s", e.what());
    }
}

void Statement::bind(int index, const QVariant &value) {
    if (index < 0 || index >= m_paramCount)
        throw vc::Error(QStringLiteral("Geçersiz parametre sırası: %1").arg(index + 1));
    m_params[index] = value;
}

void Statement::bindAll(const QVariantList &values) {
    if (values.size() != m_paramCount)
        throw vc::Error(QStringLiteral("Parametre sayısı uyuşmuyor (%1 yerine %2).")
                            .arg(m_paramCount)
                            .arg(values.size()));
    for (int i = 0; i < values.size(); ++i)
        m_params[i] = values[i];
}

// Every parameter is sent as a UTF-8 VARCHAR of the value's own length.
void Statement::prepareInput() {
    // Input metadata is rebuilt on every run, because each parameter's length depends on its
    // current value.
    m_inMeta.reset();
    if (m_paramCount == 0)
        return;
    std::vector<QByteArray> texts(m_paramCount);
    std::vector<bool> nulls(m_paramCount), octets(m_paramCount);
    for (int i = 0; i < m_paramCount; ++i) {
        const QVariant &v = m_params[i];
        // A QByteArray goes as octets; an empty one is sent as NULL.
        if (v.typeId() == QMetaType::QByteArray) { // RDB$DB_KEY and other raw bytes
            octets[i] = true;
            texts[i] = v.toByteArray();
            nulls[i] = texts[i].isEmpty();
            continue;
        }
        const QString s = v.isValid() && !v.isNull() ? paramText(v) : QString();
        // An invalid or null value is sent as NULL, and so is any value whose text is empty.
        nulls[i] = s.isEmpty();
        texts[i] = s.toUtf8();
    }
    call(m_db, [&](ThrowStatusWrapper *st) {
        const ClientRef<IMetadataBuilder> b(
            master()->getMetadataBuilder(st, unsigned(m_paramCount)));
        for (int i = 0; i < m_paramCount; ++i) {
            b->setType(st, i, SQL_VARYING | 1);
            b->setSubType(st, i, 0);
            b->setScale(st, i, 0);
            b->setCharSet(st, i, octets[i] ? kCharsetOctets : kCharsetUtf8);
            // Even a NULL or empty parameter is declared with a length of at least 1.
            b->setLength(st, i, std::max<unsigned>(1, unsigned(texts[i].size())));
        }
        m_inMeta.reset(b->getMetadata(st));
        m_inBuffer.assign(m_inMeta->getMessageLength(st), 0);
        for (int i = 0; i < m_paramCount; ++i) {
            unsigned char *p = m_inBuffer.data() + m_inMeta->getOffset(st, i);
            auto *nullFlag =
                reinterpret_cast<short *>(m_inBuffer.data() + m_inMeta->getNullOffset(st, i));
            *nullFlag = nulls[i] ? -1 : 0;
            const unsigned short len = static_cast<unsigned short>(texts[i].size());
            std::memcpy(p, &len, sizeof len);
            std::memcpy(p + sizeof len, texts[i].constData(), len);
        }
    });
}

void Statement::execute() {
    // Any open cursor is closed first, because the statement cannot run while its cursor is open.
    close();
    prepareInput();
    call(m_db, [&](ThrowStatusWrapper *st) {
        m_stmt->execute(st, m_db.transaction(), m_inMeta.get(),
                        m_paramCount ? m_inBuffer.data() : nullptr,
                        m_columns.empty() ? nullptr : m_outMeta.get(),
                        m_columns.empty() ? nullptr : m_outBuffer.data());
    });
    // A statement that returns one row fills the output buffer directly, and that row is decoded
    // so value() can read it.
    if (!m_columns.empty())
        decodeRow();
}

qint64 Statement::affectedRows() {
    // Counts the rows changed by the last execute.
    return qint64(
        call(m_db, [&](ThrowStatusWrapper *st) { return m_stmt->getAffectedRecords(st); }));
}

// Opens a cursor on the statement after closing any previous one; rows are then read with fetch.
void Statement::open() {
    close();
    prepareInput();
    m_cursor.reset(call(m_db, [&](ThrowStatusWrapper *st) {
        return m_stmt->openCursor(st, m_db.transaction(), m_inMeta.get(),
                                  m_paramCount ? m_inBuffer.data() : nullptr, m_outMeta.get(), 0);
    }));
}

bool Statement::fetch() {
    if (!m_cursor)
        return false;
    const int rc = call(
        m_db, [&](ThrowStatusWrapper *st) { return m_cursor->fetchNext(st, m_outBuffer.data()); });
    // A result other than OK, such as the end of the rows, returns false and leaves m_row holding
    // the previous row.
    if (rc != IStatus::RESULT_OK)
        return false;
    decodeRow();
    return true;
}

void Statement::close() {
    if (!m_cursor)
        return;
    // The cursor is moved out first, so even a failed close leaves the statement without a cursor.
    ClientRef<IResultSet> cursor = std::move(m_cursor);
    call(m_db, [&](ThrowStatusWrapper *st) { cursor->close(st); });
    (void)cursor.release(); // close released it
}

int Statement::columnIndex(const QString &name) const {
    // Case-insensitive, first match, -1 when no column matches.
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QVariant Statement::value(int column) const {
    // An index out of range gives an invalid QVariant, the same as NULL, so isNull is true for it
    // as well.
    if (column < 0 || column >= int(m_row.size()))
        return {};
    return m_row[column];
}

bool Statement::isNull(int column) const {
    return !value(column).isValid();
}

void Statement::decodeRow() {
    IUtil *util = master()->getUtilInterface();
    const unsigned char *buf = m_outBuffer.data();
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const short nullFlag = *reinterpret_cast<const short *>(buf + m_nullOffsets[i]);
        // A nonzero null flag marks NULL, stored as an invalid QVariant.
        if (nullFlag) {
            m_row[i] = QVariant();
            continue;
        }
        const unsigned char *p = buf + m_offsets[i];
        const ColumnInfo &c = m_columns[i];
        switch (m_types[i]) {
        // A VARYING value starts with a two-byte length, followed by that many bytes.
        case SQL_VARYING: {
            unsigned short len;
            std::memcpy(&len, p, sizeof len);
            const char *s = reinterpret_cast<const char *>(p + sizeof len);
            m_row[i] = c.type == ColumnType::Octets ? QVariant(QByteArray(s, len))
                                                    : QVariant(QString::fromUtf8(s, len));
            break;
        }
        case SQL_TEXT: {
            // Fixed-length text fills its declared byte length and is padded with spaces, which
            // are stripped after decoding.
            const unsigned len = m_lengths[i];
            const char *s = reinterpret_cast<const char *>(p);
            if (c.type == ColumnType::Octets) {
                m_row[i] = QByteArray(s, int(len));
            } else {
                QString t = QString::fromUtf8(s, int(len));
                while (t.endsWith(u' '))
                    t.chop(1);
                m_row[i] = t;
            }
            break;
        }
        case SQL_SHORT: {
            qint16 v;
            std::memcpy(&v, p, sizeof v);
            // With a negative scale the value becomes a double through scaled; otherwise it is a
            // plain int.
            m_row[i] = c.scale < 0 ? scaled(v, c.scale) : QVariant(int(v));
            break;
        }
        case SQL_LONG: {
            qint32 v;
            std::memcpy(&v, p, sizeof v);
            m_row[i] = c.scale < 0 ? scaled(v, c.scale) : QVariant(int(v));
            break;
        }
        case SQL_INT64: {
            qint64 v;
            std::memcpy(&v, p, sizeof v);
            // INT64 always goes through scaled, so a scale of 0 gives a qint64.
            m_row[i] = scaled(v, c.scale);
            break;
        }
        case SQL_FLOAT: {
            float v;
            std::memcpy(&v, p, sizeof v);
            m_row[i] = double(v);
            break;
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double v;
            std::memcpy(&v, p, sizeof v);
            m_row[i] = v;
            break;
        }
        case SQL_TYPE_DATE: {
            ISC_DATE d;
            std::memcpy(&d, p, sizeof d);
            unsigned y, m, dd;
            util->decodeDate(d, &y, &m, &dd);
            m_row[i] = QDate(int(y), int(m), int(dd));
            break;
        }
        case SQL_TYPE_TIME: {
            ISC_TIME t;
            std::memcpy(&t, p, sizeof t);
            unsigned h, mi, s, f;
            util->decodeTime(t, &h, &mi, &s, &f);
            // The engine counts fractions of a second in units of 1/10000, so f/10 is
            // milliseconds: 12345 becomes 1234 ms.
            m_row[i] = QTime(int(h), int(mi), int(s), int(f / 10));
            break;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, p, sizeof ts);
            unsigned y, m, dd, h, mi, s, f;
            util->decodeDate(ts.timestamp_date, &y, &m, &dd);
            util->decodeTime(ts.timestamp_time, &h, &mi, &s, &f);
            m_row[i] = QDateTime(QDate(int(y), int(m), int(dd)),
                                 QTime(int(h), int(mi), int(s), int(f / 10)));
            break;
        }
        case SQL_BOOLEAN:
            // Any nonzero byte is true.
            m_row[i] = bool(*p);
            break;
        case SQL_BLOB: {
            ISC_QUAD id;
            std::memcpy(&id, p, sizeof id);
            QByteArray data;
            call(m_db, [&](ThrowStatusWrapper *st) {
                ClientRef<IBlob> blob(
                    m_db.attachment()->openBlob(st, m_db.transaction(), &id, 0, nullptr));
                char chunk[16384];
                for (;;) {
                    unsigned got = 0;
                    // The whole blob is read in 16 KiB segments; a partial segment is appended
                    // too, and any other result ends the loop.
                    const int rc = blob->getSegment(st, sizeof chunk, chunk, &got);
                    if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT)
                        data.append(chunk, int(got));
                    else
                        break;
                }
                blob->close(st);
                (void)blob.release(); // close released it
            });
            // Sub-type 1 is text, decoded as UTF-8; any other blob stays as bytes.
            m_row[i] = m_subTypes[i] == 1 ? QVariant(QString::fromUtf8(data)) : QVariant(data);
            break;
        }
        default:
            m_row[i] = QVariant();
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Savepoint

Savepoint::Savepoint(Database &db) : m_db(db) {
    static int counter = 0;
    // The counter grows once per savepoint made in this process, so the names VC_SP1, VC_SP2 and
    // so on differ within one transaction.
    m_name = QStringLiteral("VC_SP%1").arg(++counter);
    m_db.exec(QStringLiteral("SAVEPOINT ") + m_name);
}

Savepoint::~Savepoint() {
    try {
        // A savepoint neither released nor rolled back undoes its writes when it goes out of
        // scope.
        rollback();
    } catch (const vc::Error &e) {
        // A destructor cannot report; the writes are then undone with the transaction.
        qWarning("rollback to savepoint failed: %s", e.what());
    }
}

void Savepoint::rollback() {
    if (m_done)
        return;
    // Marked done before running, so that a failure here is not retried by the destructor.
    m_done = true;
    // Without a transaction there is nothing to undo.
    if (!m_db.inTransaction() || m_db.connectionLost())
        return; // a lost connection takes the whole transaction back anyway
    // ROLLBACK TO keeps the savepoint in place, so it is released afterwards.
    m_db.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name);
    m_db.exec(QStringLiteral("RELEASE SAVEPOINT ") + m_name + QStringLiteral(" ONLY"));
}

void Savepoint::release() {
    if (m_done)
        return;
    m_db.exec(QStringLiteral("RELEASE SAVEPOINT ") + m_name + QStringLiteral(" ONLY"));
    // Marked done only after the release succeeds; if it fails, the destructor still rolls back.
    m_done = true;
}

} // namespace vc::store
