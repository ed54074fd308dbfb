#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

namespace qv {

// Records undoable steps in groups; undoing a group runs its steps in reverse order of
// registration. Steps registered while undoing form the redo group, steps registered while
// redoing form an undo group again, and a new step registered otherwise clears the redo stack.
// Registrations outside an explicit group gather in one group per turn of the event loop (or
// until the next undo), so the steps of one user action are undone together.
class UndoManager : public QObject {
    Q_OBJECT
public:
    using Step = std::function<void()>;

    explicit UndoManager(QObject* parent = nullptr);

    void registerUndo(Step step);
    // Names the group being recorded: the open group, or the redo/undo group built while undoing
    // or redoing.
    void setActionName(const QString& name);

    void beginUndoGrouping();
    void endUndoGrouping();

    bool canUndo() const;
    bool canRedo() const { return !redoStack_.empty(); }
    void undo();
    void redo();
    bool isUndoing() const { return undoing_; }
    bool isRedoing() const { return redoing_; }
    QString undoActionName() const;
    QString redoActionName() const;
    void removeAllActions();

Q_SIGNALS:
    // An undo group was closed, undone or redone.
    void changed();

private:
    struct Group {
        QString name;
        std::vector<Step> steps;
    };
    void closeOpenGroup();
    void replay(std::vector<Group>& from, std::vector<Group>& to, bool& flag);
    Group& recordingGroup();

    std::vector<Group> undoStack_;
    std::vector<Group> redoStack_;
    Group open_;
    bool groupOpen_ = false;
    int explicitDepth_ = 0;
    bool closeScheduled_ = false;
    bool undoing_ = false;
    bool redoing_ = false;
    Group* building_ = nullptr;  // the group that steps go to while undoing or redoing
};

}  // namespace qv
