#pragma once

#include "ResultAccumulator.h"

namespace qv::sim {

// The number of buys; a trade counts in the value stored at the end of its day.
class BuysResultAccumulator final : public ResultAccumulatorOf<BuysResultAccumulator> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();

    void subscribeForNotificationsForAccount(TradingAccount& account) override;
    void simulationWillBegin(const Notification& notification) override;
    void dayDidEnd(const Notification& notification) override;
    void tradeWasMade(const Notification& notification) override;
};

}  // namespace qv::sim
