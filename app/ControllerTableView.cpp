/*
 * Keeps the table's row selection and an array controller's selection equal in both directions,
 * and runs row drags. A change on either side arrives by signal in showControllerSelection or
 * takeViewSelection; a shared flag makes the echo of a copy in progress return at once instead of
 * looping. The model has to be set before the controller, because the connections go to the model
 * and selection model in place at that moment.
 */
#include "ControllerTableView.h"

#include "ArrayController.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QHeaderView>
#include <QMimeData>

namespace qv::app {

ControllerTableView::ControllerTableView(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAlternatingRowColors(true);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::SelectedClicked);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    setWordWrap(false);
}

void ControllerTableView::setArrayController(ArrayControllerBase* controller)
{
    controller_ = controller;
    connect(controller_, &ArrayControllerBase::selectionChanged, this, &ControllerTableView::showControllerSelection);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &ControllerTableView::takeViewSelection);
    // A model reset empties the selection model without a selectionChanged signal, so the
    // controller's selection has to be put back here.
    connect(model(), &QAbstractItemModel::modelReset, this, &ControllerTableView::showControllerSelection);
    connect(model(), &QAbstractItemModel::rowsInserted, this, &ControllerTableView::showControllerSelection);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &ControllerTableView::showControllerSelection);
    showControllerSelection();
}

void ControllerTableView::setDraggingEnabled(bool enabled)
{
    setDragEnabled(enabled);
    setAcceptDrops(enabled);
    setDropIndicatorShown(enabled);
    setDragDropMode(enabled ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
    // With overwriting off, the drop indicator shows gaps between rows instead of marking a cell
    // for replacement.
    setDragDropOverwriteMode(false);
    setDefaultDropAction(Qt::CopyAction);
}

void ControllerTableView::showControllerSelection()
{
    if (!controller_ || syncing_) return;
    syncing_ = true;
    // The rows are gathered first and selected in one call, so the old selection gives way in a
    // single step. Controller rows beyond the model's row count are skipped, as they have no index
    // yet.
    QItemSelection selection;
    const int columns = model()->columnCount();
    for (int row : controller_->selectionIndexes())
        if (row < model()->rowCount()) selection.select(model()->index(row, 0), model()->index(row, columns - 1));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!controller_->selectionIndexes().empty()) {
        const int first = *controller_->selectionIndexes().begin();
        if (first < model()->rowCount()) {
            // NoUpdate moves the current cell, where keyboard movement starts, without touching
            // the selection just made.
            selectionModel()->setCurrentIndex(model()->index(first, 0), QItemSelectionModel::NoUpdate);
            scrollTo(model()->index(first, 0));
        }
    }
    syncing_ = false;
}

void ControllerTableView::takeViewSelection()
{
    if (!controller_ || syncing_) return;
    syncing_ = true;
    IndexSet rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) rows.insert(index.row());
    controller_->setSelectionIndexes(rows);
    syncing_ = false;
}

void ControllerTableView::startDrag(Qt::DropActions supportedActions)
{
    const QModelIndexList indexes = selectionModel()->selectedRows();
    if (indexes.isEmpty()) return;
    QMimeData* data = model()->mimeData(indexes);
    if (!data) return;
    // QDrag takes ownership of the mime data.
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // Whatever the drop reports, the rows stay: a move has been done by the drop itself.
    drag->exec(supportedActions, Qt::CopyAction);
}

void ControllerTableView::dragMoveEvent(QDragMoveEvent* event)
{
    // The base class decides on acceptance first; only an accepted drag gets an action. source()
    // is null for a drag from another application, which therefore copies.
    QTableView::dragMoveEvent(event);
    // Drops fall between rows: a drop on a row is taken as a drop above it.
    if (event->isAccepted()) event->setDropAction(event->source() ? Qt::MoveAction : Qt::CopyAction);
}

}  // namespace qv::app
