/*
 * Writes lists of document objects as keyed archives and reads them back. The three typed readers
 * share one template that accepts a list whole or not at all, and then separate entries that point
 * to the same object, so that editing one does not change another.
 */
#include "DocumentArchive.h"

#include "ChartsWindowController.h"
#include "foundation/Exception.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "simulation/ArchiveClasses.h"

namespace qv::app {

void registerDocumentArchiveClasses(KeyedUnarchiver& unarchiver)
{
    sim::registerArchiveClasses(unarchiver);
    ObservableStockList::registerArchiveClass(unarchiver);
    ChartsWindowController::registerArchiveClass(unarchiver);
}

QByteArray archivedObjectList(const std::vector<const Archivable*>& objects)
{
    KeyedArchiver archiver;
    archiver.topLevel().encodeObjectArray(QStringLiteral("root"), objects);
    return archiver.finishEncoding();
}

namespace {
template <class T> std::optional<std::vector<std::shared_ptr<T>>> unarchiveList(const QByteArray& data)
{
    try {
        KeyedUnarchiver unarchiver(data);
        // The classes have to be registered before the root is decoded, since decoding creates
        // their objects.
        registerDocumentArchiveClasses(unarchiver);
        const QVariant root = unarchiver.decodeRootObject();
        // An empty list passes and gives an empty vector, which differs from the nullopt of a
        // failed read.
        if (root.metaType().id() != QMetaType::QVariantList) return std::nullopt;
        std::vector<std::shared_ptr<T>> objects;
        for (const QVariant& v : root.toList()) {
            // The stored type must match exactly; one foreign element rejects the whole list.
            if (v.metaType() != QMetaType::fromType<std::shared_ptr<T>>()) return std::nullopt;
            objects.push_back(v.value<std::shared_ptr<T>>());
            // A null of the right type is refused too: two of them would count as a repeat and be
            // dereferenced for copying.
            if (!objects.back()) return std::nullopt;
        }
        return objects;
    } catch (const Exception&) {
        return std::nullopt;
    }
}
}  // namespace

std::optional<std::vector<sim::TradeStrategyDescriptorPtr>> unarchiveStrategies(const QByteArray& data)
{
    auto list = unarchiveList<sim::TradeStrategyDescriptor>(data);
    // A list of A, A becomes A and a copy of A; the first occurrence keeps the decoded object.
    if (list) replaceRepeatedObjects(*list, [](const sim::TradeStrategyDescriptor& s) { return s.copy(); });
    return list;
}

std::optional<std::vector<ObservableStockListPtr>> unarchiveStockLists(const QByteArray& data)
{
    auto list = unarchiveList<ObservableStockList>(data);
    if (list)
        replaceRepeatedObjects(*list, [](const ObservableStockList& s) {
            return std::make_shared<ObservableStockList>(s.stockList());
        });
    return list;
}

std::optional<std::vector<sim::SignalRuleDescriptorPtr>> unarchiveSignalRules(const QByteArray& data)
{
    auto list = unarchiveList<sim::SignalRuleDescriptor>(data);
    if (list) replaceRepeatedObjects(*list, [](const sim::SignalRuleDescriptor& r) { return r.copy(); });
    return list;
}

}  // namespace qv::app
