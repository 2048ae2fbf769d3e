// A read-only grid over a table object, kept on the same row as the table's cursor.
#pragma once

#include "store/DataSource.h"

#include <QIdentityProxyModel>
#include <functional>

class QTableView;

namespace vc::store {

// A grid's view of a data source. While rows come or go, the view moves its current row by
// itself; that move must not move the table, which is in the middle of the change.
class GridModel : public QIdentityProxyModel {
public:
    GridModel(DataSource *source, QObject *parent);
    bool changing() const { return m_changing; }

private:
    bool m_changing = false;
};

// Makes a grid read-only in the way every list of the program is: whole rows selected one at
// a time, no editing, sorting, dragging, column moving or resizing by the user.
void makeReadOnlyGrid(QTableView *grid);

// Shows `rows` in `grid` and keeps the grid's current row and the table's cursor together:
// choosing a row moves the table (through `move`, which runs the move, reports its own errors
// and says whether it happened; when it did not, the grid returns to the table's row), and
// moving the table selects its row in the grid.
void syncGridWithTable(QTableView *grid, GridModel *rows, Table *table,
                       const std::function<bool(const std::function<void()> &)> &move);

} // namespace vc::store
