// A small RAII layer over the Firebird client library (OO API).
//
// The program keeps one attachment with one transaction for its whole run: read committed with
// record versions, no waiting on locks, commit retaining at the commit points. Texts travel as
// UTF-8 over the connection; the database stores them in WIN1254, so a character that the
// Turkish code page cannot hold is refused by the server ("Cannot transliterate ...").
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include "core/Error.h"
#include <memory>
#include <vector>

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatement;
class IResultSet;
class IMessageMetadata;
} // namespace Firebird

namespace vc::store {

// The client's failures are thrown as vc::Error (core/Error.h): the client's own text as the
// message, Turkish explanations where the program knows one.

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

    // Opens a cursor for a SELECT; fetch() moves to the next row.
    void open();
    bool fetch();
    void close();
    bool isOpen() const { return m_cursor != nullptr; }

    const std::vector<ColumnInfo> &columns() const { return m_columns; }
    int columnIndex(const QString &name) const;
    QVariant value(int column) const;
    bool isNull(int column) const;

private:
    void prepareInput();
    void decodeRow();

    Database &m_db;
    QString m_sql;
    Firebird::IStatement *m_stmt = nullptr;
    Firebird::IResultSet *m_cursor = nullptr;
    Firebird::IMessageMetadata *m_outMeta = nullptr;
    Firebird::IMessageMetadata *m_inMeta = nullptr;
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
    bool isAttached() const { return m_att != nullptr; }

    // The transaction: read committed, record version, no wait.
    void startTransaction();
    bool inTransaction() const { return m_tra != nullptr; }
    void commit();
    void commitRetaining();
    void rollback();
    void rollbackRetaining();

    // Runs one statement without rows in the transaction.
    void exec(const QString &sql, const QVariantList &params = {});

    Firebird::IAttachment *attachment() const { return m_att; }
    Firebird::ITransaction *transaction() const;

private:
    void connect(const QString &path, const QString &user, const QString &password, bool create);

    Firebird::IAttachment *m_att = nullptr;
    Firebird::ITransaction *m_tra = nullptr;
    friend class Statement;
};

} // namespace vc::store
