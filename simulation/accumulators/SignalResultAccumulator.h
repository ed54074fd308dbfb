#pragma once

#include "ResultAccumulator.h"

namespace qv::sim {

// The description of the simulated day's signal, whatever came of it.
class SignalResultAccumulator final : public ResultAccumulatorOf<SignalResultAccumulator> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();

    void subscribeForNotificationsForAccount(TradingAccount& account) override;
    void simulationWillBegin(const Notification& notification) override;
    void dayDidEnd(const Notification& notification) override;
    void signalWasGenerated(const Notification& notification) override;
};

}  // namespace qv::sim
