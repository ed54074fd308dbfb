/*
 * Sends delete and return keys to their callbacks when the table has rows; a key whose callback is
 * unset falls through to the base class.
 */
#include "StrategiesTableView.h"

#include <QKeyEvent>

namespace qv::app {

void StrategiesTableView::keyPressEvent(QKeyEvent* event)
{
    const bool hasRows = model() && model()->rowCount() > 0;
    if (hasRows && isDeleteKey(event->key()) && removeStrategies) {
        removeStrategies();
        return;
    }
    if (hasRows && isReturnKey(event->key()) && editStrategy) {
        editStrategy();
        return;
    }
    ControllerTableView::keyPressEvent(event);
}

}  // namespace qv::app
