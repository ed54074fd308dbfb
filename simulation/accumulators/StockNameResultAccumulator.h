#pragma once

#include "ResultAccumulator.h"

namespace qv::sim {

// The ticker of the run's stock.
class StockNameResultAccumulator final : public ResultAccumulatorOf<StockNameResultAccumulator> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();

    void subscribeForNotificationsForAccount(TradingAccount& account) override;
    void simulationWillBegin(const Notification& notification) override;
    void dayDidEnd(const Notification& notification) override;
};

}  // namespace qv::sim
