#pragma once

#include <QTableView>

namespace qv::app {

class ArrayControllerBase;

// A table view whose selection is an array controller's: a click selects in the controller, a
// change of the controller's selection shows in the table. Drags never remove rows from the
// table they start in: a drop that moves rows does the whole move itself.
class ControllerTableView : public QTableView {
    Q_OBJECT
public:
    explicit ControllerTableView(QWidget* parent = nullptr);

    void setArrayController(ArrayControllerBase* controller);
    ArrayControllerBase* arrayController() const { return controller_; }
    // Drags begin with a vertical movement of the mouse.
    void setDraggingEnabled(bool enabled);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    // The platform's Delete character (the key Linux keyboards call Backspace, or Delete).
    static bool isDeleteKey(int key) { return key == Qt::Key_Backspace || key == Qt::Key_Delete; }
    static bool isReturnKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

private:
    void showControllerSelection();
    void takeViewSelection();

    ArrayControllerBase* controller_ = nullptr;
    bool syncing_ = false;
};

}  // namespace qv::app
