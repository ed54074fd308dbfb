#pragma once

#include "foundation/NotificationCenter.h"
#include "simulation/TradingConfigAnalyzer.h"
#include "simulation/accumulators/ResultAccumulator.h"

#include <memory>
#include <vector>

namespace qv::tools {

// Does for qvsim what the results window does: makes every summary and performance accumulator
// (and, with per-day values, every per-day accumulator) of a pair when "TradeSimulationWillBegin"
// arrives, hands it the pair's account and notes how the pair ended. Prints the results after
// the suite, in loop order.
class ResultCollector {
public:
    explicit ResultCollector(bool perDay);

    // "pair", "result" and "day" lines for every strategy and set, in the analysis' order.
    void print(const sim::TradeStrategyList& strategies, const sim::PriceDataSetList& sets) const;

private:
    struct Pair {
        const sim::TradeStrategy* strategy = nullptr;
        const marketdata::PriceDataSet* set = nullptr;
        const void* account = nullptr;
        QString state = QStringLiteral("started");
        std::vector<std::unique_ptr<sim::ResultAccumulator>> results;
        std::vector<std::unique_ptr<sim::ResultAccumulator>> perDay;
    };
    void pairWillBegin(const Notification& notification);
    void pairEnded(const Notification& notification, const QString& state);

    bool perDay_;
    std::vector<Pair> pairs_;
    std::vector<ObserverRegistration> registrations_;
};

// Prints every notification of a simulation when it is posted, as "note" lines.
class NotificationTracer {
public:
    NotificationTracer();

private:
    ObserverRegistration registration_;
};

}  // namespace qv::tools
