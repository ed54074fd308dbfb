/*
 * Numbers the tree's visible items as grid rows and hands the measured heights back to the tree.
 * The lookups between row and index read the lists built by prepareGridRows, so they are valid
 * only after it has run. Heights aren't pushed: the tree fetches them through the delegate's size
 * hint, and applying them means making it lay out again.
 */
#include "RowResizableOutlineView.h"

#include <cmath>

namespace qv::app {

RowResizableOutlineView::RowResizableOutlineView(QWidget* parent) : RowResizableView<QTreeView>(parent)
{
    setUniformRowHeights(false);
    connect(header(), &QHeaderView::sectionResized, this, [this] { columnDidResize(); });
    connect(this, &QTreeView::expanded, this, [this] { reloadData(); });
    connect(this, &QTreeView::collapsed, this, [this] { reloadData(); });
    // The tree asks each item for its height; the grid answers it.
    itemDelegate()->setRowHeight([this](const QModelIndex& index) -> std::optional<int> {
        // Until the grid is measured the delegate keeps its own hint.
        if (!grid().gridCalculated()) return std::nullopt;
        const int row = gridRowOfIndex(index);
        if (row < 0 || row >= grid().numberOfRows()) return std::nullopt;
        return int(std::ceil(grid().rowHeights()[row])) + intercellSpacing().height();
    });
}

void RowResizableOutlineView::prepareGridRows()
{
    rows_.clear();
    rowOfItem_.clear();
    if (!model()) return;
    // indexBelow walks in display order and passes over the children of collapsed items.
    for (QModelIndex item = model()->index(0, 0, rootIndex()); item.isValid(); item = indexBelow(item)) {
        rowOfItem_.insert(QPersistentModelIndex(item), int(rows_.size()));
        rows_.append(QPersistentModelIndex(item));
    }
}

QModelIndex RowResizableOutlineView::indexAtGridRow(int row, int column) const
{
    if (row < 0 || row >= rows_.size()) return {};
    return QModelIndex(rows_[row]).siblingAtColumn(column);
}

int RowResizableOutlineView::gridRowOfIndex(const QModelIndex& index) const
{
    if (!index.isValid()) return -1;
    // Rows are keyed by their first column, so a cell of another column is looked up through its
    // sibling there.
    return rowOfItem_.value(QPersistentModelIndex(index.siblingAtColumn(0)), -1);
}

int RowResizableOutlineView::contentWidth() const
{
    return header()->length();
}

int RowResizableOutlineView::indentOfCell(int row, int column) const
{
    const int treeColumn = treePosition() < 0 ? header()->logicalIndex(0) : treePosition();
    if (column != treeColumn || row < 0 || row >= rows_.size()) return 0;
    int level = 0;
    for (QModelIndex parent = QModelIndex(rows_[row]).parent(); parent.isValid() && parent != rootIndex(); parent = parent.parent())
        ++level;
    // With an indentation of 20 and decorated roots, an item two levels down is indented 20 * (2 +
    // 1) = 60.
    return indentation() * (level + (rootIsDecorated() ? 1 : 0));
}

void RowResizableOutlineView::applyRowHeights()
{
    scheduleDelayedItemsLayout();
}

void RowResizableOutlineView::applyRowHeight(int row)
{
    if (row >= 0 && row < rows_.size()) Q_EMIT itemDelegate()->sizeHintChanged(QModelIndex(rows_[row]));
}

}  // namespace qv::app
