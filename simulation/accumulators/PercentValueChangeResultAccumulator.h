#pragma once

#include "ResultAccumulator.h"

namespace qv::sim {

// The change of the account value from the previous close (on the first day: from the starting
// balance), in per cent; empty after a value of (nearly) 0.
class PercentValueChangeResultAccumulator final : public ResultAccumulatorOf<PercentValueChangeResultAccumulator> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();

    void simulationWillBegin(const Notification& notification) override;
    void dayDidEnd(const Notification& notification) override;

private:
    float latestValue_ = 0.0f;  // the account value at the previous close
};

}  // namespace qv::sim
