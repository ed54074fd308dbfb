#pragma once

#include <QObject>

class QAction;
class QMenu;

namespace qv {
class UndoManager;
}

namespace qv::app {

// The Undo and Redo items of an Edit menu, named after the steps they undo and redo
// ("Undo Insert Strategies"), enabled while there is something to undo or redo.
class UndoMenuItems : public QObject {
    Q_OBJECT
public:
    UndoMenuItems(QMenu* menu, UndoManager& undoManager);

    QAction* undoItem() const { return undo_; }
    QAction* redoItem() const { return redo_; }
    void update();

private:
    UndoManager& undoManager_;
    QAction* undo_;
    QAction* redo_;
};

}  // namespace qv::app
