#pragma once

#include "foundation/UndoManager.h"

namespace qv::app {

// Runs one user action as one undo step: whatever it registers is undone together.
template <class F> void asOneUndoStep(UndoManager& undoManager, F&& action)
{
    struct Group {
        UndoManager& undo;
        explicit Group(UndoManager& u) : undo(u) { undo.beginUndoGrouping(); }
        ~Group() { undo.endUndoGrouping(); }
    } group(undoManager);
    action();
}

}  // namespace qv::app
