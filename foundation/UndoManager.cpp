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
    if (explicitDepth_ == 0 && !closeScheduled_ && QCoreApplication::instance()) {
        closeScheduled_ = true;
        QMetaObject::invokeMethod(this, [this] {
            closeScheduled_ = false;
            if (explicitDepth_ == 0) closeOpenGroup();
        }, Qt::QueuedConnection);
    }
    return open_;
}

void UndoManager::registerUndo(Step step)
{
    const bool fresh = !building_;
    recordingGroup().steps.push_back(std::move(step));
    if (fresh) redoStack_.clear();
}

void UndoManager::setActionName(const QString& name)
{
    recordingGroup().name = name;
}

void UndoManager::beginUndoGrouping()
{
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
    QV_ASSERT(!undoing_ && !redoing_, QStringLiteral("undo while undoing or redoing"));
    closeOpenGroup();
    if (undoStack_.empty()) return;
    Group group = std::move(undoStack_.back());
    undoStack_.pop_back();
    Group redoGroup{group.name, {}};
    undoing_ = true;
    building_ = &redoGroup;
    try {
        for (auto it = group.steps.rbegin(); it != group.steps.rend(); ++it) (*it)();
    } catch (...) {
        undoing_ = false;
        building_ = nullptr;
        throw;
    }
    undoing_ = false;
    building_ = nullptr;
    if (!redoGroup.steps.empty()) redoStack_.push_back(std::move(redoGroup));
    Q_EMIT changed();
}

void UndoManager::redo()
{
    QV_ASSERT(!undoing_ && !redoing_, QStringLiteral("redo while undoing or redoing"));
    closeOpenGroup();
    if (redoStack_.empty()) return;
    Group group = std::move(redoStack_.back());
    redoStack_.pop_back();
    Group undoGroup{group.name, {}};
    redoing_ = true;
    building_ = &undoGroup;
    try {
        for (auto it = group.steps.rbegin(); it != group.steps.rend(); ++it) (*it)();
    } catch (...) {
        redoing_ = false;
        building_ = nullptr;
        throw;
    }
    redoing_ = false;
    building_ = nullptr;
    if (!undoGroup.steps.empty()) undoStack_.push_back(std::move(undoGroup));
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
