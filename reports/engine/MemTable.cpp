/*
 * Implements the in-memory table: column lookup by folded field name, rows that store only their
 * set values as column-sorted pairs, a cursor (current_, eof_) and one edit buffer. append, insert
 * and edit fill buffer_; setValue converts each value to its field type before it is written
 * there; post moves the buffer into rows_ at the insert point, at the edited row's place, or at
 * its sorted place when an index is set. Stored values are therefore QString, QByteArray,
 * qlonglong, double or an invalid QVariant for "no value". Sorting and locating compare numeric
 * fields as doubles and others as text.
 */
#include "reports/engine/MemTable.h"

#include "reports/engine/TurkishText.h"

#include <QIODevice>
#include <algorithm>
#include <cmath>

namespace vc::reports {

MemTable::MemTable(QString name, QList<FieldDef> fields)
    : name_(std::move(name)), fields_(std::move(fields)) {
    columns_.reserve(fields_.size());
    // Each field name is folded with nameKey(); a second field folding to the same key (e.g. "Ad"
    // and "AD") throws, naming both fields.
    for (int i = 0; i < fields_.size(); ++i) {
        const QString key = nameKey(fields_[i].name);
        const auto it = columns_.constFind(key);
        if (it == columns_.constEnd()) {
            columns_.insert(key, i);
            continue;
        }
        throw Error(QStringLiteral("%1 veri kümesinde \"%2\" ve \"%3\" alanlarının adları "
                                   "yalnız büyük/küçük harfle ayrılıyor; alanlardan birinin "
                                   "adını değiştirin.")
                        .arg(name_, fields_[it.value()].name, fields_[i].name),
                    QStringLiteral("%1: fields '%2' and '%3' differ only by case")
                        .arg(name_, fields_[it.value()].name, fields_[i].name));
    }
}

QVariant MemTable::Row::value(int column) const {
    // cells_ is kept sorted by column, so a binary search finds the cell; a column with no cell
    // reads as an invalid QVariant.
    const auto it = std::lower_bound(cells_.begin(), cells_.end(), column,
                                     [](const auto &cell, int c) { return cell.first < c; });
    return it != cells_.end() && it->first == column ? it->second : QVariant();
}

void MemTable::Row::setValue(int column, const QVariant &value) {
    auto it = std::lower_bound(cells_.begin(), cells_.end(), column,
                               [](const auto &cell, int c) { return cell.first < c; });
    const bool present = it != cells_.end() && it->first == column;
    // Setting an invalid value removes the cell, so "never set" and "cleared" look the same; new
    // cells go in at lower_bound to keep the order.
    if (!value.isValid()) {
        if (present)
            cells_.erase(it);
    } else if (present) {
        it->second = value;
    } else {
        cells_.insert(it, {column, value});
    }
}

QStringList MemTable::fieldNames() const {
    QStringList names;
    for (const FieldDef &f : fields_)
        names << f.name;
    return names;
}

int MemTable::fieldIndex(const QString &field) const {
    // The -1 default marks an unknown field, as callers such as hasField and requireField expect.
    return columns_.value(nameKey(field), -1);
}

int MemTable::requireField(const QString &field) const {
    const int i = fieldIndex(field);
    if (i < 0)
        throw Error(QStringLiteral("%1 veri kümesinde \"%2\" alanı yok.").arg(name_, field),
                    QStringLiteral("%1: field '%2' not found").arg(name_, field));
    return i;
}

static bool isNumeric(FieldType t) {
    return t == FieldType::Integer || t == FieldType::Float || t == FieldType::Currency;
}

static Error notValid(const QVariant &value, const FieldDef &def) {
    const bool integer = def.type == FieldType::Integer;
    return Error(QStringLiteral("'%1', %2 alanı için geçerli bir %3 değil.")
                     .arg(value.toString(), def.name,
                          integer ? QStringLiteral("tam sayı") : QStringLiteral("sayı")),
                 QStringLiteral("'%1' is not a valid %2 value for field '%3'")
                     .arg(value.toString(),
                          integer ? QStringLiteral("integer") : QStringLiteral("floating point"),
                          def.name));
}

QVariant MemTable::convert(int field, const QVariant &value) const {
    const FieldDef &def = fields_[field];
    // Invalid or null input becomes an invalid value, which Row::setValue turns into removing the
    // cell.
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (def.type) {
    case FieldType::String:
        return value.toString();
    case FieldType::Blob:
        return value.toByteArray();
    case FieldType::Integer: {
        // Text is trimmed and must parse whole as an integer ("12" gives 12, "1.5" throws); blank
        // text means no value.
        if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed();
            if (t.isEmpty())
                return QVariant();
            bool ok = false;
            const qlonglong v = t.toLongLong(&ok);
            if (!ok)
                throw notValid(value, def);
            return v;
        }
        bool ok = false;
        const double d = value.toDouble(&ok);
        // Whole numbers that fit; 2^63 itself does not.
        if (!ok || d != std::trunc(d) || !(std::abs(d) < 9223372036854775808.0))
            throw notValid(value, def);
        return static_cast<qlonglong>(d);
    }
    case FieldType::Float:
    case FieldType::Currency: {
        if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
            return QVariant();
        bool ok = false;
        double d = value.toDouble(&ok);
        if (!ok)
            throw notValid(value, def);
        if (def.type == FieldType::Currency) // four decimals, as a currency value holds
            d = std::round(d * 10000.0) / 10000.0;
        return d;
    }
    }
    return QVariant();
}

bool MemTable::keyLess(const Row &a, const Row &b) const {
    const QVariant x = a.value(indexColumn_);
    const QVariant y = b.value(indexColumn_);
    // An invalid key sorts before every valid one, and two invalid keys compare equal.
    if (!x.isValid() || !y.isValid()) // empty keys first
        return !x.isValid() && y.isValid();
    if (isNumeric(fields_[indexColumn_].type))
        return x.toDouble() < y.toDouble();
    // Non-numeric keys compare by QString::operator<, which orders by UTF-16 code units and is
    // case-sensitive.
    return x.toString() < y.toString();
}

int MemTable::sortedPosition(const Row &row) const {
    // upper_bound places the row after all equal keys, so rows with equal keys stay in posting
    // order.
    auto it = std::upper_bound(rows_.begin(), rows_.end(), row,
                               [this](const Row &a, const Row &b) { return keyLess(a, b); });
    return static_cast<int>(it - rows_.begin());
}

void MemTable::setIndexField(const QString &field) {
    if (state_ != State::Browse)
        throw Error(QStringLiteral("%1: cannot change the index while editing").arg(name_));
    // Clearing the index leaves the rows in their current order; setting one re-sorts stably and
    // moves to the first row.
    if (field.isEmpty()) {
        indexField_.clear();
        indexColumn_ = -1;
        return;
    }
    indexColumn_ = requireField(field);
    indexField_ = fields_[indexColumn_].name;
    std::stable_sort(rows_.begin(), rows_.end(),
                     [this](const Row &a, const Row &b) { return keyLess(a, b); });
    first();
}

void MemTable::first() {
    current_ = rows_.isEmpty() ? -1 : 0;
    eof_ = rows_.isEmpty();
}

void MemTable::next() {
    // At the last row only eof_ is set; current_ stays on that row.
    if (current_ + 1 < rows_.size())
        ++current_;
    else
        eof_ = true;
}

void MemTable::last() {
    // On an empty table this gives current_ -1 and eof_ true.
    current_ = static_cast<int>(rows_.size()) - 1;
    eof_ = rows_.isEmpty();
}

void MemTable::append() {
    // A pending edit or insert is posted first, so at most one buffered row exists.
    if (state_ != State::Browse)
        post();
    buffer_ = Row();
    insertAt_ = static_cast<int>(rows_.size());
    state_ = State::Insert;
}

void MemTable::insert() {
    if (state_ != State::Browse)
        post();
    buffer_ = Row();
    // On an empty table the new row goes at position 0.
    insertAt_ = current_ < 0 ? 0 : current_;
    state_ = State::Insert;
}

void MemTable::edit() {
    // Calling edit while already editing or inserting does nothing, leaving the buffer as it is.
    if (state_ != State::Browse)
        return;
    if (current_ < 0)
        throw Error(QStringLiteral("%1: no row to edit").arg(name_));
    // The row is copied into the buffer, so cancel() leaves the stored row unchanged.
    buffer_ = rows_[current_];
    state_ = State::Edit;
}

void MemTable::post() {
    if (state_ == State::Browse)
        return;
    int pos = state_ == State::Insert ? insertAt_ : current_;
    if (state_ == State::Edit)
        rows_.removeAt(current_);
    if (indexColumn_ >= 0)
        pos = sortedPosition(buffer_);
    rows_.insert(pos, buffer_);
    // The cursor follows the posted row, even when the index moved it elsewhere.
    current_ = pos;
    eof_ = false;
    state_ = State::Browse;
    buffer_.clear();
}

void MemTable::cancel() {
    // The cursor stays where it was; an unposted insert simply disappears.
    state_ = State::Browse;
    buffer_.clear();
}

void MemTable::deleteRow() {
    cancel();
    if (current_ < 0)
        return;
    // The cursor then stands on the row that followed, or on the new last row when the last one
    // was deleted.
    rows_.removeAt(current_);
    if (current_ >= rows_.size())
        current_ = static_cast<int>(rows_.size()) - 1;
    eof_ = rows_.isEmpty();
}

void MemTable::emptyTable() {
    cancel();
    rows_.clear();
    current_ = -1;
    eof_ = true;
}

void MemTable::setValue(const QString &field, const QVariant &value) {
    if (state_ == State::Browse)
        throw Error(QStringLiteral("%1: not in edit or insert mode").arg(name_));
    const int i = requireField(field);
    buffer_.setValue(i, convert(i, value));
}

QVariant MemTable::value(const QString &field) const {
    const int i = requireField(field);
    // While editing or inserting, reads come from the buffer, so a field not yet set on a new row
    // is invalid.
    if (state_ != State::Browse)
        return buffer_.value(i);
    if (current_ < 0)
        return QVariant();
    return rows_[current_].value(i);
}

QVariant MemTable::fieldValue(const QString &field) const {
    // Past the last row the cursor still stands on it, so a footer after a data band reads
    // the last row's values.
    const int i = fieldIndex(field);
    // Unlike value(), an unknown field gives an invalid value instead of throwing.
    if (i < 0 || current_ < 0)
        return QVariant();
    return rows_[current_].value(i);
}

bool MemTable::locate(const QStringList &fields, const QVariantList &values) {
    if (fields.size() != values.size())
        throw Error(QStringLiteral("%1: locate needs one value per field").arg(name_));
    if (state_ != State::Browse)
        post();
    QVector<int> cols;
    QVector<QVariant> wanted;
    for (int k = 0; k < fields.size(); ++k) {
        cols << requireField(fields[k]);
        // Search values go through the same conversion, so "42" finds the integer 42, while an
        // unparsable value throws before any search.
        wanted << convert(cols.back(), values[k]);
    }
    for (int r = 0; r < rows_.size(); ++r) {
        bool match = true;
        for (int k = 0; k < cols.size() && match; ++k) {
            const QVariant have = rows_[r].value(cols[k]);
            // A missing value matches only a missing search value.
            if (have.isValid() != wanted[k].isValid())
                match = false;
            else if (isNumeric(fields_[cols[k]].type))
                match = have.toDouble() == wanted[k].toDouble();
            else
                match = have == wanted[k];
        }
        if (match) {
            current_ = r;
            eof_ = false;
            return true;
        }
    }
    return false;
}

void MemTable::loadBlobFromStream(const QString &field, QIODevice &stream) {
    const int i = requireField(field);
    if (fields_[i].type != FieldType::Blob)
        throw Error(QStringLiteral("%1: field '%2' is not a blob").arg(name_, field));
    // setValue requires edit or insert mode, so this throws outside it.
    setValue(field, stream.readAll());
}

} // namespace vc::reports
