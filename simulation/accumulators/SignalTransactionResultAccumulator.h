#pragma once

#include "ResultAccumulator.h"

namespace qv::sim {

// The transaction type of the simulated day's signal: 0 hold, 1 buy, 2 sell.
class SignalTransactionResultAccumulator final : public ResultAccumulatorOf<SignalTransactionResultAccumulator> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();

    void subscribeForNotificationsForAccount(TradingAccount& account) override;
    void simulationWillBegin(const Notification& notification) override;
    void dayDidEnd(const Notification& notification) override;
    void signalWasGenerated(const Notification& notification) override;
};

}  // namespace qv::sim
