#pragma once

#include "RowResizableView.h"

#include <QTableView>

namespace qv::app {

// A table whose rows are each as tall as their tallest wrapped cell.
class RowResizableTableView : public RowResizableView<QTableView> {
    Q_OBJECT

public:
    explicit RowResizableTableView(QWidget* parent = nullptr);

protected:
    int numberOfGridRows() const override;
    QModelIndex indexAtGridRow(int row, int column) const override;
    int gridRowOfIndex(const QModelIndex& index) const override;
    int contentWidth() const override;
    int indentOfCell(int, int) const override { return 0; }
    void applyRowHeights() override;
    void applyRowHeight(int row) override;
};

}  // namespace qv::app
