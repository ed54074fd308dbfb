#pragma once

#include "RowResizableView.h"

#include <QHash>
#include <QPersistentModelIndex>
#include <QTreeView>

namespace qv::app {

// An outline whose rows are each as tall as their tallest wrapped cell; the outline column's
// cells are measured in the width left beside their indentation. Expanding or collapsing an item
// re-measures the rows.
class RowResizableOutlineView : public RowResizableView<QTreeView> {
    Q_OBJECT

public:
    explicit RowResizableOutlineView(QWidget* parent = nullptr);

protected:
    int numberOfGridRows() const override { return int(rows_.size()); }
    QModelIndex indexAtGridRow(int row, int column) const override;
    int gridRowOfIndex(const QModelIndex& index) const override;
    int contentWidth() const override;
    int indentOfCell(int row, int column) const override;
    void prepareGridRows() override;
    void applyRowHeights() override;
    void applyRowHeight(int row) override;

private:
    // The visible items in their order, and each one's row.
    QList<QPersistentModelIndex> rows_;
    QHash<QPersistentModelIndex, int> rowOfItem_;
};

}  // namespace qv::app
