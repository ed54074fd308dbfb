#pragma once

#include "simulation/accumulators/ResultAccumulator.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

namespace qv::app {

// The accumulators of one strategy-and-stock run, by key: the accumulator class name, and
// "Signal" for the signal accumulator.
using AccumulatorSet = QHash<QString, std::shared_ptr<sim::ResultAccumulator>>;
using AccumulatorSetPtr = std::shared_ptr<AccumulatorSet>;
// A suite's results: strategy name to stock name to the run's accumulator set.
using StockResults = QMap<QString, AccumulatorSetPtr>;
using ResultsStore = QMap<QString, StockResults>;
using ResultsStorePtr = std::shared_ptr<ResultsStore>;

// The accumulator under the key, or nothing.
inline const sim::ResultAccumulator* accumulatorForKey(const AccumulatorSet* set, const QString& key)
{
    if (!set) return nullptr;
    const auto found = set->constFind(key);
    return found == set->constEnd() ? nullptr : found->get();
}

// Names in the order the choosers list them: without regard to case, and where two differ only
// in case, in a fixed order.
QStringList sortedResultNames(QStringList names);

}  // namespace qv::app
