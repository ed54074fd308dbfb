#pragma once

#include "PerformanceResultAccumulator.h"

namespace qv::sim {

// The population standard deviation of the losses of the losing positions, in per cent.
class StandardDeviationLosingTradeResultAccumulator final : public ResultAccumulatorOf<StandardDeviationLosingTradeResultAccumulator, PositionPercentageResultAccumulator<false, true>> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();
};

}  // namespace qv::sim
