#pragma once

#include "ResultAccumulator.h"

namespace qv::sim {

// The simulated day's close price.
class ClosePriceResultAccumulator final : public ResultAccumulatorOf<ClosePriceResultAccumulator> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();

    void simulationWillBegin(const Notification& notification) override;
    void dayDidEnd(const Notification& notification) override;
};

}  // namespace qv::sim
