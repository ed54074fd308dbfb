/*
 * Counts trades with a positive change in shares by fixing the shared trade counter's direction at
 * +1.
 */
#pragma once

#include "FixedResultAccumulator.h"

namespace qv::sim {

// The number of buys.
class BuysResultAccumulator final : public ResultAccumulatorOf<BuysResultAccumulator, TradeCountResultAccumulator<+1>> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();
};

}  // namespace qv::sim
