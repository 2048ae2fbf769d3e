// Read-only grid model over a table object (the data sources DS_...).
#pragma once

#include "store/Table.h"

#include <QAbstractTableModel>

namespace vc::store {

class DataSource : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString caption;
    };

    DataSource(Table *table, const QString &objectName, QObject *parent = nullptr);

    Table *table() const { return m_table; }
    // Columns shown; by default every field of the table under its own name.
    void setColumns(const QList<Column> &columns);
    QList<Column> columns() const { return m_columns; }
    int columnOfField(const QString &field) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    int tableColumn(int column) const;

    Table *m_table;
    QList<Column> m_columns;
    bool m_explicitColumns = false;
    mutable QVector<int> m_map; // shown column -> table field index
};

} // namespace vc::store
