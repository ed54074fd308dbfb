#pragma once

#include "ResultAccumulator.h"

namespace qv::sim {

// The date of the last entry of the run's price data set, whatever days the strategy skips.
class FinishDateResultAccumulator final : public ResultAccumulatorOf<FinishDateResultAccumulator> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();

    void subscribeForNotificationsForAccount(TradingAccount& account) override;
    void simulationWillBegin(const Notification& notification) override;
    void dayDidEnd(const Notification& notification) override;
};

}  // namespace qv::sim
