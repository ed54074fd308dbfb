#pragma once

#include "ResultAccumulator.h"

namespace qv::sim {

// The name of the run's strategy.
class StrategyNameResultAccumulator final : public ResultAccumulatorOf<StrategyNameResultAccumulator> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();

    void subscribeForNotificationsForAccount(TradingAccount& account) override;
    void simulationWillBegin(const Notification& notification) override;
    void dayDidEnd(const Notification& notification) override;
};

}  // namespace qv::sim
