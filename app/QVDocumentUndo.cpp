// The document's accessors and the undo steps of its lists and of the observed properties of
// their elements.
#include "QVDocument.h"

#include "foundation/Exception.h"

namespace qv::app {

namespace {
// Keeps the strategies and stock lists together with their undo steps, their observers and the
// array controllers that follow them. Inserting or removing one element registers the opposite
// call, and since that call is itself one of these methods, running it in an undo registers the
// step for redo. Replacing a whole list registers nothing. Edits to an element's observed
// properties arrive through observers, which record the old value as an undo step and then report
// the rows concerned. An object must therefore be observed exactly as long as it is in a list.
const QStringList& strategyKeys()
{
    static const QStringList keys{QStringLiteral("name"), QStringLiteral("descriptionForUser"),
                                  QStringLiteral("notes")};
    return keys;
}

// Returns a copy of the element, not a reference, so the caller's shared pointer stays good after
// the list changes. With 3 elements, 0 to 2 pass.
template <class List> auto checkedAt(const List& list, int index, const char* what)
{
    if (index < 0 || index >= int(list.size()))
        raise(ExceptionName::Range, QStringLiteral("Index %1 beyond the %2 of a document").arg(index).arg(QLatin1String(what)));
    return list[size_t(index)];
}

// One index more than in checkedAt is allowed, as inserting at the size appends: with 3 elements,
// 0 to 3 pass.
template <class List> void checkInsertIndex(const List& list, int index, const char* what)
{
    if (index < 0 || index > int(list.size()))
        raise(ExceptionName::Range, QStringLiteral("Index %1 beyond the %2 of a document").arg(index).arg(QLatin1String(what)));
}

// An insertion into one of the document's lists: the inverse step registered (and named, unless
// this is an undo), the object observed, the controller told before and after.
template <class T, class Inverse, class Observe>
void insertStep(UndoManager& undo, std::vector<std::shared_ptr<T>>& list, ArrayControllerBase& controller,
                std::shared_ptr<T> object, int index, const char* what, const QString& name, Inverse inverse,
                Observe observe)
{
    // Checked before anything else, so a bad index leaves behind neither an undo step nor an
    // observer.
    checkInsertIndex(list, index, what);
    undo.registerUndo(std::move(inverse));
    // Undoing a deletion arrives here as an insertion; naming it would label the user's "Delete
    // Strategies" as "Insert Strategies".
    if (!undo.isUndoing()) undo.setActionName(name);
    // Must precede the insertion, which moves the pointer away and leaves it null.
    observe(object);
    controller.contentWillInsert(index);
    list.insert(list.begin() + index, std::move(object));
    controller.contentDidInsert(index);
}

// A removal: the inverse (putting the object back) registered and named, the object no longer
// observed, the controller told before and after.
template <class T, class Inverse, class Unobserve>
void removeStep(UndoManager& undo, std::vector<std::shared_ptr<T>>& list, ArrayControllerBase& controller, int index,
                const char* what, const QString& name, Inverse inverseFor, Unobserve unobserve)
{
    // This copy keeps the object alive after its row is erased, and the inverse step needs it to
    // put the same object back.
    const std::shared_ptr<T> object = checkedAt(list, index, what);
    undo.registerUndo(inverseFor(object));
    if (!undo.isUndoing()) undo.setActionName(name);
    unobserve(object);
    controller.contentWillRemove(index);
    list.erase(list.begin() + index);
    controller.contentDidRemove(index);
}
}  // namespace

// ---- lists ----

void QVDocument::setStrategyDescriptors(const StrategyList& list)
{
    // Compares pointers, not contents: only the same objects in the same order count as unchanged.
    if (list == strategyDescriptors_) return;
    // The old elements are released while the list still owns them. One that is in both lists is
    // simply observed anew below.
    for (const auto& s : strategyDescriptors_) stopObservingStrategyDescriptor(s);
    strategyDescriptors_ = list;
    for (const auto& s : strategyDescriptors_) startObservingStrategyDescriptor(s);
    strategiesController_.contentDidReset();
}

sim::TradeStrategyDescriptorPtr QVDocument::objectInStrategyDescriptorsAtIndex(int index) const
{
    return checkedAt(strategyDescriptors_, index, "strategies");
}

void QVDocument::insertObjectInStrategyDescriptorsAtIndex(sim::TradeStrategyDescriptorPtr strategy, int index)
{
    // The plain index is enough for the inverse: steps are undone in reverse order, so the
    // strategy is back at that row when its turn comes.
    insertStep(*undoManager_, strategyDescriptors_, strategiesController_, std::move(strategy), index, "strategies",
               QStringLiteral("Insert Strategies"), [this, index] { removeObjectFromStrategyDescriptorsAtIndex(index); },
               [this](const auto& s) { startObservingStrategyDescriptor(s); });
}

void QVDocument::removeObjectFromStrategyDescriptorsAtIndex(int index)
{
    removeStep(*undoManager_, strategyDescriptors_, strategiesController_, index, "strategies",
               QStringLiteral("Delete Strategies"),
               [this, index](const sim::TradeStrategyDescriptorPtr& s) {
                   // The step owns the removed strategy. Putting back the same object, not a copy,
                   // keeps earlier edit steps valid, since they refer to it by pointer.
                   return [this, s, index] { insertObjectInStrategyDescriptorsAtIndex(s, index); };
               },
               [this](const auto& s) { stopObservingStrategyDescriptor(s); });
}

// Works as setStrategyDescriptors does: identity decides, and no undo step is registered.
void QVDocument::setStockLists(const StockListList& list)
{
    if (list == stockLists_) return;
    for (const auto& s : stockLists_) stopObservingStockList(s);
    stockLists_ = list;
    for (const auto& s : stockLists_) startObservingStockList(s);
    stockListsController_.contentDidReset();
}

ObservableStockListPtr QVDocument::objectInStockListsAtIndex(int index) const
{
    return checkedAt(stockLists_, index, "stock lists");
}

void QVDocument::insertObjectInStockListsAtIndex(ObservableStockListPtr list, int index)
{
    insertStep(*undoManager_, stockLists_, stockListsController_, std::move(list), index, "stock lists",
               QStringLiteral("Insert Stock List"), [this, index] { removeObjectFromStockListsAtIndex(index); },
               [this](const auto& l) { startObservingStockList(l); });
}

void QVDocument::removeObjectFromStockListsAtIndex(int index)
{
    removeStep(*undoManager_, stockLists_, stockListsController_, index, "stock lists", QStringLiteral("Delete Stock List"),
               [this, index](const ObservableStockListPtr& l) {
                   // As with strategies, the step keeps the removed list alive and returns the
                   // very same object.
                   return [this, l, index] { insertObjectInStockListsAtIndex(l, index); };
               },
               [this](const auto& l) { stopObservingStockList(l); });
}

// ---- dates ----

CalendarDate QVDocument::validateStartDate(const CalendarDate& proposed) const
{
    // An invalid finishing date sets no limit. Otherwise a start two days past the finishing date
    // becomes the finishing date, and an equal one passes.
    return finishingDate_.isValid() && proposed > finishingDate_ ? finishingDate_ : proposed;
}

CalendarDate QVDocument::validateFinishingDate(const CalendarDate& proposed) const
{
    // The mirror case: a finish before a valid start is moved up to the start.
    return startDate_.isValid() && proposed < startDate_ ? startDate_ : proposed;
}

// ---- observation ----

template <class T>
void QVDocument::startObserving(const std::shared_ptr<T>& object, const QStringList& keys,
                                QHash<const void*, Observation>& table)
{
    Observation& o = table[object.get()];
    // Observers are added on the first call only. An object started twice has a count of 2 but one
    // set of observers, so an edit makes one undo step, not two.
    if (o.count++ > 0) return;
    // The object holds the observer, so a strong pointer captured in it would keep the object
    // alive forever.
    std::weak_ptr<T> weak = object;
    for (const QString& key : keys) {
        o.ids.push_back(object->addObserver(key, [this, weak](KeyValueObservable&, const KeyValueObservable::Change& c) {
            if (std::shared_ptr<T> strong = weak.lock()) {
                handleUndoOfChange(c, strong, c.key);
                if constexpr (std::is_same_v<T, ObservableStockList>) {
                    // Rows are looked up at the time of the change, since they shift with
                    // insertions and removals. The loop does not stop at a match, so each row
                    // showing the object is reported.
                    for (size_t i = 0; i < stockLists_.size(); ++i)
                        if (stockLists_[i] == strong) Q_EMIT stockListEdited(int(i));
                } else {
                    for (size_t i = 0; i < strategyDescriptors_.size(); ++i)
                        if (strategyDescriptors_[i] == strong) Q_EMIT strategyDescriptorEdited(int(i));
                }
            }
        }));
    }
}

template <class T>
void QVDocument::stopObserving(const std::shared_ptr<T>& object, QHash<const void*, Observation>& table)
{
    auto it = table.find(object.get());
    // An unknown object is ignored. With a count of 2, the first stop leaves 1 and keeps the
    // observers; the second reaches 0 and removes them.
    if (it == table.end() || --it->count > 0) return;
    for (KeyValueObservable::ObserverId id : it->ids) object->removeObserver(id);
    table.erase(it);
}

void QVDocument::startObservingStrategyDescriptor(const sim::TradeStrategyDescriptorPtr& strategy)
{
    strategy->setUndoManager(undoManager_);
    startObserving(strategy, strategyKeys(), strategyObservations_);
}

void QVDocument::stopObservingStrategyDescriptor(const sim::TradeStrategyDescriptorPtr& strategy)
{
    stopObserving(strategy, strategyObservations_);
    // The table entry vanishes with the last observation, so this test must follow stopObserving.
    // A strategy still observed for another row keeps its undo manager.
    if (!strategyObservations_.contains(strategy.get())) strategy->setUndoManager(nullptr);
}

void QVDocument::startObservingStockList(const ObservableStockListPtr& list)
{
    // Unlike a strategy, a stock list is not given the undo manager; its steps come from the
    // observed keys alone.
    startObserving(list, ObservableStockList::observedKeys(), stockListObservations_);
}

void QVDocument::stopObservingStockList(const ObservableStockListPtr& list)
{
    stopObserving(list, stockListObservations_);
}

void QVDocument::handleUndoOfChange(const KeyValueObservable::Change& change, std::shared_ptr<KeyValueObservable> object,
                                    const QString& keyPath)
{
    const QVariant old = change.oldValue;
    // The step owns the object and a copy of the old value, so it works after the element has left
    // the list. If a name goes from "A" to "B", it restores "A".
    undoManager_->registerUndo([keyPath, object, old] { changeKeyPath(keyPath, *object, old); });
    // Set during an undo as well, unlike in insertStep, because the opposite of an edit is again
    // an edit.
    undoManager_->setActionName(QStringLiteral("Edit"));
}

void QVDocument::changeKeyPath(const QString& keyPath, KeyValueObservable& object, const QVariant& value)
{
    // Redo depends on the observers seeing this assignment: handleUndoOfChange then records the
    // value just replaced.
    object.setValueForKey(keyPath, value);
}

void QVDocument::undo()
{
    undoManager_->undo();
}

void QVDocument::redo()
{
    undoManager_->redo();
}

}  // namespace qv::app
