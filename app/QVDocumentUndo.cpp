// The document's accessors and the undo steps of its lists and of the observed properties of
// their elements.
#include "QVDocument.h"

#include "foundation/Exception.h"

namespace qv::app {

namespace {
const QStringList& strategyKeys()
{
    static const QStringList keys{QStringLiteral("name"), QStringLiteral("descriptionForUser"),
                                  QStringLiteral("notes")};
    return keys;
}

template <class List> auto checkedAt(const List& list, int index, const char* what)
{
    if (index < 0 || index >= int(list.size()))
        raise(ExceptionName::Range, QStringLiteral("Index %1 beyond the %2 of a document").arg(index).arg(QLatin1String(what)));
    return list[size_t(index)];
}

template <class List> void checkInsertIndex(const List& list, int index, const char* what)
{
    if (index < 0 || index > int(list.size()))
        raise(ExceptionName::Range, QStringLiteral("Index %1 beyond the %2 of a document").arg(index).arg(QLatin1String(what)));
}
}  // namespace

// ---- lists ----

void QVDocument::setStrategyDescriptors(const StrategyList& list)
{
    if (list == strategyDescriptors_) return;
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
    checkInsertIndex(strategyDescriptors_, index, "strategies");
    undoManager_->registerUndo([this, index] { removeObjectFromStrategyDescriptorsAtIndex(index); });
    if (!undoManager_->isUndoing()) undoManager_->setActionName(QStringLiteral("Insert Strategies"));
    startObservingStrategyDescriptor(strategy);
    strategiesController_.contentWillInsert(index);
    strategyDescriptors_.insert(strategyDescriptors_.begin() + index, std::move(strategy));
    strategiesController_.contentDidInsert(index);
}

void QVDocument::removeObjectFromStrategyDescriptorsAtIndex(int index)
{
    const sim::TradeStrategyDescriptorPtr strategy = objectInStrategyDescriptorsAtIndex(index);
    undoManager_->registerUndo([this, strategy, index] { insertObjectInStrategyDescriptorsAtIndex(strategy, index); });
    if (!undoManager_->isUndoing()) undoManager_->setActionName(QStringLiteral("Delete Strategies"));
    stopObservingStrategyDescriptor(strategy);
    strategiesController_.contentWillRemove(index);
    strategyDescriptors_.erase(strategyDescriptors_.begin() + index);
    strategiesController_.contentDidRemove(index);
}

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
    checkInsertIndex(stockLists_, index, "stock lists");
    undoManager_->registerUndo([this, index] { removeObjectFromStockListsAtIndex(index); });
    if (!undoManager_->isUndoing()) undoManager_->setActionName(QStringLiteral("Insert Stock List"));
    startObservingStockList(list);
    stockListsController_.contentWillInsert(index);
    stockLists_.insert(stockLists_.begin() + index, std::move(list));
    stockListsController_.contentDidInsert(index);
}

void QVDocument::removeObjectFromStockListsAtIndex(int index)
{
    const ObservableStockListPtr list = objectInStockListsAtIndex(index);
    undoManager_->registerUndo([this, list, index] { insertObjectInStockListsAtIndex(list, index); });
    if (!undoManager_->isUndoing()) undoManager_->setActionName(QStringLiteral("Delete Stock List"));
    stopObservingStockList(list);
    stockListsController_.contentWillRemove(index);
    stockLists_.erase(stockLists_.begin() + index);
    stockListsController_.contentDidRemove(index);
}

// ---- dates ----

CalendarDate QVDocument::validateStartDate(const CalendarDate& proposed) const
{
    return finishingDate_.isValid() && proposed > finishingDate_ ? finishingDate_ : proposed;
}

CalendarDate QVDocument::validateFinishingDate(const CalendarDate& proposed) const
{
    return startDate_.isValid() && proposed < startDate_ ? startDate_ : proposed;
}

// ---- observation ----

template <class T>
void QVDocument::startObserving(const std::shared_ptr<T>& object, const QStringList& keys,
                                QHash<const void*, Observation>& table)
{
    Observation& o = table[object.get()];
    if (o.count++ > 0) return;
    std::weak_ptr<T> weak = object;
    for (const QString& key : keys) {
        o.ids.push_back(object->addObserver(key, [this, weak](KeyValueObservable&, const KeyValueObservable::Change& c) {
            if (std::shared_ptr<T> strong = weak.lock()) {
                handleUndoOfChange(c, strong, c.key);
                if constexpr (std::is_same_v<T, ObservableStockList>) {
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
    if (!strategyObservations_.contains(strategy.get())) strategy->setUndoManager(nullptr);
}

void QVDocument::startObservingStockList(const ObservableStockListPtr& list)
{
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
    undoManager_->registerUndo([keyPath, object, old] { changeKeyPath(keyPath, *object, old); });
    undoManager_->setActionName(QStringLiteral("Edit"));
}

void QVDocument::changeKeyPath(const QString& keyPath, KeyValueObservable& object, const QVariant& value)
{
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
