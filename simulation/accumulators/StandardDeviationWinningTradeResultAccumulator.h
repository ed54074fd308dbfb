#pragma once

#include "PerformanceResultAccumulator.h"

namespace qv::sim {

// The population standard deviation of the gains of the winning positions, in per cent.
class StandardDeviationWinningTradeResultAccumulator final : public ResultAccumulatorOf<StandardDeviationWinningTradeResultAccumulator, PositionPercentageResultAccumulator<true, true>> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();
};

}  // namespace qv::sim
