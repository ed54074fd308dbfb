#pragma once

#include "ResultAccumulator.h"

namespace qv::sim {

// The simulated day's high price.
class HighPriceResultAccumulator final : public ResultAccumulatorOf<HighPriceResultAccumulator> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();

    void simulationWillBegin(const Notification& notification) override;
    void dayDidEnd(const Notification& notification) override;
};

}  // namespace qv::sim
