#pragma once

#include "SignalRule.h"

#include <QString>
#include <memory>
#include <vector>

namespace qv::sim {

// The runnable form of a strategy: ordered rules, the first that fires deciding the day.
class TradeStrategy {
public:
    using Rules = std::vector<std::shared_ptr<SignalRule>>;

    TradeStrategy() : name_(QStringLiteral("No name")) {}
    // A null name is an internal inconsistency.
    explicit TradeStrategy(const QString& name);

    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    const Rules& signalRules() const { return rules_; }
    void setSignalRules(Rules rules) { rules_ = std::move(rules); }
    void addSignalRule(std::shared_ptr<SignalRule> rule) { rules_.push_back(std::move(rule)); }

    // The signal of the first rule that fires; a hold signal that did not execute when none does.
    TradeSignal signalForPriceDataSet(const marketdata::PriceDataSet& set, size_t dayIndex) const;

    int32_t firstDayOfRequiredDataWithOrderOutcomeEvaluation(bool withOutcome) const;
    int32_t lastDayOfRequiredDataWithOrderOutcomeEvaluation(bool withOutcome) const;
    // The days a run skips at the start and at the end of every price data set.
    uint32_t numExcessLowerValues() const;
    uint32_t numExcessUpperValues() const;

private:
    QString name_;
    Rules rules_;
};

using TradeStrategyPtr = std::shared_ptr<TradeStrategy>;
// Compiled strategies, in the order a simulation runs them; shared, not copied.
using TradeStrategyList = std::vector<TradeStrategyPtr>;

}  // namespace qv::sim
