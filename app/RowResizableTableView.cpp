/*
 * Maps grid rows one to one to the model's rows under the root index, and pushes each measured
 * height into the vertical header, from which the table takes its row heights.
 */
#include "RowResizableTableView.h"

#include <cmath>

namespace qv::app {

RowResizableTableView::RowResizableTableView(QWidget* parent) : RowResizableView<QTableView>(parent)
{
    // Fixed keeps the user from dragging rows to other heights; resizeSection still works in this
    // mode.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { columnDidResize(); });
}

int RowResizableTableView::numberOfGridRows() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

QModelIndex RowResizableTableView::indexAtGridRow(int row, int column) const
{
    return model() ? model()->index(row, column, rootIndex()) : QModelIndex();
}

int RowResizableTableView::gridRowOfIndex(const QModelIndex& index) const
{
    return index.isValid() ? index.row() : -1;
}

int RowResizableTableView::contentWidth() const
{
    return horizontalHeader()->length();
}

void RowResizableTableView::applyRowHeights()
{
    for (int row = 0; row < grid().numberOfRows(); ++row) applyRowHeight(row);
}

void RowResizableTableView::applyRowHeight(int row)
{
    // Rounded up so that no text is cut off: 20.2 with a spacing of 1 gives 22.
    const int height = int(std::ceil(grid().rowHeights()[row])) + intercellSpacing().height();
    if (verticalHeader()->sectionSize(row) != height) verticalHeader()->resizeSection(row, std::max(1, height));
}

}  // namespace qv::app
