/*
 * Moves one dragged row within a list and remembers the move. Writing the drag records the source
 * row, accepting the drop uses that record rather than the pasteboard's number, and
 * newRowIndexOfPreDropRowIndex() then translates old positions until the next drag overwrites the
 * source.
 */
#include "ReorderingHelpers.h"

#include <QMimeData>

namespace qv::app {

IndexSet indexSetFromIntArray(const QVariantList& numbers)
{
    IndexSet set;
    for (const QVariant& n : numbers) set.insert(n.toInt());
    return set;
}

int numberOfIndexesBelowIndex(const IndexSet& indexes, int index)
{
    return static_cast<int>(std::distance(indexes.begin(), indexes.lower_bound(index)));
}

bool RowReorderer::writeToDragPasteboardForRowsArray(const QList<int>& rows, QMimeData& pasteboard)
{
    if (rows.size() != 1) return false;
    lastDragRow_ = rows.first();
    pasteboard.setData(pboardType_, QByteArray::number(lastDragRow_));
    return true;
}

bool RowReorderer::validateDropForProposedRow(const QMimeData& pasteboard, int row, DropOperation operation) const
{
    return pasteboard.hasFormat(pboardType_) && row != -1 && operation != DropOperation::On;
}

bool RowReorderer::acceptDropAboveRow(const QMimeData& pasteboard, int row, Reorderable& data)
{
    if (row == -1 || !pasteboard.hasFormat(pboardType_) || lastDragRow_ == row) return false;
    data.moveObjectAtIndex(lastDragRow_, row);
    // Removing the row from in front of the gap shifts the gap up: row 2 dropped above 5 lands at
    // 4.
    lastDropRow_ = lastDragRow_ < row ? row - 1 : row;
    return true;
}

// After that move 2 becomes 4, 3 and 4 become 2 and 3, and other rows stay.
int RowReorderer::newRowIndexOfPreDropRowIndex(int index) const
{
    const int d = lastDragRow_;
    const int p = lastDropRow_;
    if (index < 0) return index;
    if (index == d) return p;
    if (index > d && index <= p) return index - 1;
    if (index >= p && index < d) return index + 1;
    return index;
}

}  // namespace qv::app
