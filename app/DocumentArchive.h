#pragma once

#include "ObservableStockList.h"
#include "simulation/SignalRuleDescriptor.h"
#include "simulation/TradeStrategyDescriptor.h"

#include <QByteArray>
#include <optional>
#include <vector>

namespace qv {
class KeyedUnarchiver;
}

namespace qv::app {

// Every class a document file or a drag of the document's rows nests.
void registerDocumentArchiveClasses(KeyedUnarchiver& unarchiver);

// The dragged objects as a keyed archive of their list, and back. Reading gives nothing for data
// that is not such an archive or holds anything else; an object listed twice comes back as two
// independent objects.
QByteArray archivedObjectList(const std::vector<const Archivable*>& objects);
template <class T> QByteArray archivedObjectList(const std::vector<std::shared_ptr<T>>& objects)
{
    std::vector<const Archivable*> pointers;
    for (const auto& o : objects) pointers.push_back(o.get());
    return archivedObjectList(pointers);
}
std::optional<std::vector<sim::TradeStrategyDescriptorPtr>> unarchiveStrategies(const QByteArray& data);
std::optional<std::vector<ObservableStockListPtr>> unarchiveStockLists(const QByteArray& data);
std::optional<std::vector<sim::SignalRuleDescriptorPtr>> unarchiveSignalRules(const QByteArray& data);

// Repeated objects of a list read from outside, replaced by copies.
template <class T, class Copy> void replaceRepeatedObjects(std::vector<std::shared_ptr<T>>& list, Copy copy)
{
    std::vector<const T*> seen;
    for (auto& object : list) {
        if (std::find(seen.begin(), seen.end(), object.get()) != seen.end()) object = copy(*object);
        seen.push_back(object.get());
    }
}

}  // namespace qv::app
