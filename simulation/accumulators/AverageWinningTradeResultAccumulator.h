#pragma once

#include "PerformanceResultAccumulator.h"

namespace qv::sim {

// The mean gain of the winning positions, in per cent of their opening values.
class AverageWinningTradeResultAccumulator final : public ResultAccumulatorOf<AverageWinningTradeResultAccumulator, PositionPercentageResultAccumulator<true, false>> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();
};

}  // namespace qv::sim
