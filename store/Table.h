// A table object: a cursor over one table (or one query) with a current row, a state and the
// events the windows hang their behaviour on.
//
// Rows are fetched on demand, a batch at a time, so a table of many thousand customers opens at
// once; whatever needs the whole set (Last, RecordCount, Locate past the fetched rows) fetches
// the rest. Over a server, where the server reads ahead of the rows fetched, a table without a
// master first asks for a screenful only; the rest comes from the query run again without the
// limit, past the rows already held. The query's statement is prepared once and kept while the
// table re-opens (a detail on every move of its master); close() lets it go. Each fetched row
// keeps its RDB$DB_KEY, through which posts and deletes find it, so tables without a key
// column (MENFEZ) are edited like the others.
#pragma once

#include "store/Firebird.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vc::store {

enum class TableState { Inactive, Browse, Edit, Insert };

class Table : public QObject {
    Q_OBJECT
public:
    Table(Database &db, const QString &objectName, QObject *parent = nullptr);
    ~Table() override;

    // --- what the cursor reads ---------------------------------------------------------------
    // The table rows are read from and written to.
    void setTableName(const QString &table) { m_table = table; }
    QString tableName() const { return m_table; }
    // A read-only query instead of a table (rows cannot be changed).
    void setQuery(const QString &sql) { m_query = sql; }
    void setOrderBy(const QString &orderBy) { m_orderBy = orderBy; }
    // Server-side condition with '?' parameters; empty for none. Takes effect at the next open.
    void setFilter(const QString &condition, const QVariantList &params = {});
    QString filter() const { return m_filter; }
    // Restricts the rows to detailField = masterField of the master's current row; moving the
    // master re-reads this table.
    void setMasterLink(Table *master, const QString &detailField, const QString &masterField);
    Table *master() const { return m_master; }

    // --- open / close ------------------------------------------------------------------------
    void open();
    void close();
    // Re-reads the rows, keeping the current row where it still exists. True when the rows
    // read differ from the rows held before (a row added, removed or changed).
    bool refresh();
    // Rows written through this table are written only when nobody changed or deleted them
    // since they were read: a post, updateRow or remove of a row another connection changed
    // (and committed) meanwhile writes nothing, re-reads the table and throws
    // ErrorKind::Conflict; a row another transaction is writing now throws ErrorKind::Busy and
    // ends the edit. For tables that several users edit at once.
    void setVersionChecked(bool on) { m_versionChecked = on; }
    // Text of the error every operation reports while the database could not be opened.
    void setInactiveReason(const QString &reason);
    bool isActive() const { return m_state != TableState::Inactive; }
    TableState state() const { return m_state; }

    // --- navigation --------------------------------------------------------------------------
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty();
    // 1-based number of the current row; 0 when there is none.
    int recNo() const { return m_current >= 0 ? m_current + 1 : 0; }
    void setRecNo(int recNo);
    int recordCount();
    // Moves to the first row whose fields equal the values (exact, case-sensitive).
    bool locate(const QStringList &fields, const QVariantList &values);
    bool locate(const QString &field, const QVariant &value) {
        return locate(QStringList{field}, QVariantList{value});
    }

    // --- fields ------------------------------------------------------------------------------
    int fieldCount() const { return int(m_fields.size()); }
    const ColumnInfo &field(int index) const { return m_fields[size_t(index)]; }
    int fieldIndex(const QString &name) const;
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }

    // Values of the current row (the edit buffer while editing). Empty text and NULL are alike:
    // asString gives "" and the numeric reads give 0.
    QVariant value(const QString &name) const;
    QString asString(const QString &name) const;
    int asInt(const QString &name) const;
    qint64 asInt64(const QString &name) const;
    double asFloat(const QString &name) const;
    QDate asDate(const QString &name) const;
    bool isNull(const QString &name) const;

    // Sets a value of the row being edited, converted by the field's type. Text that does not
    // convert (a non-number for an integer field, a non-date, a text longer than the column)
    // raises a vc::Error with a clear message and leaves the value unchanged.
    void setValue(const QString &name, const QVariant &value);

    // Value of any fetched row, for grids.
    QVariant valueAt(int row, int column) const;
    int fetchedCount() const { return int(m_rows.size()); }
    bool canFetchMore() const { return m_stmt && !m_fetchedAll; }
    void fetchMore(int count);
    void fetchAll();
    // For callers that must not throw (a grid fetching while it lays itself out): the error
    // is kept and thrown by the next operation that needs the table (navigation, editing).
    void deferFailure(const vc::Error &error) { m_deferredFailure = error; }

    // --- editing -----------------------------------------------------------------------------
    void insert(); // new row before the current one
    void append(); // new row after the last one
    void edit();
    void post();
    void cancel();
    void remove(); // deletes the current row
    // Writes values into fetched row `row` (0-based) and posts them at once, without moving
    // the cursor (no scroll events, details not re-read). Values are converted as setValue
    // converts them; on any error nothing is written. The table must not be editing.
    void updateRow(int row, const QList<QPair<QString, QVariant>> &values);
    bool isEditing() const { return m_state == TableState::Edit || m_state == TableState::Insert; }
    // Posts a pending edit (as moving the cursor does).
    void checkBrowseMode();

signals:
    void newRecord();
    void afterOpen();
    void afterScroll();
    // For grids: changes of the fetched row set.
    void aboutToReset();
    void wasReset();
    void aboutToInsertRows(int first, int last);
    void rowsInserted();
    void aboutToRemoveRow(int row);
    void rowRemoved();
    void rowChanged(int row);
    void stateChanged();
    // Rows of the table were written: a post, a delete or updateRow succeeded.
    void dataModified();

private:
    struct Row {
        QVector<QVariant> values;
        QByteArray dbKey;
        qint64 version = 0; // RDB$RECORD_VERSION when read
    };

    void requireActive() const;
    void requireBrowse();
    // Runs the query on a statement prepared once per text (kept while the table is re-opened,
    // as a detail is on every move of its master); `limit` > 0 reads at most that many rows.
    void openCursor(int limit = 0);
    void readRows(int upTo, int limit = 0);
    // After a limited first read: the query again without the limit, the rows held passed over.
    void continueCursor();
    Statement &cursorStatement(const QString &sql);
    void releaseCursor();
    void closeRows(bool keepStatements);
    void fetchTo(int index); // makes sure rows up to index are fetched (if they exist)
    void moveTo(int index);
    void scrolled();
    void masterScrolled();
    QVariant masterValue() const;
    Row readRow(const QByteArray &dbKey);
    // A write found the row changed or deleted by someone else: the edit is dropped, the rows
    // re-read, the conflict thrown.
    [[noreturn]] void conflict(const QByteArray &dbKey);
    // Runs an UPDATE or DELETE of the row with this key; with version checks, a row changed
    // or deleted meanwhile (no row written) or locked by another transaction is a conflict.
    // Returns the first output column (the new record version when the statement returns it).
    qint64 writeChecked(const QString &sql, const QVariantList &params, const QByteArray &key);
    Statement &cached(const QString &sql);
    QString selectSql(bool byKey) const;
    QVariant convert(const ColumnInfo &c, const QVariant &v) const;
    void setState(TableState s);
    void beginReset();
    void endReset();

    Database &m_db;
    QString m_table;
    QString m_query;
    QString m_orderBy;
    QString m_filter;
    QVariantList m_filterParams;
    Table *m_master = nullptr;
    QString m_detailField, m_masterField;
    QVariant m_openedMasterValue;
    std::vector<Table *> m_details;

    Statement *m_stmt = nullptr; // the cursor's statement, owned by m_cursors
    std::unordered_map<QString, std::unique_ptr<Statement>> m_cursors;
    QString m_openSql;           // the query the cursor runs, without a limit
    QVariantList m_openParams;   // and its parameters
    QSet<QByteArray> m_heldKeys; // while passing over rows held (m_skipHeld)
    int m_limit = 0;             // the cursor reads at most this many rows (0: no limit)
    int m_cursorRows = 0;        // rows the cursor has given
    bool m_skipHeld = false;     // the cursor passes over rows already held
    bool m_fetchedAll = true;
    bool m_hasKey = false; // first selected columns are RDB$DB_KEY and RDB$RECORD_VERSION
    bool m_versionChecked = false;
    std::vector<ColumnInfo> m_fields;
    QHash<QString, int> m_fieldIndex;
    std::vector<Row> m_rows;
    int m_current = -1;
    bool m_eof = true, m_bof = true;

    TableState m_state = TableState::Inactive;
    QVector<QVariant> m_buffer;
    std::vector<bool> m_modified;
    int m_insertAt = -1;
    QString m_inactiveReason;
    mutable std::optional<vc::Error> m_deferredFailure;
    bool m_resetting = false;
    bool m_changingRows = false;
    std::unordered_map<QString, std::unique_ptr<Statement>> m_cache;
};

} // namespace vc::store
