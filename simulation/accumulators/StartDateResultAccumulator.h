#pragma once

#include "ResultAccumulator.h"

namespace qv::sim {

// The date of the first entry of the run's price data set, whatever days the strategy skips.
class StartDateResultAccumulator final : public ResultAccumulatorOf<StartDateResultAccumulator> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();

    void subscribeForNotificationsForAccount(TradingAccount& account) override;
    void simulationWillBegin(const Notification& notification) override;
    void dayDidEnd(const Notification& notification) override;
};

}  // namespace qv::sim
