// Table: field values and their conversion, and the edits (insert, edit, post, cancel,
// remove, updateRow). Construction, the cursor and navigation are in Table.cpp.
#include "store/Table.h"

#include <QLocale>
#include <QScopedValueRollback>
#include <algorithm>
#include <cmath>

namespace vc::store {

// --- fields ----------------------------------------------------------------------------------

int Table::fieldIndex(const QString &name) const {
    return m_fieldIndex.value(name.toUpper(), -1);
}

// An inactive table reads as an invalid QVariant instead of throwing. While editing, reads come
// from the edit buffer, so a value given to setValue is seen before it is posted. Otherwise the
// value comes from the current fetched row, or is invalid when there is no current row.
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

// Reads only rows already fetched and never fetches more. It ignores the edit buffer. Any row or
// column out of range gives an invalid QVariant rather than an error.
QVariant Table::valueAt(int row, int column) const {
    if (row < 0 || row >= int(m_rows.size()) || column < 0 || column >= int(m_fields.size()))
        return {};
    return m_rows[size_t(row)].values[column];
}

// Doubles print with up to 15 significant digits in 'g' form, so a stored 0.1 reads "0.1" and not
// a long binary expansion. Dates always use the day.month.year pattern, whatever the locale.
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

// Doubles are rounded to the nearest integer by std::nearbyint, not truncated. Other values go
// through their text, trimmed. Text that is not an integer reads as 0, so "12a" gives 0.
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

// Uses QVariant's own conversion, not the locale: text that does not convert reads as 0.0.
double Table::asFloat(const QString &name) const {
    const QVariant v = value(name);
    if (!v.isValid() || v.isNull())
        return 0.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}

// Only values already held as a QDate or QDateTime give a date. Text is not parsed here and reads
// as an invalid QDate.
QDate Table::asDate(const QString &name) const {
    const QVariant v = value(name);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return {};
}

// Empty text counts as null, in line with convert, which stores empty text as NULL.
bool Table::isNull(const QString &name) const {
    const QVariant v = value(name);
    return !v.isValid() || v.isNull() ||
           (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// A NULL, an invalid value and empty text all become NULL for every column type, before the type
// is looked at. Otherwise the value is checked against the column's type and returned in that
// type, or a vc::Error is thrown. Other column types pass through unchanged.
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
        // The length is counted in QString units. A column length of 0 or less means no limit is
        // checked.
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
            // Only whole, finite doubles are accepted, so 3.0 gives 3 and 3.5 throws. The 9.2e18
            // bound keeps the cast inside the qint64 range.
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
        // The range follows the column type, so 40000 written to a SmallInt column throws, while
        // the same value fits an Integer column.
        if (n < lo || n > hi)
            throw vc::Error(QStringLiteral("%1 değeri %2 alanı için izin verilen aralığın "
                                           "dışında (%3 .. %4).")
                                .arg(n)
                                .arg(c.name)
                                .arg(lo)
                                .arg(hi));
        // BigInt columns keep a qint64, and the narrower types are stored as int.
        if (c.type == ColumnType::BigInt)
            return QVariant::fromValue<qint64>(n);
        return int(n);
    }
    case ColumnType::Float: {
        double d = 0;
        bool ok = false;
        if (isText) {
            // The current locale is tried first, then the C locale. This way text in either the
            // local number form or the plain point form converts when the first parse fails.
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
            // The locale's short date format is tried first, then each listed pattern in turn. The
            // loop checks validity before each try, so the first form that parses wins. A
            // Timestamp column receives only the date part.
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

// Conversion happens before anything is stored, so a throwing conversion leaves both the buffer
// and the modified flag as they were. A field is marked modified even when the new value equals
// the old one, so post will include it in the UPDATE.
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
    // stateChanged is emitted only on a real change of state.
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged();
}

void Table::checkBrowseMode() {
    if (isEditing())
        post();
}

// The new row is placed at the current index, so it goes before the current row, or at 0 in an
// empty table. All buffer values start invalid, that is NULL. The state becomes Insert before
// newRecord is emitted, so handlers can already call setValue. The row only joins m_rows when it
// is posted.
void Table::insert() {
    requireBrowse();
    if (m_table.isEmpty())
        throw vc::Error(QStringLiteral("%1 salt okunur.").arg(objectName()));
    m_insertAt = m_current >= 0 ? m_current : 0;
    m_buffer = QVector<QVariant>(int(m_fields.size()));
    m_modified.assign(m_fields.size(), false);
    setState(TableState::Insert);
    try {
        emit newRecord(); // fills the key; a failure there leaves no half-made row
    } catch (const vc::Error &) {
        cancel();
        throw;
    }
    // Details re-read against the new row, as they would on a move of the master.
    for (Table *d : m_details)
        d->masterScrolled();
    emit afterScroll();
}

// fetchAll makes m_rows.size() the true row count. m_insertAt is overwritten after insert has run,
// so post places the row at the end.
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
    // Editing an empty table becomes an insert instead.
    if (isEmpty()) {
        insert();
        return;
    }
    // The buffer is a copy of the current row, so cancel only has to drop it.
    m_buffer = m_rows[size_t(m_current)].values;
    m_modified.assign(m_fields.size(), false);
    setState(TableState::Edit);
}

Statement &Table::cached(const QString &sql) {
    // Posts repeat the same few statements (one UPDATE per set of changed columns): prepare
    // each once. Statements stay valid across commit retaining.
    auto it = m_cache.find(sql);
    if (it == m_cache.end()) {
        // Once more than 32 statements are held, the whole cache is dropped before the new one is
        // added, which bounds how many stay prepared.
        if (m_cache.size() > 32)
            m_cache.clear();
        it = m_cache.emplace(sql, std::make_unique<Statement>(m_db, sql)).first;
    }
    return *it->second;
}

Table::Row Table::readRow(const QByteArray &dbKey) {
    // The by-key select returns the record version in column 0 and the fields from column 1 on. If
    // the key finds no row, the values stay NULL and the version stays 0.
    Statement &s = cached(selectSql(true));
    s.bind(0, dbKey);
    s.open();
    Row r;
    r.dbKey = dbKey;
    r.values.resize(int(m_fields.size()));
    if (s.fetch()) {
        r.version = s.value(0).toLongLong();
        for (int i = 0; i < int(m_fields.size()); ++i)
            r.values[i] = s.value(i + 1);
    }
    s.close();
    return r;
}

void Table::conflict(const QByteArray &dbKey) {
    // Whether the row is still there decides what the user is told.
    bool exists = false;
    {
        // This query only asks whether the key still finds a row.
        Statement &s =
            cached(QStringLiteral("SELECT 1 FROM %1 T WHERE T.RDB$DB_KEY = ?").arg(m_table));
        s.bind(0, dbKey);
        s.open();
        exists = s.fetch();
        s.close();
    }
    if (isEditing()) {
        m_buffer.clear();
        m_modified.clear();
        setState(TableState::Browse);
    }
    // The rows are re-read before the throw, so the held rows and their versions are current when
    // the user retries.
    refresh();
    throw vc::Error(exists ? QStringLiteral("Bu kayıt başka bir bilgisayarda değiştirildi. "
                                            "Değişikliğiniz kaydedilmedi; kaydın son hali yeniden "
                                            "okundu. Kaydı denetleyip değişikliğinizi yeniden "
                                            "girin.")
                           : QStringLiteral("Bu kayıt başka bir bilgisayarda silindi. "
                                            "Değişikliğiniz kaydedilmedi; liste yeniden okundu. "
                                            "Gerekiyorsa kaydı yeniden ekleyin."),
                    QStringLiteral("%1: the row was changed or deleted by another connection "
                                   "after it was read")
                        .arg(m_table),
                    vc::ErrorKind::Conflict);
}

// With version checks, an UPDATE or DELETE also matches on the version read. For example, a row
// read at version 7 that another connection has since committed as version 8 matches nothing. A
// statement with a RETURNING column then returns NULL, and one without (the DELETE) reports 0
// affected rows. Either way the result is handed to conflict.
qint64 Table::writeChecked(const QString &sql, const QVariantList &params, const QByteArray &key) {
    Statement &s = cached(sql);
    s.bindAll(params);
    try {
        s.execute();
    } catch (const vc::Error &e) {
        // Another user is writing the row now: the edit is dropped (the rows held stay as
        // read, so a retry after their commit meets their change and is refused in turn).
        if (e.kind() == vc::ErrorKind::Busy && m_versionChecked && isEditing()) {
            m_buffer.clear();
            m_modified.clear();
            setState(TableState::Browse);
        }
        throw;
    }
    // A statement that returns the record version returns NULL when it wrote no row: that
    // answer comes with the write, without asking the server for the count.
    if (m_versionChecked && (s.columns().empty() ? s.affectedRows() == 0 : s.isNull(0)))
        conflict(key);
    // Without output columns there is no version to give back, and 0 is returned.
    return s.columns().empty() ? 0 : s.value(0).toLongLong();
}

void Table::post() {
    if (!isEditing())
        return;
    if (m_state == TableState::Insert) {
        QStringList cols, marks;
        QVariantList params;
        // Only non-NULL buffer values are listed, so the columns left out take what the server
        // gives them when they are omitted from an INSERT. With nothing set, DEFAULT VALUES is
        // used.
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
        // The row is read back by its returned key, so values the server filled in, and the record
        // version, are held.
        Row r = readRow(s.value(0).toByteArray());
        if (m_skipHeld)
            m_heldKeys.insert(r.dbKey); // a cursor still to come passes over it
        // The clamp keeps the insert position between 0 and the current row count.
        const int at = std::clamp(m_insertAt, 0, int(m_rows.size()));
        {
            // m_changingRows stays true while listeners hear of the insertion. It returns to its
            // old value when the block ends, even through an exception.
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
        // Only fields marked modified are written. With none marked, no statement runs, yet the
        // table still returns to Browse and emits dataModified.
        for (int i = 0; i < int(m_fields.size()); ++i) {
            if (!m_modified[size_t(i)])
                continue;
            sets << m_fields[size_t(i)].name + QStringLiteral(" = ?");
            params << m_buffer[i];
        }
        if (!sets.isEmpty()) {
            const Row &held = m_rows[size_t(m_current)];
            const QByteArray key = held.dbKey;
            // The key, then the version, are appended after the SET values to match the order of
            // the placeholders.
            params << key;
            if (m_versionChecked)
                params << held.version;
            writeChecked(QStringLiteral("UPDATE %1 SET %2 WHERE RDB$DB_KEY = ?%3 "
                                        "RETURNING RDB$RECORD_VERSION")
                             .arg(m_table, sets.join(QStringLiteral(", ")),
                                  m_versionChecked ? QStringLiteral(" AND RDB$RECORD_VERSION = ?")
                                                   : QString()),
                         params, key);
            // The row is read back after the write, so values the server changed are held.
            m_rows[size_t(m_current)] = readRow(key);
            emit rowChanged(m_current);
        }
    }
    m_buffer.clear();
    m_modified.clear();
    setState(TableState::Browse);
    emit dataModified();
    // Details re-read because the master's row may have new values.
    for (Table *d : m_details)
        d->masterScrolled();
}

void Table::updateRow(int row, const QList<QPair<QString, QVariant>> &values) {
    // Every check runs, and every value is converted, before any SQL runs. An unknown field or a
    // value that does not convert therefore writes nothing.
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
    QVariantList all = params;
    all << key;
    if (m_versionChecked)
        all << m_rows[size_t(row)].version;
    // The new record version comes back with the write, so the row is not read back.
    const qint64 version = writeChecked(
        QStringLiteral("UPDATE %1 SET %2 WHERE RDB$DB_KEY = ?%3 RETURNING RDB$RECORD_VERSION")
            .arg(m_table, sets.join(QStringLiteral(", ")),
                 m_versionChecked ? QStringLiteral(" AND RDB$RECORD_VERSION = ?") : QString()),
        all, key);
    // The values are already in the column's type: keep them without reading the row back.
    for (size_t k = 0; k < columns.size(); ++k)
        m_rows[size_t(row)].values[columns[k]] = params[int(k)];
    m_rows[size_t(row)].version = version;
    emit rowChanged(row);
    emit dataModified();
}

void Table::cancel() {
    if (!isEditing())
        return;
    // An inserted row was never added to m_rows, so dropping the buffer is enough. scrolled then
    // re-announces the current row in place of the blank one. Cancelling an edit needs no scroll,
    // since the held row never changed.
    const bool wasInsert = m_state == TableState::Insert;
    m_buffer.clear();
    m_modified.clear();
    setState(TableState::Browse);
    if (wasInsert)
        scrolled();
}

void Table::remove() {
    requireActive();
    // In Insert state the unposted row is just discarded, and nothing is deleted on the server.
    if (m_state == TableState::Insert) {
        cancel();
        return;
    }
    // A pending edit is posted first. If that post throws, nothing is deleted.
    checkBrowseMode();
    if (m_table.isEmpty())
        throw vc::Error(QStringLiteral("%1 salt okunur.").arg(objectName()));
    if (m_current < 0)
        throw vc::Error(QStringLiteral("Silinecek kayıt yok."));
    const int row = m_current;
    const QByteArray key = m_rows[size_t(row)].dbKey;
    QVariantList params{key};
    if (m_versionChecked)
        params << m_rows[size_t(row)].version;
    writeChecked(QStringLiteral("DELETE FROM %1 WHERE RDB$DB_KEY = ?%2")
                     .arg(m_table, m_versionChecked ? QStringLiteral(" AND RDB$RECORD_VERSION = ?")
                                                    : QString()),
                 params, key);
    emit dataModified();
    {
        // A grid may try to move the cursor while it hears of the removal: the row removed
        // and the row current afterwards are decided here, not by the listeners.
        const QScopedValueRollback guard(m_changingRows, true);
        emit aboutToRemoveRow(row);
        m_rows.erase(m_rows.begin() + row);
        emit rowRemoved();
    }
    // The cursor keeps the same index, which now holds the row after the deleted one, fetched if
    // needed. For example, deleting index 4 of five rows leaves index 3 current, and deleting the
    // only row leaves -1 with eof set.
    m_current = row;
    fetchTo(m_current);
    if (m_current >= int(m_rows.size()))
        m_current = int(m_rows.size()) - 1;
    m_eof = m_rows.empty();
    m_bof = m_current <= 0;
    scrolled();
}

} // namespace vc::store
