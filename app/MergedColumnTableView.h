#pragma once

#include <QList>
#include <QMetaObject>
#include <QTableView>

namespace qv::app {

// Answered by a merged-column table's model: how many columns the cell in a column and row
// covers. 1 for an ordinary cell; n >= 2 when it covers its column and the n - 1 columns to its
// right; 0 when a cell to its left covers it. Column 0 never answers 0 and no span reaches past
// the last column.
class MergedColumnTableDataSource {
public:
    virtual ~MergedColumnTableDataSource() = default;
    virtual int tableViewSpanForTableColumn(const QTableView& tableView, int column, int row) const = 0;
};

// A table in which one cell of a row can stretch across several columns, as its model decides
// cell by cell (when the model is a MergedColumnTableDataSource; otherwise an ordinary table).
// Spans follow the columns' positions: when the user moves a column, the move is made in the
// model (so a column's index stays its position) and the table reloads, so a merged cell starts
// in whatever column is leftmost. A merged cell is drawn whole, without inner grid lines, also
// when its first column is scrolled out of sight.
class MergedColumnTableView : public QTableView {
    Q_OBJECT

public:
    explicit MergedColumnTableView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

    // The data source's span of a cell; 1 without a data source.
    int spanForTableColumn(int column, int row) const;
    // The frame of a cell in content coordinates: nothing for a covered cell, the union of the
    // columns' frames for a merged one.
    QRect frameOfCellAtColumn(int column, int row) const;

    // Reads every span again.
    void reloadData();

private:
    void columnDidMove(int logicalIndex, int oldVisualIndex, int newVisualIndex);
    const MergedColumnTableDataSource* dataSource() const;

    QList<QMetaObject::Connection> modelConnections_;
    bool restoringHeader_ = false;
};

}  // namespace qv::app
