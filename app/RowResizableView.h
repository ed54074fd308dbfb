#pragma once

#include "RowResizableItemDelegate.h"
#include "RowResizableViewImplementation.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QList>
#include <QMetaObject>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <optional>

namespace qv::app {

// What the row-resizable table and outline views share: rows as tall as their tallest cell once
// its text is wrapped to the column width, measured lazily (when the grid is out of date and the
// view lays out or is asked about a row) and grown while the user types into a cell. Geometry
// answers are in the view's content coordinates: y down from the top of the first row, x from
// the left of the first column. Rows are the view's visible rows, in order.
template <class Base>
class RowResizableView : public Base {
public:
    explicit RowResizableView(QWidget* parent) : Base(parent), itemDelegate_(new RowResizableItemDelegate(this))
    {
        this->setWordWrap(true);
        this->setItemDelegate(itemDelegate_);
        itemDelegate_->setCustomizer([this](QStyleOptionViewItem& cell, const QModelIndex& index) {
            willDisplayCell(cell, index);
        });
        QObject::connect(itemDelegate_, &RowResizableItemDelegate::editingBegan, this,
                         [this](const QModelIndex& index) { editedRow_ = gridRowOfIndex(index); });
        QObject::connect(itemDelegate_, &RowResizableItemDelegate::editedTextChanged, this,
                         [this](const QModelIndex& index, const QString& text) { textDidChange(index, text); });
    }

    // The cell delegate customises every cell before it is drawn or measured; a change of
    // delegate re-measures the rows when the old or the new one customises.
    void setDelegate(RowResizableCellDelegate* delegate)
    {
        const bool remeasure = delegate_ || delegate;
        delegate_ = delegate;
        respondsToWillDisplayCell_ = delegate != nullptr;
        if (remeasure) {
            grid_.markGridOutOfDate();
            tile();
        }
    }
    RowResizableCellDelegate* delegate() const { return delegate_; }

    // Space between rows (height) and inside each column's edges (width).
    QSize intercellSpacing() const { return spacing_; }
    void setIntercellSpacing(const QSize& spacing)
    {
        spacing_ = spacing;
        grid_.markGridOutOfDate();
        tile();
    }

    // Re-measures every row at the next layout.
    void reloadData()
    {
        grid_.markGridOutOfDate();
        this->viewport()->update();
        this->scheduleDelayedItemsLayout();
    }

    const RowResizableViewImplementation& grid() const { return grid_; }

    QRect rectOfRow(int row)
    {
        if (row < 0) return {};
        ensureGrid();
        return grid_.rectOfRow(row, float(contentWidth()), float(spacing_.height())).toRect();
    }
    int rowAtPoint(const QPoint& point)
    {
        ensureGrid();
        return grid_.rowAtPoint(float(point.y()), float(spacing_.height()));
    }
    // The first row and the number of rows the rectangle touches.
    std::pair<int, int> rowsInRect(const QRect& rect)
    {
        ensureGrid();
        return grid_.rowsInRect(float(rect.y()), float(rect.height()), float(spacing_.height()));
    }
    QRect frameOfCellAtColumn(int column, int row)
    {
        const int x = this->columnViewportPosition(column) + this->horizontalOffset();
        const auto& origins = grid_.rowOrigins();
        const float height = origins.isEmpty() ? 0.0f : origins.last() + grid_.rowHeights().last() + spacing_.height();
        const QRectF columnRect(x, 0, this->columnWidth(column), height);
        QRectF frame = grid_.frameOfCell(columnRect, row, QSizeF(spacing_));
        const int indent = indentOfCell(row, column);
        frame.setLeft(frame.left() + indent);
        return frame.toRect();
    }

    // The height the cell needs for its stored value, or for the given text.
    float findHeightForColumn(int column, int row, const std::optional<QString>& value)
    {
        RowResizableViewImplementation::checkColumnIndex(column, numberOfColumns());
        QStyleOptionViewItem option;
        this->initViewItemOption(&option);
        return float(itemDelegate_->heightOfCell(option, indexAtGridRow(row, column), value,
                                                 frameOfCellAtColumn(column, row)));
    }
    // The largest cell height of the row; 0 without columns.
    float maxHeightInRow(int row)
    {
        float height = 0.0f;
        for (int column = 0; column < numberOfColumns(); ++column)
            height = std::max(height, findHeightForColumn(column, row, std::nullopt));
        return height;
    }
    void setHeightOfRow(int row, float height)
    {
        if (grid_.setHeightOfRow(row, height) == 0.0f) return;
        applyRowHeight(row);
        this->updateEditorGeometries();
        this->viewport()->update();
    }
    void recalculateGrid()
    {
        prepareGridRows();
        grid_.recalculateGrid(numberOfGridRows(), float(spacing_.height()), [this](int row) { return maxHeightInRow(row); });
        applyRowHeights();
    }

    // The value a cell shows.
    QVariant getValueForTableColumn(int column, int row) const { return indexAtGridRow(row, column).data(Qt::DisplayRole); }

    void setModel(QAbstractItemModel* model) override
    {
        for (const auto& connection : modelConnections_) QObject::disconnect(connection);
        modelConnections_.clear();
        Base::setModel(model);
        grid_.markGridOutOfDate();
        if (!model) return;
        const auto outOfDate = [this] { reloadData(); };
        modelConnections_ = {
            QObject::connect(model, &QAbstractItemModel::modelReset, this, outOfDate),
            QObject::connect(model, &QAbstractItemModel::layoutChanged, this, outOfDate),
            QObject::connect(model, &QAbstractItemModel::rowsInserted, this, outOfDate),
            QObject::connect(model, &QAbstractItemModel::rowsRemoved, this, outOfDate),
            QObject::connect(model, &QAbstractItemModel::columnsInserted, this, outOfDate),
            QObject::connect(model, &QAbstractItemModel::columnsRemoved, this, outOfDate),
            // A value the view itself stores sets its row's height when editing ends.
            QObject::connect(model, &QAbstractItemModel::dataChanged, this, [this] {
                if (!committing_) reloadData();
            }),
        };
    }

protected:
    virtual int numberOfGridRows() const = 0;
    virtual QModelIndex indexAtGridRow(int row, int column) const = 0;
    virtual int gridRowOfIndex(const QModelIndex& index) const = 0;
    virtual int contentWidth() const = 0;
    // How far a cell's content is moved right (the outline's indentation).
    virtual int indentOfCell(int row, int column) const = 0;
    virtual void prepareGridRows() {}
    // Hands the grid's heights to the view's own layout.
    virtual void applyRowHeights() = 0;
    virtual void applyRowHeight(int row) = 0;

    RowResizableItemDelegate* itemDelegate() const { return itemDelegate_; }

    int numberOfColumns() const
    {
        return this->model() ? this->model()->columnCount(this->rootIndex()) : 0;
    }

    void willDisplayCell(QStyleOptionViewItem& cell, const QModelIndex& index)
    {
        if (respondsToWillDisplayCell_) delegate_->willDisplayCell(cell, index);
    }

    // Re-measures an out-of-date grid, then lays the view out.
    void tile()
    {
        ensureGrid();
        this->viewport()->update();
    }
    void columnDidResize()
    {
        grid_.markGridOutOfDate();
        tile();
    }

    void updateGeometries() override
    {
        if (!inTile_) ensureGrid();
        Base::updateGeometries();
    }
    void commitData(QWidget* editor) override
    {
        committing_ = true;
        Base::commitData(editor);
        committing_ = false;
    }
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        Base::closeEditor(editor, hint);
        const int row = editedRow_;
        editedRow_ = -1;
        if (!grid_.gridCalculated() || row < 0 || row >= grid_.numberOfRows()) return;
        const float height = maxHeightInRow(row);
        if (height > 0.0f) setHeightOfRow(row, height);
    }

private:
    void ensureGrid()
    {
        if (grid_.gridCalculated() || inTile_) return;
        inTile_ = true;
        recalculateGrid();
        inTile_ = false;
    }

    void textDidChange(const QModelIndex& index, const QString& text)
    {
        ensureGrid();
        const int row = gridRowOfIndex(index);
        if (row < 0 || row >= grid_.numberOfRows()) return;
        const float stored = grid_.rowHeights()[row];
        const float textHeight = findHeightForColumn(index.column(), row, text);
        if (textHeight == stored) return;
        // Measured from the stored values: the edited cell still holds its value from before.
        const float height = RowResizableViewImplementation::heightWhileEditing(stored, textHeight, maxHeightInRow(row));
        if (height > 0.0f) setHeightOfRow(row, height);
    }

    RowResizableViewImplementation grid_;
    RowResizableItemDelegate* itemDelegate_;
    RowResizableCellDelegate* delegate_ = nullptr;
    bool respondsToWillDisplayCell_ = false;
    QSize spacing_{0, 0};
    QList<QMetaObject::Connection> modelConnections_;
    int editedRow_ = -1;
    bool committing_ = false;
    bool inTile_ = false;
};

}  // namespace qv::app
