/*
 * Declares a result with no state of its own: both handlers take the value from the notification
 * they are given.
 */
#pragma once

#include "ResultAccumulator.h"

namespace qv::sim {

// The account's cash balance.
class BalanceResultAccumulator final : public ResultAccumulatorOf<BalanceResultAccumulator> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();

    void simulationWillBegin(const Notification& notification) override;
    void dayDidEnd(const Notification& notification) override;
};

}  // namespace qv::sim
