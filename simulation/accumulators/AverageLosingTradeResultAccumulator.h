#pragma once

#include "PerformanceResultAccumulator.h"

namespace qv::sim {

// The mean loss of the losing positions, in per cent of their opening values.
class AverageLosingTradeResultAccumulator final : public ResultAccumulatorOf<AverageLosingTradeResultAccumulator, PositionPercentageResultAccumulator<false, false>> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();
};

}  // namespace qv::sim
