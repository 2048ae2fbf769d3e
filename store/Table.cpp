#include "store/Table.h"

#include <QLocale>
#include <QScopedValueRollback>
#include <algorithm>
#include <cmath>
#include <optional>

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
        return QStringLiteral("SELECT T.* FROM %1 T WHERE T.RDB$DB_KEY = ?").arg(m_table);
    QString sql = QStringLiteral("SELECT T.RDB$DB_KEY, T.* FROM %1 T").arg(m_table);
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

void Table::openCursor() {
    m_stmt = std::make_unique<Statement>(m_db, selectSql(false));
    m_hasKey = m_query.isEmpty();
    QVariantList params;
    if (m_master) {
        m_openedMasterValue = masterValue();
        params << m_openedMasterValue;
    }
    params << m_filterParams;
    m_stmt->bindAll(params);
    m_stmt->open();
    m_fetchedAll = false;
    const auto &cols = m_stmt->columns();
    m_fields.assign(cols.begin() + (m_hasKey ? 1 : 0), cols.end());
    m_fieldIndex.clear();
    for (int i = 0; i < int(m_fields.size()); ++i)
        m_fieldIndex.insert(m_fields[size_t(i)].name.toUpper(), i);
}

// Runs the query and fetches rows up to `upTo`, inside a reset; a failure leaves the table
// closed (and ends the reset) before it is passed on.
void Table::readRows(int upTo) {
    try {
        m_rows.clear();
        openCursor();
        fetchTo(upTo);
    } catch (...) {
        m_stmt.reset();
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
        const std::vector<Table *> details = std::move(m_details);
        m_details.clear();
        close();
        m_details = details;
    }
    if (!m_db.isAttached())
        throw vc::Error(m_inactiveReason.isEmpty() ? QStringLiteral("Veritabanı açık değil.")
                                                 : m_inactiveReason);
    beginReset();
    readRows(kFirst - 1);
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
    if (!isActive())
        return;
    beginReset();
    m_stmt.reset();
    m_cache.clear();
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

void Table::refresh() {
    requireBrowse();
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
    scrolled();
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
    const int offset = m_hasKey ? 1 : 0;
    std::optional<vc::Error> failure;
    while (int(batch.size()) < count) {
        bool more = false;
        try {
            more = m_stmt->fetch();
        } catch (const vc::Error &e) {
            // The cursor is gone: keep the rows fetched so far, ask for no more, report it.
            failure = e;
        }
        if (!more) {
            m_fetchedAll = true;
            break;
        }
        Row r;
        r.values.resize(n);
        for (int i = 0; i < n; ++i)
            r.values[i] = m_stmt->value(i + offset);
        if (m_hasKey)
            r.dbKey = m_stmt->value(0).toByteArray();
        batch.push_back(std::move(r));
    }
    if (m_fetchedAll)
        m_stmt->close();
    if (!batch.empty()) {
        const int first = int(m_rows.size());
        if (!m_resetting)
            emit aboutToInsertRows(first, first + int(batch.size()) - 1);
        m_rows.insert(m_rows.end(), std::make_move_iterator(batch.begin()),
                      std::make_move_iterator(batch.end()));
        if (!m_resetting)
            emit rowsInserted();
    }
    if (failure)
        throw *failure;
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

// --- fields ----------------------------------------------------------------------------------

int Table::fieldIndex(const QString &name) const {
    return m_fieldIndex.value(name.toUpper(), -1);
}

QVariant Table::value(const QString &name) const {
    if (!isActive())
        return {};
    const int c = fieldIndex(name);
    if (c < 0)
        throw vc::Error(QStringLiteral("%1: '%2' alanı bulunamadı.").arg(objectName(), name));
    if (isEditing())
        return m_buffer[c];
    if (m_current < 0 || m_current >= int(m_rows.size()))
        return {};
    return m_rows[size_t(m_current)].values[c];
}

QVariant Table::valueAt(int row, int column) const {
    if (row < 0 || row >= int(m_rows.size()) || column < 0 || column >= int(m_fields.size()))
        return {};
    return m_rows[size_t(row)].values[column];
}

QString Table::asString(const QString &name) const {
    const QVariant v = value(name);
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy")); // as in Türkiye, any locale
    return v.toString();
}

qint64 Table::asInt64(const QString &name) const {
    const QVariant v = value(name);
    if (!v.isValid() || v.isNull())
        return 0;
    if (v.typeId() == QMetaType::Double)
        return qint64(std::nearbyint(v.toDouble()));
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

int Table::asInt(const QString &name) const {
    return int(asInt64(name));
}

double Table::asFloat(const QString &name) const {
    const QVariant v = value(name);
    if (!v.isValid() || v.isNull())
        return 0.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}

QDate Table::asDate(const QString &name) const {
    const QVariant v = value(name);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return {};
}

bool Table::isNull(const QString &name) const {
    const QVariant v = value(name);
    return !v.isValid() || v.isNull() ||
           (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

QVariant Table::convert(const ColumnInfo &c, const QVariant &v) const {
    if (!v.isValid() || v.isNull())
        return {};
    const bool isText = v.typeId() == QMetaType::QString;
    const QString s = isText ? v.toString() : QString();
    if (isText && s.isEmpty())
        return {};
    switch (c.type) {
    case ColumnType::Text: {
        QString t = v.toString();
        if (c.length > 0 && t.size() > c.length)
            throw vc::Error(QStringLiteral("Metin çok uzun: %1 alanına en fazla %2 karakter "
                                         "yazılabilir (%3 karakter girildi).")
                              .arg(c.name)
                              .arg(c.length)
                              .arg(t.size()));
        return t;
    }
    case ColumnType::SmallInt:
    case ColumnType::Integer:
    case ColumnType::BigInt: {
        qint64 n = 0;
        bool ok = false;
        if (isText) {
            n = s.trimmed().toLongLong(&ok);
        } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
            const double d = v.toDouble();
            ok = std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.2e18;
            n = ok ? qint64(d) : 0;
        } else {
            n = v.toLongLong(&ok);
        }
        if (!ok)
            throw vc::Error(QStringLiteral("'%1' geçerli bir tamsayı değil (%2 alanı).")
                              .arg(v.toString(), c.name));
        const qint64 lo = c.type == ColumnType::SmallInt  ? -32768
                          : c.type == ColumnType::Integer ? qint64(INT32_MIN)
                                                          : INT64_MIN;
        const qint64 hi = c.type == ColumnType::SmallInt  ? 32767
                          : c.type == ColumnType::Integer ? qint64(INT32_MAX)
                                                          : INT64_MAX;
        if (n < lo || n > hi)
            throw vc::Error(QStringLiteral("%1 değeri %2 alanı için izin verilen aralığın "
                                         "dışında (%3 .. %4).")
                              .arg(n)
                              .arg(c.name)
                              .arg(lo)
                              .arg(hi));
        if (c.type == ColumnType::BigInt)
            return QVariant::fromValue<qint64>(n);
        return int(n);
    }
    case ColumnType::Float: {
        double d = 0;
        bool ok = false;
        if (isText) {
            d = QLocale().toDouble(s.trimmed(), &ok);
            if (!ok)
                d = QLocale::c().toDouble(s.trimmed(), &ok);
        } else {
            d = v.toDouble(&ok);
        }
        if (!ok || !std::isfinite(d))
            throw vc::Error(QStringLiteral("'%1' geçerli bir sayı değil (%2 alanı).")
                              .arg(v.toString(), c.name));
        return d;
    }
    case ColumnType::Date:
    case ColumnType::Timestamp: {
        QDate d;
        if (v.typeId() == QMetaType::QDate)
            d = v.toDate();
        else if (v.typeId() == QMetaType::QDateTime)
            d = v.toDateTime().date();
        else {
            const QString t = s.trimmed();
            d = QLocale().toDate(t, QLocale::ShortFormat);
            for (const char *f : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd", "dd/MM/yyyy"}) {
                if (d.isValid())
                    break;
                d = QDate::fromString(t, QString::fromLatin1(f));
            }
        }
        if (!d.isValid())
            throw vc::Error(QStringLiteral("'%1' geçerli bir tarih değil (%2 alanı).")
                              .arg(v.toString(), c.name));
        return d;
    }
    default:
        return v;
    }
}

void Table::setValue(const QString &name, const QVariant &value) {
    if (!isEditing())
        throw vc::Error(QStringLiteral("%1 düzenleme kipinde değil.").arg(objectName()));
    const int c = fieldIndex(name);
    if (c < 0)
        throw vc::Error(QStringLiteral("%1: '%2' alanı bulunamadı.").arg(objectName(), name));
    m_buffer[c] = convert(m_fields[size_t(c)], value);
    m_modified[size_t(c)] = true;
}

// --- editing ---------------------------------------------------------------------------------

void Table::setState(TableState s) {
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged();
}

void Table::checkBrowseMode() {
    if (isEditing())
        post();
}

void Table::insert() {
    requireBrowse();
    if (m_table.isEmpty())
        throw vc::Error(QStringLiteral("%1 salt okunur.").arg(objectName()));
    m_insertAt = m_current >= 0 ? m_current : 0;
    m_buffer = QVector<QVariant>(int(m_fields.size()));
    m_modified.assign(m_fields.size(), false);
    setState(TableState::Insert);
    emit newRecord();
    for (Table *d : m_details)
        d->masterScrolled();
    emit afterScroll();
}

void Table::append() {
    requireBrowse();
    fetchAll();
    insert();
    m_insertAt = int(m_rows.size());
}

void Table::edit() {
    requireBrowse();
    if (m_table.isEmpty())
        throw vc::Error(QStringLiteral("%1 salt okunur.").arg(objectName()));
    if (isEmpty()) {
        insert();
        return;
    }
    m_buffer = m_rows[size_t(m_current)].values;
    m_modified.assign(m_fields.size(), false);
    setState(TableState::Edit);
}

Statement &Table::cached(const QString &sql) {
    // Posts repeat the same few statements (one UPDATE per set of changed columns): prepare
    // each once. Statements stay valid across commit retaining.
    auto it = m_cache.find(sql);
    if (it == m_cache.end()) {
        if (m_cache.size() > 32)
            m_cache.clear();
        it = m_cache.emplace(sql, std::make_unique<Statement>(m_db, sql)).first;
    }
    return *it->second;
}

Table::Row Table::readRow(const QByteArray &dbKey) {
    Statement &s = cached(selectSql(true));
    s.bind(0, dbKey);
    s.open();
    Row r;
    r.dbKey = dbKey;
    r.values.resize(int(m_fields.size()));
    if (s.fetch())
        for (int i = 0; i < int(m_fields.size()); ++i)
            r.values[i] = s.value(i);
    s.close();
    return r;
}

void Table::post() {
    if (!isEditing())
        return;
    if (m_state == TableState::Insert) {
        QStringList cols, marks;
        QVariantList params;
        for (int i = 0; i < int(m_fields.size()); ++i) {
            if (!m_buffer[i].isValid() || m_buffer[i].isNull())
                continue;
            cols << m_fields[size_t(i)].name;
            marks << QStringLiteral("?");
            params << m_buffer[i];
        }
        const QString sql =
            cols.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING RDB$DB_KEY").arg(m_table)
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING RDB$DB_KEY")
                      .arg(m_table, cols.join(u','), marks.join(u','));
        Statement &s = cached(sql);
        s.bindAll(params);
        s.execute();
        Row r = readRow(s.value(0).toByteArray());
        const int at = std::clamp(m_insertAt, 0, int(m_rows.size()));
        {
            const QScopedValueRollback guard(m_changingRows, true);
            emit aboutToInsertRows(at, at);
            m_rows.insert(m_rows.begin() + at, std::move(r));
            emit rowsInserted();
        }
        m_current = at;
        m_eof = false;
    } else {
        QStringList sets;
        QVariantList params;
        for (int i = 0; i < int(m_fields.size()); ++i) {
            if (!m_modified[size_t(i)])
                continue;
            sets << m_fields[size_t(i)].name + QStringLiteral(" = ?");
            params << m_buffer[i];
        }
        if (!sets.isEmpty()) {
            const QByteArray key = m_rows[size_t(m_current)].dbKey;
            Statement &s = cached(QStringLiteral("UPDATE %1 SET %2 WHERE RDB$DB_KEY = ?")
                                      .arg(m_table, sets.join(QStringLiteral(", "))));
            params << key;
            s.bindAll(params);
            s.execute();
            m_rows[size_t(m_current)] = readRow(key);
            emit rowChanged(m_current);
        }
    }
    m_buffer.clear();
    m_modified.clear();
    setState(TableState::Browse);
    emit dataModified();
    for (Table *d : m_details)
        d->masterScrolled();
}

void Table::updateRow(int row, const QList<QPair<QString, QVariant>> &values) {
    requireActive();
    if (isEditing())
        throw vc::Error(QStringLiteral("%1 düzenleme kipinde.").arg(objectName()));
    if (m_table.isEmpty())
        throw vc::Error(QStringLiteral("%1 salt okunur.").arg(objectName()));
    if (row < 0 || row >= int(m_rows.size()))
        throw vc::Error(QStringLiteral("%1: %2. kayıt yok.").arg(objectName()).arg(row + 1));
    QStringList sets;
    QVariantList params;
    std::vector<int> columns;
    for (const auto &[name, value] : values) {
        const int c = fieldIndex(name);
        if (c < 0)
            throw vc::Error(QStringLiteral("%1: '%2' alanı bulunamadı.").arg(objectName(), name));
        sets << m_fields[size_t(c)].name + QStringLiteral(" = ?");
        params << convert(m_fields[size_t(c)], value);
        columns.push_back(c);
    }
    if (sets.isEmpty())
        return;
    const QByteArray key = m_rows[size_t(row)].dbKey;
    Statement &s = cached(QStringLiteral("UPDATE %1 SET %2 WHERE RDB$DB_KEY = ?")
                              .arg(m_table, sets.join(QStringLiteral(", "))));
    params << key;
    s.bindAll(params);
    s.execute();
    // The values are already in the column's type: keep them without reading the row back.
    for (size_t k = 0; k < columns.size(); ++k)
        m_rows[size_t(row)].values[columns[k]] = params[int(k)];
    emit rowChanged(row);
    emit dataModified();
}

void Table::cancel() {
    if (!isEditing())
        return;
    const bool wasInsert = m_state == TableState::Insert;
    m_buffer.clear();
    m_modified.clear();
    setState(TableState::Browse);
    if (wasInsert)
        scrolled();
}

void Table::remove() {
    requireActive();
    if (m_state == TableState::Insert) {
        cancel();
        return;
    }
    checkBrowseMode();
    if (m_table.isEmpty())
        throw vc::Error(QStringLiteral("%1 salt okunur.").arg(objectName()));
    if (m_current < 0)
        throw vc::Error(QStringLiteral("Silinecek kayıt yok."));
    const int row = m_current;
    Statement &s = cached(QStringLiteral("DELETE FROM %1 WHERE RDB$DB_KEY = ?").arg(m_table));
    s.bind(0, m_rows[size_t(row)].dbKey);
    s.execute();
    emit dataModified();
    {
        // A grid may try to move the cursor while it hears of the removal: the row removed
        // and the row current afterwards are decided here, not by the listeners.
        const QScopedValueRollback guard(m_changingRows, true);
        emit aboutToRemoveRow(row);
        m_rows.erase(m_rows.begin() + row);
        emit rowRemoved();
    }
    m_current = row;
    fetchTo(m_current);
    if (m_current >= int(m_rows.size()))
        m_current = int(m_rows.size()) - 1;
    m_eof = m_rows.empty();
    m_bof = m_current <= 0;
    scrolled();
}

} // namespace vc::store
