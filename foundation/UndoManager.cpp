/*
 * Records undo steps in groups and replays the newest group backwards. registerUndo and
 * setActionName write to the group recordingGroup() picks: the inverse being built during a
 * replay, otherwise the open group, which closeOpenGroup moves to the undo stack. Undo and redo
 * are one replay with the stacks swapped, so a step must register its own inverse while it runs.
 */
#include "UndoManager.h"

#include "Exception.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace qv {

UndoManager::UndoManager(QObject* parent) : QObject(parent) {}

UndoManager::Group& UndoManager::recordingGroup()
{
    if (building_) return *building_;
    if (!groupOpen_) {
        groupOpen_ = true;
        open_ = Group{};
    }
    // Outside explicit grouping, a queued call closes the group once control returns to the event
    // loop, so steps registered in between undo together. The flag keeps one such call pending at
    // a time.
    if (explicitDepth_ == 0 && !closeScheduled_ && QCoreApplication::instance()) {
        closeScheduled_ = true;
        QMetaObject::invokeMethod(this, [this] {
            closeScheduled_ = false;
            // Checked again because an explicit group may have begun since and must not be cut in
            // two.
            if (explicitDepth_ == 0) closeOpenGroup();
        }, Qt::QueuedConnection);
    }
    return open_;
}

void UndoManager::registerUndo(Step step)
{
    const bool fresh = !building_;
    recordingGroup().steps.push_back(std::move(step));
    // A new edit makes the redo steps stale; steps registered during a replay must leave the
    // remaining ones alone.
    if (fresh) redoStack_.clear();
}

void UndoManager::setActionName(const QString& name)
{
    recordingGroup().name = name;
}

void UndoManager::beginUndoGrouping()
{
    // Steps recorded earlier get their own group; nested calls only count.
    if (explicitDepth_++ == 0 && !building_) closeOpenGroup();
}

void UndoManager::endUndoGrouping()
{
    QV_ASSERT(explicitDepth_ > 0, QStringLiteral("endUndoGrouping without beginUndoGrouping"));
    if (--explicitDepth_ == 0 && !building_) closeOpenGroup();
}

void UndoManager::closeOpenGroup()
{
    if (!groupOpen_) return;
    groupOpen_ = false;
    // A group that got a name but no steps is dropped.
    if (!open_.steps.empty()) {
        undoStack_.push_back(std::move(open_));
        Q_EMIT changed();
    }
    open_ = Group{};
}

bool UndoManager::canUndo() const
{
    return !undoStack_.empty() || (groupOpen_ && !open_.steps.empty());
}

QString UndoManager::undoActionName() const
{
    if (groupOpen_ && !open_.steps.empty()) return open_.name;
    return undoStack_.empty() ? QString() : undoStack_.back().name;
}

QString UndoManager::redoActionName() const
{
    return redoStack_.empty() ? QString() : redoStack_.back().name;
}

void UndoManager::undo()
{
    replay(undoStack_, redoStack_, undoing_);
}

void UndoManager::redo()
{
    replay(redoStack_, undoStack_, redoing_);
}

// Runs the newest group of one stack in reverse order; what the steps register meanwhile becomes
// the newest group of the other stack, under the same name.
void UndoManager::replay(std::vector<Group>& from, std::vector<Group>& to, bool& flag)
{
    QV_ASSERT(!undoing_ && !redoing_, QStringLiteral("undo or redo while undoing or redoing"));
    // Makes steps registered just now the newest group, so undo takes them back first.
    closeOpenGroup();
    if (from.empty()) return;
    Group group = std::move(from.back());
    from.pop_back();
    Group inverse{group.name, {}};
    flag = true;
    building_ = &inverse;
    // Runs even if a step throws, so building_ never outlives the local group it points to.
    struct Reset {
        bool& flag;
        Group*& building;
        ~Reset() { flag = false; building = nullptr; }
    } reset{flag, building_};
    // Steps A, B run as B, A; their inverses are recorded in that order, so the opposite replay
    // starts with A's.
    for (auto it = group.steps.rbegin(); it != group.steps.rend(); ++it) (*it)();
    if (!inverse.steps.empty()) to.push_back(std::move(inverse));
    Q_EMIT changed();
}

void UndoManager::removeAllActions()
{
    undoStack_.clear();
    redoStack_.clear();
    open_ = Group{};
    groupOpen_ = false;
}

}  // namespace qv
