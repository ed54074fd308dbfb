#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <utility>

namespace qv::app {

// The row grid the row-resizable table and outline views share: each row's height (intercell
// spacing excluded) and its top, in the view's content coordinates (y down from the first row).
// After a recalculation rowOrigins[0] = 0 and rowOrigins[i + 1] = rowOrigins[i] + rowHeights[i] + h,
// h being the intercell spacing's height. Broken invariants raise the internal-inconsistency
// exception.
class RowResizableViewImplementation {
public:
    const QList<float>& rowHeights() const { return rowHeights_; }
    const QList<float>& rowOrigins() const { return rowOrigins_; }
    int numberOfRows() const { return int(rowHeights_.size()); }

    bool gridCalculated() const { return gridCalculated_; }
    void markGridOutOfDate() { gridCalculated_ = false; }

    // Rebuilds both lists from each row's height, measured by the callback.
    void recalculateGrid(int numberOfRows, float spacingHeight, const std::function<float(int row)>& maxHeightInRow);

    // Stores one row's height and moves every later row by the difference, which it answers.
    float setHeightOfRow(int row, float height);

    // The geometry questions, for a view of the given width and intercell spacing.
    QRectF rectOfRow(int row, float viewWidth, float spacingHeight) const;
    int rowAtPoint(float y, float spacingHeight) const;
    // The first row and the number of rows that a band from top, height high, touches.
    std::pair<int, int> rowsInRect(float top, float height, float spacingHeight) const;
    // A cell's frame inside its column's rectangle: inset by half the spacing, as tall as its row.
    QRectF frameOfCell(const QRectF& columnRect, int row, const QSizeF& spacing) const;

    // While a cell is edited its row is as tall as the larger of the edited text and the row's
    // stored contents: the height the row should take, or 0 when it stays as it is.
    static float heightWhileEditing(float storedHeight, float textHeight, float storedContentsHeight);

    // A cell can only be measured in one of the view's columns.
    static void checkColumnIndex(int column, int numberOfColumns);

private:
    QList<float> rowHeights_;
    QList<float> rowOrigins_;
    bool gridCalculated_ = false;
};

}  // namespace qv::app
