// Table: construction, the cursor (open, close, refresh), fetching and navigation. Field
// values and the edits are in TableEdit.cpp.
#include "store/Table.h"

#include "store/Address.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace vc::store {

namespace {

constexpr int kBatch = 200;
// Rows fetched when a table opens: a screenful of a grid; more come as they are needed.
constexpr int kFirst = 64;

bool isIntegerType(ColumnType t) {
    return t == ColumnType::SmallInt || t == ColumnType::Integer || t == ColumnType::BigInt;
}

bool isNumericType(ColumnType t) {
    return isIntegerType(t) || t == ColumnType::Float;
}

bool sameValue(const QVariant &a, const QVariant &b) {
    const bool an =
        !a.isValid() || a.isNull() || (a.typeId() == QMetaType::QString && a.toString().isEmpty());
    const bool bn =
        !b.isValid() || b.isNull() || (b.typeId() == QMetaType::QString && b.toString().isEmpty());
    if (an || bn)
        return an == bn;
    return a == b || a.toString() == b.toString();
}

} // namespace

Table::Table(Database &db, const QString &objectName, QObject *parent) : QObject(parent), m_db(db) {
    setObjectName(objectName);
}

Table::~Table() {
    if (m_master) {
        auto &d = m_master->m_details;
        d.erase(std::remove(d.begin(), d.end(), this), d.end());
    }
    for (Table *d : m_details)
        d->m_master = nullptr;
}

void Table::setFilter(const QString &condition, const QVariantList &params) {
    m_filter = condition;
    m_filterParams = params;
}

void Table::setMasterLink(Table *master, const QString &detailField, const QString &masterField) {
    if (m_master) {
        auto &d = m_master->m_details;
        d.erase(std::remove(d.begin(), d.end(), this), d.end());
    }
    m_master = master;
    m_detailField = detailField;
    m_masterField = masterField;
    if (master)
        master->m_details.push_back(this);
}

// --- open / close ----------------------------------------------------------------------------

QString Table::selectSql(bool byKey) const {
    if (!m_query.isEmpty() && !byKey) {
        QString sql = m_query;
        if (!m_orderBy.isEmpty())
            sql += QStringLiteral(" ORDER BY ") + m_orderBy;
        return sql;
    }
    if (byKey)
        return QStringLiteral("SELECT T.RDB$RECORD_VERSION, T.* FROM %1 T WHERE T.RDB$DB_KEY = ?")
            .arg(m_table);
    QString sql =
        QStringLiteral("SELECT T.RDB$DB_KEY, T.RDB$RECORD_VERSION, T.* FROM %1 T").arg(m_table);
    QStringList where;
    if (m_master)
        where << QStringLiteral("T.%1 = ?").arg(m_detailField);
    if (!m_filter.trimmed().isEmpty())
        where << QStringLiteral("(%1)").arg(m_filter);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    if (!m_orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + m_orderBy;
    return sql;
}

QVariant Table::masterValue() const {
    if (!m_master || !m_master->isActive())
        return {};
    if (!m_master->isEditing() && m_master->m_current < 0)
        return {};
    return m_master->value(m_masterField);
}

void Table::releaseCursor() {
    // Never throws: a cursor that cannot be closed (its transaction or connection ended) goes
    // with the prepared statements, which are prepared again at the next open.
    Statement *s = std::exchange(m_stmt, nullptr);
    if (!s)
        return;
    try {
        s->close();
    } catch (const vc::Error &e) {
        qWarning("cursor of %s not closed: %s", qPrintable(objectName()), e.what());
        m_cursors.clear();
    }
}

Statement &Table::cursorStatement(const QString &sql) {
    auto it = m_cursors.find(sql);
    if (it == m_cursors.end()) {
        // A few texts per table (with and without the limit, a search or two): the oldest
        // searches go when there are more.
        if (m_cursors.size() >= 4) {
            releaseCursor();
            m_cursors.clear();
        }
        it = m_cursors.emplace(sql, std::make_unique<Statement>(m_db, sql)).first;
    }
    return *it->second;
}

void Table::openCursor(int limit) {
    // The statement of the same text is prepared once and only run again: a detail table
    // re-opens on every move of its master, a list on every search keystroke.
    releaseCursor();
    m_openSql = selectSql(false);
    m_hasKey = m_query.isEmpty();
    if (!m_hasKey)
        limit = 0;
    Statement &s =
        cursorStatement(limit > 0 ? m_openSql + QStringLiteral(" ROWS %1").arg(limit) : m_openSql);
    QVariantList params;
    if (m_master) {
        m_openedMasterValue = masterValue();
        params << m_openedMasterValue;
    }
    params << m_filterParams;
    m_openParams = params;
    s.bindAll(params);
    s.open();
    m_stmt = &s;
    m_limit = limit;
    m_cursorRows = 0;
    m_skipHeld = false;
    m_heldKeys.clear();
    m_fetchedAll = false;
    const auto &cols = s.columns();
    m_fields.assign(cols.begin() + (m_hasKey ? 2 : 0), cols.end());
    m_fieldIndex.clear();
    for (int i = 0; i < int(m_fields.size()); ++i)
        m_fieldIndex.insert(m_fields[size_t(i)].name.toUpper(), i);
}

void Table::continueCursor() {
    // The same query (as opened, whatever filter was set since) without the limit: the rows
    // held (also rows posted or kept since) are passed over, the others follow them.
    releaseCursor();
    Statement &s = cursorStatement(m_openSql);
    s.bindAll(m_openParams);
    s.open();
    m_stmt = &s;
    m_limit = 0;
    m_cursorRows = 0;
    m_skipHeld = true;
    m_heldKeys.clear();
    for (const Row &r : m_rows)
        m_heldKeys.insert(r.dbKey);
}

// Runs the query and fetches rows up to `upTo`, inside a reset; a failure leaves the table
// closed (and ends the reset) before it is passed on.
void Table::readRows(int upTo, int limit) {
    try {
        m_rows.clear();
        openCursor(limit);
        fetchTo(upTo);
    } catch (...) {
        m_stmt = nullptr;
        m_cursors.clear();
        m_rows.clear();
        m_fetchedAll = true;
        m_current = -1;
        m_state = TableState::Inactive;
        endReset();
        throw;
    }
}

void Table::open() {
    if (isActive()) {
        // Re-opening: the details are re-read once, after the new rows are in.
        // The prepared statements stay for the new run.
        const std::vector<Table *> details = std::move(m_details);
        m_details.clear();
        closeRows(true);
        m_details = details;
    }
    if (!m_db.isAttached())
        throw vc::Error(m_inactiveReason.isEmpty() ? QStringLiteral("Veritabanı açık değil.")
                                                   : m_inactiveReason);
    beginReset();
    // Over a network the server reads ahead of what is fetched, a batch of rows at a time:
    // a long list (no master) asks for a screenful only, and the rest when it is needed.
    const bool screenful = !m_master && isServerAddress(m_db.path());
    readRows(kFirst - 1, screenful ? kFirst : 0);
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    m_state = TableState::Browse;
    endReset();
    emit stateChanged();
    for (Table *d : m_details)
        d->masterScrolled();
    emit afterOpen();
    emit afterScroll();
}

void Table::close() {
    closeRows(false);
}

void Table::closeRows(bool keepStatements) {
    if (!keepStatements) {
        // Statements are prepared again after a close (a new connection may come between).
        m_stmt = nullptr;
        m_cursors.clear();
        m_cache.clear();
    }
    if (!isActive())
        return;
    beginReset();
    releaseCursor();
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_current = -1;
    m_fetchedAll = true;
    m_eof = m_bof = true;
    m_buffer.clear();
    m_modified.clear();
    m_state = TableState::Inactive;
    endReset();
    emit stateChanged();
    for (Table *d : m_details)
        d->masterScrolled();
}

bool Table::refresh() {
    requireBrowse();
    // What was held, to tell whether anything changed.
    std::vector<std::pair<QByteArray, qint64>> before;
    before.reserve(m_rows.size());
    for (const Row &r : m_rows)
        before.emplace_back(r.dbKey, r.version);
    const bool allBefore = m_fetchedAll;
    QVector<QVector<QVariant>> valuesBefore; // read-only queries have no versions to compare
    if (!m_hasKey)
        for (const Row &r : m_rows)
            valuesBefore.append(r.values);
    QByteArray key;
    if (m_current >= 0 && m_hasKey)
        key = m_rows[size_t(m_current)].dbKey;
    const int oldIndex = m_current;
    beginReset();
    readRows(std::max(kFirst - 1, oldIndex));
    int found = -1;
    if (!key.isEmpty()) {
        for (;;) {
            for (int i = 0; i < int(m_rows.size()); ++i)
                if (m_rows[size_t(i)].dbKey == key) {
                    found = i;
                    break;
                }
            if (found >= 0 || m_fetchedAll)
                break;
            fetchMore(kBatch * 4);
        }
    }
    if (found < 0)
        found = std::min(oldIndex, int(m_rows.size()) - 1);
    m_current = m_rows.empty() ? -1 : std::max(0, found);
    m_eof = m_rows.empty();
    m_bof = m_current <= 0;
    endReset();
    // Compare the rows held before with as many rows read now, and (when every row was held)
    // whether one more follows.
    fetchTo(int(before.size()));
    bool changed = m_rows.size() < before.size() || (allBefore && m_rows.size() > before.size());
    for (size_t i = 0; !changed && i < before.size(); ++i)
        changed = m_rows[i].dbKey != before[i].first || m_rows[i].version != before[i].second ||
                  (!m_hasKey && m_rows[i].values != valuesBefore[int(i)]);
    scrolled();
    return changed;
}

void Table::beginReset() {
    emit aboutToReset();
    m_resetting = true;
}

void Table::endReset() {
    m_resetting = false;
    emit wasReset();
}

void Table::setInactiveReason(const QString &reason) {
    m_inactiveReason = reason;
}

void Table::requireActive() const {
    if (m_deferredFailure) {
        const vc::Error e = *m_deferredFailure;
        m_deferredFailure.reset();
        throw e;
    }
    if (!isActive())
        throw vc::Error(m_inactiveReason.isEmpty()
                            ? QStringLiteral("%1 açık değil.").arg(objectName())
                            : m_inactiveReason);
}

void Table::requireBrowse() {
    requireActive();
    checkBrowseMode();
}

// --- fetching --------------------------------------------------------------------------------

void Table::fetchMore(int count) {
    if (!m_stmt || m_fetchedAll || count <= 0)
        return;
    std::vector<Row> batch;
    batch.reserve(size_t(std::min(count, 4096)));
    const int n = int(m_fields.size());
    const int offset = m_hasKey ? 2 : 0;
    std::optional<vc::Error> failure;
    while (int(batch.size()) < count) {
        bool more = false;
        try {
            more = m_stmt->fetch();
        } catch (const vc::Error &e) {
            // The cursor is gone: keep the rows fetched so far, ask for no more, report it.
            failure = e;
        }
        if (!more && !failure && m_limit > 0 && m_cursorRows >= m_limit) {
            // The first screenful was all a limited read gave: the rest comes from the query
            // without the limit.
            try {
                continueCursor();
                for (const Row &r : batch)
                    m_heldKeys.insert(r.dbKey);
                continue;
            } catch (const vc::Error &e) {
                failure = e;
            }
        }
        if (!more) {
            m_fetchedAll = true;
            break;
        }
        ++m_cursorRows;
        if (m_skipHeld && m_heldKeys.contains(m_stmt->value(0).toByteArray()))
            continue;
        Row r;
        r.values.resize(n);
        for (int i = 0; i < n; ++i)
            r.values[i] = m_stmt->value(i + offset);
        if (m_hasKey) {
            r.dbKey = m_stmt->value(0).toByteArray();
            r.version = m_stmt->value(1).toLongLong();
        }
        batch.push_back(std::move(r));
    }
    if (!batch.empty()) {
        const int first = int(m_rows.size());
        if (!m_resetting)
            emit aboutToInsertRows(first, first + int(batch.size()) - 1);
        m_rows.insert(m_rows.end(), std::make_move_iterator(batch.begin()),
                      std::make_move_iterator(batch.end()));
        if (!m_resetting)
            emit rowsInserted();
    }
    if (failure) {
        // The broken cursor is released with its statements.
        m_stmt = nullptr;
        m_cursors.clear();
        throw *failure;
    }
    if (m_fetchedAll)
        m_stmt->close();
}

void Table::fetchTo(int index) {
    if (index >= int(m_rows.size()))
        fetchMore(std::max(kFirst, index + 1 - int(m_rows.size())));
}

void Table::fetchAll() {
    while (canFetchMore())
        fetchMore(kBatch * 16);
}

// --- navigation ------------------------------------------------------------------------------

void Table::scrolled() {
    for (Table *d : m_details)
        d->masterScrolled();
    emit afterScroll();
}

void Table::masterScrolled() {
    if (!isActive())
        return;
    if (sameValue(masterValue(), m_openedMasterValue) &&
        masterValue().isNull() == m_openedMasterValue.isNull())
        return;
    if (isEditing())
        cancel();
    open();
}

void Table::moveTo(int index) {
    if (m_changingRows)
        return; // rows are being inserted or removed: the cursor stays where it is
    requireBrowse();
    fetchTo(index);
    if (m_rows.empty()) {
        m_current = -1;
        m_eof = m_bof = true;
    } else {
        m_current = std::clamp(index, 0, int(m_rows.size()) - 1);
    }
    scrolled();
}

void Table::first() {
    requireBrowse();
    moveTo(0);
    m_bof = true;
    m_eof = m_rows.empty();
}

void Table::last() {
    requireBrowse();
    fetchAll();
    moveTo(int(m_rows.size()) - 1);
    m_eof = true;
    m_bof = m_rows.empty();
}

void Table::next() {
    requireBrowse();
    fetchTo(m_current + 1);
    if (m_current + 1 < int(m_rows.size())) {
        m_bof = false;
        m_eof = false;
        moveTo(m_current + 1);
    } else {
        m_eof = true;
    }
}

void Table::prior() {
    requireBrowse();
    if (m_current > 0) {
        m_bof = false;
        m_eof = false;
        moveTo(m_current - 1);
    } else {
        m_bof = true;
    }
}

void Table::setRecNo(int recNo) {
    requireBrowse();
    moveTo(recNo - 1);
    m_eof = m_rows.empty();
    m_bof = m_current <= 0;
}

bool Table::isEmpty() {
    if (!isActive())
        return true;
    fetchTo(0);
    return m_rows.empty() && m_state != TableState::Insert;
}

int Table::recordCount() {
    if (!isActive())
        return 0;
    fetchAll();
    return int(m_rows.size());
}

bool Table::locate(const QStringList &fields, const QVariantList &values) {
    requireBrowse();
    if (fields.size() != values.size())
        throw vc::Error(QStringLiteral("Arama alanları ile değerler uyuşmuyor."));
    std::vector<int> cols;
    for (const QString &f : fields) {
        const int c = fieldIndex(f);
        if (c < 0)
            throw vc::Error(QStringLiteral("'%1' alanı bulunamadı.").arg(f));
        cols.push_back(c);
    }
    // The wanted values are converted once, not once per row.
    struct Want {
        bool null = false;
        bool numeric = false;
        double number = 0;
        QString text;
    };
    std::vector<Want> wants(cols.size());
    for (size_t k = 0; k < cols.size(); ++k) {
        const QVariant &v = values[int(k)];
        Want &w = wants[k];
        w.text = v.isValid() && !v.isNull() ? v.toString() : QString();
        w.null = w.text.isEmpty();
        w.numeric = isNumericType(m_fields[size_t(cols[k])].type);
        if (w.numeric && !w.null) {
            bool ok = false;
            w.number = w.text.trimmed().toDouble(&ok);
            if (!ok)
                return false; // a number column never holds this text
        }
    }
    auto matches = [&](const Row &r) {
        for (size_t k = 0; k < cols.size(); ++k) {
            const QVariant &have = r.values[cols[k]];
            const Want &w = wants[k];
            const bool haveNull =
                !have.isValid() || have.isNull() ||
                (have.typeId() == QMetaType::QString && have.toString().isEmpty());
            if (haveNull || w.null) {
                if (haveNull != w.null)
                    return false;
                continue;
            }
            if (w.numeric) {
                if (have.toDouble() != w.number)
                    return false;
            } else if (have.typeId() == QMetaType::QString
                           ? *static_cast<const QString *>(have.constData()) != w.text
                           : have.toString() != w.text) {
                return false;
            }
        }
        return true;
    };
    for (int i = 0;; ++i) {
        fetchTo(i);
        if (i >= int(m_rows.size()))
            return false;
        if (matches(m_rows[size_t(i)])) {
            moveTo(i);
            m_eof = false;
            m_bof = i == 0;
            return true;
        }
    }
}

} // namespace vc::store
