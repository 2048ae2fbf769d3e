/*
 * Wraps a data source in a proxy that knows when rows are being inserted, removed or reset, and
 * ties a read-only table view to a table's cursor. GridModel raises its flag around each
 * structural change, and syncGridWithTable reads that flag so that the view moving its own current
 * row during such a change is not passed on to the table. Grid rows count from 0 and the table's
 * record number counts from 1, so grid row r always pairs with record r + 1.
 */
#include "store/ui/GridSync.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

namespace vc::store {

GridModel::GridModel(DataSource *source, QObject *parent) : QIdentityProxyModel(parent) {
    // Connected before the proxy's own handlers, so the flag is up before the view hears.
    auto up = [this] { m_changing = true; };
    auto down = [this] { m_changing = false; };
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, up);
    connect(source, &QAbstractItemModel::rowsRemoved, this, down);
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this, up);
    connect(source, &QAbstractItemModel::rowsInserted, this, down);
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, up);
    connect(source, &QAbstractItemModel::modelReset, this, down);
    setSourceModel(source);
}

void makeReadOnlyGrid(QTableView *g) {
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSortingEnabled(false);
    g->setDragEnabled(false);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setSectionsMovable(false);
    g->horizontalHeader()->setSectionsClickable(false);
}

void syncGridWithTable(QTableView *grid, GridModel *rows, Table *table,
                       const std::function<bool(const std::function<void()> &)> &move) {
    grid->setModel(rows);
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
                     [grid, rows, table, move](const QModelIndex &current) {
                         // A record number equal to the row plus one means the table is already
                         // there. This check also ends the echo when follow or the revert below
                         // selects a row, so neither one calls move again.
                         if (!current.isValid() || rows->changing() ||
                             table->recNo() == current.row() + 1)
                             return;
                         // For example, clicking grid row 3 asks the table for record 4.
                         const bool moved = move([&] { table->setRecNo(current.row() + 1); });
                         // If that move is refused while the table stays on record 2, grid row 1
                         // is selected again. A record number of 0 or less leaves the grid where
                         // the user put it.
                         if (!moved && table->recNo() > 0)
                             grid->selectRow(table->recNo() - 1);
                     });
    auto follow = [grid, table] {
        // A record number of 0 gives -1, and then nothing is selected.
        const int row = table->recNo() - 1;
        if (row >= 0 && grid->currentIndex().row() != row)
            grid->selectRow(row);
    };
    QObject::connect(table, &Table::afterScroll, grid, follow);
    follow(); // the table may stand on a row already
}

} // namespace vc::store
