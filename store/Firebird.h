// A small RAII layer over the Firebird client library (OO API).
//
// The program keeps one attachment with one transaction for its whole run: read committed with
// record versions, no waiting on locks, commit retaining at the commit points. Texts travel as
// UTF-8 over the connection; the database stores them in WIN1254, so a character that the
// Turkish code page cannot hold is refused by the server ("Cannot transliterate ...").
#pragma once

#include "core/Error.h"
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace Firebird {
class IMaster;
class IAttachment;
class ITransaction;
class IStatement;
class IResultSet;
class IMessageMetadata;
} // namespace Firebird

namespace vc::store {

// Owns one reference-counted client object (attachment, transaction, statement, result set,
// blob, metadata, provider): released when the owner goes, on every path. A call that ends the
// object itself on success (detach, commit, rollback, free, close) releases it too, so after
// such a call the owner lets go of it without releasing (ClientRef::release()).
struct ReleaseClientObject {
    template <typename T> void operator()(T *object) const { object->release(); }
};
template <typename T> using ClientRef = std::unique_ptr<T, ReleaseClientObject>;

// Replaces the client's master interface, through which this layer obtains every status, the
// provider and the metadata builders: a test puts a counting wrapper in front of it.
void setClientMaster(Firebird::IMaster *master);

// The client's failures are thrown as vc::Error (core/Error.h): the engine's text, or for the
// cases a user can act on (a damaged file or no database, a missing file, a file in use) a
// Turkish text with the engine's words as the detail.

// Column types as the program sees them.
enum class ColumnType {
    Text,
    SmallInt,
    Integer,
    BigInt,
    Float,
    Date,
    Time,
    Timestamp,
    Blob,
    Octets,
    Boolean,
    Other
};

struct ColumnInfo {
    QString name; // alias as returned by the statement
    ColumnType type = ColumnType::Other;
    int length = 0; // characters for text columns, bytes otherwise
    int scale = 0;  // for exact numerics (negative: decimal places)
};

class Database;

// A prepared statement. Parameters are '?' placeholders bound by position; every value is sent
// as text (NULL for an empty text or an invalid QVariant) and the server converts it to the
// parameter's type, so a non-number for an INTEGER parameter fails with the server's
// conversion error.
class Statement {
public:
    Statement(Database &db, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    int parameterCount() const { return m_paramCount; }
    void bind(int index, const QVariant &value);
    void bindAll(const QVariantList &values);

    // Runs a statement; for a statement with output (INSERT ... RETURNING, EXECUTE PROCEDURE,
    // singleton SELECT) the returned row is available through value().
    void execute();
    // Rows the last execute() inserted, changed or deleted.
    qint64 affectedRows();

    // Opens a cursor for a SELECT; fetch() moves to the next row.
    void open();
    bool fetch();
    void close();
    bool isOpen() const { return bool(m_cursor); }

    const std::vector<ColumnInfo> &columns() const { return m_columns; }
    int columnIndex(const QString &name) const;
    QVariant value(int column) const;
    bool isNull(int column) const;

private:
    void prepareInput();
    void decodeRow();

    Database &m_db;
    QString m_sql;
    ClientRef<Firebird::IStatement> m_stmt;
    ClientRef<Firebird::IResultSet> m_cursor;
    ClientRef<Firebird::IMessageMetadata> m_outMeta;
    ClientRef<Firebird::IMessageMetadata> m_inMeta;
    std::vector<unsigned char> m_outBuffer;
    std::vector<unsigned char> m_inBuffer;
    std::vector<ColumnInfo> m_columns;
    std::vector<unsigned> m_offsets, m_nullOffsets, m_types, m_charsets, m_lengths;
    std::vector<int> m_subTypes;
    std::vector<QVariant> m_row;
    int m_paramCount = 0;
    QVariantList m_params;
};

// One attachment and its single transaction.
class Database {
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // The embedded engine keeps its lock files in FIREBIRD_LOCK (default /tmp/firebird, which
    // another user may own). Points it at a folder of our own unless the environment says
    // otherwise. Must run before the first client call.
    static void prepareEnvironment();

    void attach(const QString &path, const QString &user, const QString &password);
    // Creates a new database file (default character set WIN1254) and attaches to it.
    void create(const QString &path, const QString &user, const QString &password);
    void detach();
    // Deletes the attached database (its file, also on a server) and ends the attachment.
    void drop();
    bool isAttached() const { return m_att != nullptr; }
    // The database given to the last attach or create (a file or a server address).
    const QString &path() const { return m_path; }

    // Whether a call failed because the connection is gone (server stopped, network down,
    // attachment ended by the server). Such failures are thrown as ErrorKind::ConnectionLost.
    bool connectionLost() const { return m_lost; }
    void markConnectionLost() { m_lost = true; }
    // Asks the engine whether the attachment still works (one round trip to a server); a
    // connection found gone is marked lost, any other failure thrown.
    void checkConnection();
    // Lets go of the current attachment (whatever the engine still says) and attaches again
    // to the same database with the same user, in a new transaction. Statements and cursors of
    // the old attachment are dead afterwards: their owners prepare them again. Throws as
    // attach does when the database still cannot be reached.
    void reconnect();
    // Ends the attachment and its transaction, passing over failures of a connection that is
    // gone (they are logged); nothing of it is left afterwards.
    void dropConnection();

    // The transaction: read committed, record version, no wait.
    void startTransaction();
    bool inTransaction() const { return m_tra != nullptr; }
    void commit();
    void commitRetaining();
    void rollback();
    void rollbackRetaining();

    // Runs one statement without rows in the transaction.
    void exec(const QString &sql, const QVariantList &params = {});
    // Runs a statement that adds a table or a column: false, and nothing changed, when the
    // engine refuses it only because that table or column exists already; any other failure
    // is thrown.
    bool execSchemaChange(const QString &sql);

    Firebird::IAttachment *attachment() const { return m_att.get(); }
    Firebird::ITransaction *transaction() const;

private:
    void connect(const QString &path, const QString &user, const QString &password, bool create);

    QString m_path; // the file attached to, for the messages about it
    QString m_user, m_password;
    bool m_lost = false;
    ClientRef<Firebird::IAttachment> m_att;
    ClientRef<Firebird::ITransaction> m_tra;
    friend class Statement;
};

// Makes several writes in the transaction one unit: a savepoint is set when it is made; when
// it goes without release() (an exception left the block) every write since is undone, and
// the writes before it stay pending as they were. Units may nest.
class Savepoint {
public:
    explicit Savepoint(Database &db);
    ~Savepoint();
    Savepoint(const Savepoint &) = delete;
    Savepoint &operator=(const Savepoint &) = delete;
    // The writes stay (pending until the transaction commits).
    void release();
    // The writes since the savepoint are undone now.
    void rollback();

private:
    Database &m_db;
    QString m_name;
    bool m_done = false;
};

} // namespace vc::store
