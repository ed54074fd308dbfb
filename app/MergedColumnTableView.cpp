/*
 * Lets a table show cells that stretch over several columns and lets the user reorder columns by
 * dragging their headers. The model may also implement MergedColumnTableDataSource; reloadData
 * asks it for spans and applies them to the table, again after each model change connected in
 * setModel. A dragged header is turned into a move of the model's columns by columnDidMove, with
 * restoringHeader_ keeping the header moves made there from starting another round.
 */
#include "MergedColumnTableView.h"

#include <QHeaderView>
#include <QSignalBlocker>

namespace qv::app {

MergedColumnTableView::MergedColumnTableView(QWidget* parent) : QTableView(parent)
{
    horizontalHeader()->setSectionsMovable(true);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &MergedColumnTableView::columnDidMove);
}

void MergedColumnTableView::setModel(QAbstractItemModel* model)
{
    // Drops the connections to the previous model, so that its later changes no longer reload this
    // view.
    for (const auto& connection : modelConnections_) disconnect(connection);
    modelConnections_.clear();
    QTableView::setModel(model);
    if (model) {
        const auto reload = [this] { reloadData(); };
        modelConnections_ = {
            connect(model, &QAbstractItemModel::modelReset, this, reload),
            connect(model, &QAbstractItemModel::layoutChanged, this, reload),
            connect(model, &QAbstractItemModel::rowsInserted, this, reload),
            connect(model, &QAbstractItemModel::rowsRemoved, this, reload),
            connect(model, &QAbstractItemModel::columnsInserted, this, reload),
            connect(model, &QAbstractItemModel::columnsRemoved, this, reload),
            connect(model, &QAbstractItemModel::columnsMoved, this, reload),
            connect(model, &QAbstractItemModel::dataChanged, this, reload),
        };
    }
    reloadData();
}

// Null without a model or when the model does not implement the interface; every cell then has a
// span of 1.
const MergedColumnTableDataSource* MergedColumnTableView::dataSource() const
{
    return dynamic_cast<const MergedColumnTableDataSource*>(model());
}

int MergedColumnTableView::spanForTableColumn(int column, int row) const
{
    const MergedColumnTableDataSource* source = dataSource();
    return source ? source->tableViewSpanForTableColumn(*this, column, row) : 1;
}

QRect MergedColumnTableView::frameOfCellAtColumn(int column, int row) const
{
    const int span = spanForTableColumn(column, row);
    if (span == 0 || !model()) return {};
    const int columns = model()->columnCount(rootIndex());
    // The span is cut at the last column: in a table of 5, column 3 with span 4 ends at min(5, 7)
    // - 1 = 4.
    const int last = std::min(columns, column + std::max(1, span)) - 1;
    int width = 0;
    for (int c = column; c <= last; ++c) width += columnWidth(c);
    // Adding the scroll offsets gives a position within the whole table, which stays the same as
    // the view scrolls.
    return QRect(columnViewportPosition(column) + horizontalOffset(), rowViewportPosition(row) + verticalOffset(), width,
                 rowHeight(row));
}

void MergedColumnTableView::reloadData()
{
    clearSpans();
    const MergedColumnTableDataSource* source = dataSource();
    if (source) {
        const int rows = model()->rowCount(rootIndex());
        const int columns = model()->columnCount(rootIndex());
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns;) {
                // Covered columns are jumped over without asking about them: a span of 3 at column
                // 0 makes column 3 the next one asked.
                const int span = source->tableViewSpanForTableColumn(*this, column, row);
                if (span >= 2) {
                    const int covered = std::min(span, columns - column);
                    if (covered >= 2) setSpan(row, column, 1, covered);
                    column += covered;
                } else {
                    ++column;
                }
            }
        }
    }
    viewport()->update();
}

void MergedColumnTableView::columnDidMove(int, int oldVisualIndex, int newVisualIndex)
{
    if (restoringHeader_ || !model()) return;
    QHeaderView* header = horizontalHeader();
    // The widths in the order the user made.
    QList<int> widths;
    for (int visual = 0; visual < header->count(); ++visual) widths.append(header->sectionSize(header->logicalIndex(visual)));
    restoringHeader_ = true;
    {
        const QSignalBlocker quiet(header);
        // The header is put back first, without signals, so that the reordering can be done by the
        // model instead.
        header->moveSection(newVisualIndex, oldVisualIndex);
    }
    // moveColumn takes the column to insert before, counted while the moved one is still in place:
    // dragging 1 to 3 passes 4, dragging 3 to 1 passes 1.
    const bool moved = model()->moveColumn(rootIndex(), oldVisualIndex, rootIndex(),
                                           newVisualIndex > oldVisualIndex ? newVisualIndex + 1 : newVisualIndex);
    if (moved) {
        // The header shows the columns in the model's order again; each keeps its width.
        for (int visual = 0; visual < header->count(); ++visual) {
            if (header->visualIndex(visual) != visual) header->moveSection(header->visualIndex(visual), visual);
            header->resizeSection(visual, widths.value(visual, header->sectionSize(visual)));
        }
    } else {
        const QSignalBlocker quiet(header);
        // The model refused the move, so only the header takes on the user's order.
        header->moveSection(oldVisualIndex, newVisualIndex);
    }
    restoringHeader_ = false;
    reloadData();
}

}  // namespace qv::app
