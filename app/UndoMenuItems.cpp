/*
 * Adds Undo and Redo to a menu and keeps their texts and enabled states in step with an undo
 * manager. Triggering either one calls the manager, whose change signal leads back to update().
 */
#include "UndoMenuItems.h"

#include "foundation/UndoManager.h"

#include <QAction>
#include <QMenu>

namespace qv::app {

// The menu is the parent, so this object is destroyed with it; the undo manager is only
// referenced.
UndoMenuItems::UndoMenuItems(QMenu* menu, UndoManager& undoManager)
    : QObject(menu), undoManager_(undoManager), undo_(menu->addAction(QStringLiteral("Undo"))),
      redo_(menu->addAction(QStringLiteral("Redo")))
{
    undo_->setShortcut(QKeySequence::Undo);
    redo_->setShortcut(QKeySequence::Redo);
    connect(undo_, &QAction::triggered, this, [this] { undoManager_.undo(); });
    connect(redo_, &QAction::triggered, this, [this] { undoManager_.redo(); });
    connect(menu, &QMenu::aboutToShow, this, &UndoMenuItems::update);
    // Refreshing on each change matters while the menu is closed too, because a disabled action
    // ignores its shortcut.
    connect(&undoManager_, &UndoManager::changed, this, &UndoMenuItems::update);
    update();
}

void UndoMenuItems::update()
{
    const QString undoName = undoManager_.undoActionName();
    const QString redoName = undoManager_.redoActionName();
    // An action named Move gives "Undo Move"; without a name the bare word stays.
    undo_->setText(undoName.isEmpty() ? QStringLiteral("Undo") : QStringLiteral("Undo ") + undoName);
    redo_->setText(redoName.isEmpty() ? QStringLiteral("Redo") : QStringLiteral("Redo ") + redoName);
    undo_->setEnabled(undoManager_.canUndo());
    redo_->setEnabled(undoManager_.canRedo());
}

}  // namespace qv::app
