#include "SignalsTableView.h"

#include "AlertPresenter.h"
#include "ArrayController.h"

#include <QKeyEvent>

namespace qv::app {

SignalsTableView::SignalsTableView(QWidget* parent) : ControllerTableView(parent)
{
    // The space between cells: 3 points across, 5 points down.
    setStyleSheet(QStringLiteral("QTableView::item { padding: 2px 1px; }"));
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
