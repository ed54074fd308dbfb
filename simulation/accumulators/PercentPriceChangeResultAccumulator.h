#pragma once

#include "ResultAccumulator.h"

namespace qv::sim {

// The change of the close price from the previous simulated day, in per cent; empty on the
// first day and after a close of (nearly) 0.
class PercentPriceChangeResultAccumulator final : public ResultAccumulatorOf<PercentPriceChangeResultAccumulator> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();

    void simulationWillBegin(const Notification& notification) override;
    void dayDidEnd(const Notification& notification) override;

private:
    float latestPrice_ = 0.0f;  // the previous day's close
    bool latestPriceWasInitialized_ = false;
};

}  // namespace qv::sim
