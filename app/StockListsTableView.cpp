/*
 * Sends the delete key to removeStockList if rows and a callback exist; otherwise the base class
 * handles it.
 */
#include "StockListsTableView.h"

#include <QKeyEvent>

namespace qv::app {

void StockListsTableView::keyPressEvent(QKeyEvent* event)
{
    if (model() && model()->rowCount() > 0 && isDeleteKey(event->key()) && removeStockList) {
        removeStockList();
        return;
    }
    ControllerTableView::keyPressEvent(event);
}

}  // namespace qv::app
