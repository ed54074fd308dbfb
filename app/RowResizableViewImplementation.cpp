/*
 * Keeps the row grid as two parallel lists, heights and tops, and answers geometry questions from
 * them. A recalculation measures each row through a callback and stacks the rows from 0; after
 * that a single row can be resized, which shifts the rows below it. The lookups read the lists
 * without checking gridCalculated_, so bringing the grid up to date is left to the caller.
 */
#include "RowResizableViewImplementation.h"

#include "foundation/Exception.h"

#include <cmath>

namespace qv::app {

void RowResizableViewImplementation::recalculateGrid(int numberOfRows, float spacingHeight,
                                                     const std::function<float(int row)>& maxHeightInRow)
{
    // Set before measuring, so a callback that asks about the grid does not find it out of date
    // and start over.
    gridCalculated_ = true;
    float y = 0.0f;
    for (int i = 0; i < numberOfRows; ++i) {
        const float height = maxHeightInRow(i);
        if (i < rowHeights_.size()) {
            rowHeights_[i] = height;
            rowOrigins_[i] = y;
        } else {
            rowHeights_.append(height);
            rowOrigins_.append(y);
        }
        // With heights 20 and 30 and a spacing of 2, the tops are 0 and 22 and a third row would
        // start at 54.
        y += height + spacingHeight;
    }
    if (rowHeights_.size() > numberOfRows) rowHeights_.resize(numberOfRows);
    if (rowOrigins_.size() > numberOfRows) rowOrigins_.resize(numberOfRows);
    QV_ASSERT(rowHeights_.size() == numberOfRows && rowOrigins_.size() == numberOfRows,
              QStringLiteral("Inconsistent row numbers!"));
}

float RowResizableViewImplementation::setHeightOfRow(int row, float height)
{
    QV_ASSERT(row >= 0 && row < rowHeights_.size(), QStringLiteral("Invalid row index"));
    QV_ASSERT(height > 0.0f, QStringLiteral("Invalid height"));
    const float difference = height - rowHeights_[row];
    // A zero answer tells the caller that nothing moved and no new layout is needed.
    if (difference == 0.0f) return 0.0f;
    rowHeights_[row] = height;
    for (qsizetype i = row + 1; i < rowOrigins_.size(); ++i) rowOrigins_[i] += difference;
    return difference;
}

QRectF RowResizableViewImplementation::rectOfRow(int row, float viewWidth, float spacingHeight) const
{
    if (row < 0) return {};
    if (row < rowHeights_.size()) return QRectF(0, rowOrigins_[row], viewWidth, rowHeights_[row] + spacingHeight);
    if (rowHeights_.isEmpty()) return {};
    // Past the end: a row of the last row's height right after it, without spacing.
    return QRectF(0, rowOrigins_.last() + rowHeights_.last(), viewWidth, rowHeights_.last());
}

int RowResizableViewImplementation::rowAtPoint(float y, float spacingHeight) const
{
    // The spacing below a row belongs to that row: with height 20 and spacing 2, y = 21 is row 0
    // and y = 22 is row 1. A y above the grid answers row 0, one past the end -1.
    for (qsizetype i = 0; i < rowHeights_.size(); ++i)
        if (rowOrigins_[i] + rowHeights_[i] + spacingHeight > y) return int(i);
    return -1;
}

std::pair<int, int> RowResizableViewImplementation::rowsInRect(float top, float height, float spacingHeight) const
{
    const qsizetype count = rowHeights_.size();
    if (count == 0) return {0, 0};
    const auto bottomOf = [&](qsizetype i) { return rowOrigins_[i] + rowHeights_[i] + spacingHeight; };
    qsizetype first = 0;
    while (first < count && !(bottomOf(first) > top)) ++first;
    if (first == count) return {0, 0};
    // With bottoms at 22, 44 and 66, a band from 10 to 40 gives {0, 2}; one ending exactly at 44
    // also stops at row 1.
    qsizetype last = first;
    while (last + 1 < count && bottomOf(last) < top + height) ++last;
    QV_ASSERT(last >= 0 && last < count, QStringLiteral("Error with indexes"));
    return {int(first), int(last - first + 1)};
}

QRectF RowResizableViewImplementation::frameOfCell(const QRectF& columnRect, int row, const QSizeF& spacing) const
{
    QRectF frame = columnRect;
    frame.setX(columnRect.x() + int(spacing.width()) / 2);
    // setX keeps the right edge and so changes the width, which is why the width is set
    // afterwards.
    frame.setWidth(columnRect.width() - spacing.width());
    if (row >= 0 && row < rowHeights_.size()) {
        frame.moveTop(rowOrigins_[row] + int(spacing.height()) / 2);
        frame.setHeight(rowHeights_[row]);
    }
    return frame;
}

float RowResizableViewImplementation::heightWhileEditing(float storedHeight, float textHeight,
                                                         float storedContentsHeight)
{
    if (textHeight == storedHeight) return 0.0f;
    // With stored contents of 20, text of 34 gives 34, and text of 15 in a row grown to 34 gives
    // 20.
    const float target = textHeight < storedContentsHeight ? storedContentsHeight : textHeight;
    return target == storedHeight ? 0.0f : target;
}

void RowResizableViewImplementation::checkColumnIndex(int column, int numberOfColumns)
{
    QV_ASSERT(column >= 0 && column < numberOfColumns, QStringLiteral("Invalid arguments"));
}

}  // namespace qv::app
