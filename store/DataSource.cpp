/*
 * Adapts a Table to Qt's item-model interface so views can show it as a read-only grid that loads
 * rows in batches. The constructor relays the table's reset, insert, remove and change signals
 * into the model's begin/end notifications, so the model never holds rows itself. Shown columns
 * are field/caption pairs: every table field by default, or the list given to setColumns. A cache,
 * rebuilt on demand, maps each shown column to the table's field index. data gives raw values for
 * editing and formatted dates and doubles for display.
 */
#include "store/DataSource.h"

#include <QLocale>

namespace vc::store {

DataSource::DataSource(Table *table, const QString &objectName, QObject *parent)
    : QAbstractTableModel(parent), m_table(table) {
    setObjectName(objectName);
    connect(table, &Table::aboutToReset, this, [this] { beginResetModel(); });
    // After a reset the field indices may differ, so the column cache is dropped; the default
    // columns are rebuilt from the fields unless setColumns chose them.
    connect(table, &Table::wasReset, this, [this] {
        m_map.clear();
        if (!m_explicitColumns) {
            m_columns.clear();
            for (int i = 0; i < m_table->fieldCount(); ++i)
                m_columns.append({m_table->field(i).name, m_table->field(i).name});
        }
        endResetModel();
    });
    connect(table, &Table::aboutToInsertRows, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(table, &Table::rowsInserted, this, [this] { endInsertRows(); });
    connect(table, &Table::aboutToRemoveRow, this,
            [this](int row) { beginRemoveRows({}, row, row); });
    connect(table, &Table::rowRemoved, this, [this] { endRemoveRows(); });
    connect(table, &Table::rowChanged, this, [this](int row) {
        // The whole row is reported changed; std::max keeps the right edge from becoming -1 when
        // no columns are shown.
        emit dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1)));
    });
}

void DataSource::setColumns(const QList<Column> &columns) {
    beginResetModel();
    m_columns = columns;
    m_explicitColumns = true;
    // Emptying the cache makes tableColumn rebuild it for the new columns on its next call.
    m_map.clear();
    endResetModel();
}

// Gives the first column whose field matches, ignoring case, or -1 when none does.
int DataSource::columnOfField(const QString &field) const {
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int DataSource::tableColumn(int column) const {
    // The cache is rebuilt whenever its size differs from the column count, which the clears in
    // reset and setColumns bring about.
    if (m_map.size() != m_columns.size()) {
        m_map.resize(m_columns.size());
        for (int i = 0; i < m_columns.size(); ++i)
            m_map[i] = m_table->fieldIndex(m_columns[i].field);
    }
    return column >= 0 && column < m_map.size() ? m_map[column] : -1;
}

int DataSource::rowCount(const QModelIndex &parent) const {
    // Only rows already fetched are counted; more appear through fetchMore.
    return parent.isValid() ? 0 : m_table->fetchedCount();
}

int DataSource::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataSource::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    const QVariant v = m_table->valueAt(index.row(), tableColumn(index.column()));
    if (role == Qt::EditRole)
        return v;
    if (role != Qt::DisplayRole)
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy")); // as in Türkiye, any locale
    case QMetaType::Double:
        // Fifteen significant digits in the current locale, so 0.1 shows as 0.1, with the locale's
        // decimal separator.
        return QLocale().toString(v.toDouble(), 'g', 15);
    default:
        return v;
    }
}

QVariant DataSource::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_columns[section].caption;
}

Qt::ItemFlags DataSource::flags(const QModelIndex &index) const {
    // Without ItemIsEditable, views offer no editing.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool DataSource::canFetchMore(const QModelIndex &parent) const {
    return !parent.isValid() && m_table->canFetchMore();
}

void DataSource::fetchMore(const QModelIndex &parent) {
    if (parent.isValid())
        return;
    // Called by a view while it lays itself out: a database error here must not escape into
    // the view. The rows fetched so far stay; the next operation on the table reports it.
    try {
        // Each call asks the table for 200 more rows.
        m_table->fetchMore(200);
    } catch (const vc::Error &e) {
        m_table->deferFailure(e);
    }
}

} // namespace vc::store
