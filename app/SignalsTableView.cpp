#include "SignalsTableView.h"

#include "AlertPresenter.h"
#include "ArrayController.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace qv::app {

SignalsTableView::SignalsTableView(QWidget* parent) : ControllerTableView(parent)
{
    // Room between the cells' texts: 5 points down (and the cells' own margins across).
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 5 + 2 * 3);
}

void SignalsTableView::keyPressEvent(QKeyEvent* event)
{
    if (isDeleteKey(event->key()) && event->modifiers() == Qt::NoModifier) {
        if (!arrayController() || !arrayController()->hasSelection()) AlertPresenter::shared().beep();
        else if (removeSelectedObjects) removeSelectedObjects();
        return;
    }
    ControllerTableView::keyPressEvent(event);
}

}  // namespace qv::app
