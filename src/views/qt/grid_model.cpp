/*
 * Presents a string grid as a flat Qt table while keeping its own row count, shownRows_, so views
 * learn of rows being added or removed only when a refresh runs. Changes gathered by
 * scheduleRefresh are applied in one pass from the event loop.
 */
#include "views/qt/grid_model.h"

#include <QTimer>

#include "views/qt/text.h"

namespace vz {

GridModel::GridModel(StringGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid), shownRows_(grid.rowCount()) {}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shownRows_;
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid_.columnCount();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    // A view can still ask for rows beyond the grid's current count before a shrinking refresh
    // runs; those rows get an empty value.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= grid_.rowCount())
        return {};
    return toQt(grid_.cell(index.column(), index.row()));
}

void GridModel::scheduleRefresh() {
    if (refreshPending_)
        return;
    refreshPending_ = true;
    QTimer::singleShot(0, this, [this] { refresh(); });
}

void GridModel::refresh() {
    refreshPending_ = false;
    int rows = grid_.rowCount();
    if (rows > shownRows_) {
        beginInsertRows({}, shownRows_, rows - 1);
        shownRows_ = rows;
        endInsertRows();
    } else if (rows < shownRows_) {
        beginRemoveRows({}, rows, shownRows_ - 1);
        shownRows_ = rows;
        endRemoveRows();
    }
    // Every shown cell is reported as changed, because the grid does not say which cells were
    // edited.
    emit dataChanged(index(0, 0), index(rows - 1, grid_.columnCount() - 1));
}

}  // namespace vz
