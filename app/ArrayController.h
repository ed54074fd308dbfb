#pragma once

#include "ReorderingHelpers.h"

#include <QList>
#include <QObject>
#include <functional>
#include <vector>

namespace qv::app {

// The part of an array controller that views and observers see: the selection and the changes
// of the content, announced before and after each step.
class ArrayControllerBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual int count() const = 0;
    const IndexSet& selectionIndexes() const { return selection_; }
    QList<int> selectionList() const { return QList<int>(selection_.begin(), selection_.end()); }
    int selectionIndex() const { return selection_.empty() ? -1 : *selection_.begin(); }
    bool hasSelection() const { return !selection_.empty(); }
    // Indexes outside the content are dropped.
    void setSelectionIndexes(const IndexSet& indexes);
    void setSelectionIndex(int index) { setSelectionIndexes(index < 0 ? IndexSet{} : IndexSet{index}); }
    // Takes the selection away and sets it again, so that everything shown from it is refreshed.
    void reloadSelection();

    // The owner of the content reports each insertion and removal it makes, before and after;
    // the selection follows the objects it holds.
    void contentWillInsert(int index) { Q_EMIT aboutToInsert(index); }
    void contentDidInsert(int index);
    void contentWillRemove(int index) { Q_EMIT aboutToRemove(index); }
    void contentDidRemove(int index);
    // The content was replaced as a whole; the selection is cleared.
    void contentDidReset();

Q_SIGNALS:
    void selectionChanged();
    void aboutToInsert(int index);
    void inserted(int index);
    void aboutToRemove(int index);
    void removed(int index);
    void reset();

private:
    IndexSet selection_;
};

// A controller over an ordered list that belongs to someone else: every change goes through the
// owner's indexed accessors (which record undo steps), and the controller keeps the selection.
// The arranged objects are the content in its own order.
template <class T> class ArrayController : public ArrayControllerBase {
public:
    struct Content {
        std::function<int()> count;
        std::function<T(int)> objectAt;
        std::function<void(T, int)> insert;
        std::function<void(int)> remove;
    };

    explicit ArrayController(QObject* parent = nullptr) : ArrayControllerBase(parent) {}

    void setContent(Content content)
    {
        content_ = std::move(content);
        contentDidReset();
    }
    void clearContent() { setContent({}); }
    bool hasContent() const { return bool(content_.count); }
    // Makes the objects that add() appends.
    void setObjectFactory(std::function<T()> factory) { factory_ = std::move(factory); }

    int count() const override { return content_.count ? content_.count() : 0; }
    T objectAt(int index) const { return content_.objectAt(index); }
    std::vector<T> arrangedObjects() const
    {
        std::vector<T> all;
        for (int i = 0; i < count(); ++i) all.push_back(objectAt(i));
        return all;
    }
    std::vector<T> objectsAtIndexes(const QList<int>& indexes) const
    {
        std::vector<T> objects;
        for (int i : indexes) objects.push_back(objectAt(i));
        return objects;
    }
    std::vector<T> selectedObjects() const { return objectsAtIndexes(selectionList()); }

    // A new object appended and selected.
    void add()
    {
        if (hasContent() && factory_) addObjects({factory_()});
    }
    // The objects appended in order and selected.
    void addObjects(const std::vector<T>& objects) { insertObjects(objects, count()); }
    // The objects inserted in order at the position and selected.
    void insertObjects(const std::vector<T>& objects, int position)
    {
        if (!hasContent()) return;
        IndexSet inserted;
        for (const T& object : objects) {
            content_.insert(object, position);
            inserted.insert(position++);
        }
        setSelectionIndexes(inserted);
    }
    // Removes the selected objects; the object that follows them (or the last one) is selected.
    void remove() { removeObjectsAtArrangedObjectIndexes(selectionIndexes()); }
    void removeObjectsAtArrangedObjectIndexes(const IndexSet indexes)
    {
        if (!hasContent() || indexes.empty()) return;
        const int first = *indexes.begin();
        for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) content_.remove(*it);
        setSelectionIndex(count() == 0 ? -1 : std::min(first, count() - 1));
    }
    // Moves the objects so that they stand together, in their old order, where the drop position
    // was; every step is a removal and an insertion through the owner. Answers where the first
    // moved object now stands.
    int moveArrangedObjectsFromIndexes(const IndexSet indexes, int dropPosition)
    {
        const int start = dropPosition - numberOfIndexesBelowIndex(indexes, dropPosition);
        int counter = 0;
        for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
            int from;
            if (*it < dropPosition) {
                --dropPosition;
                from = *it;
            } else {
                from = *it + counter;
                ++counter;
            }
            T object = objectAt(from);
            content_.remove(from);
            content_.insert(object, dropPosition);
        }
        return start;
    }

private:
    Content content_;
    std::function<T()> factory_;
};

}  // namespace qv::app
