/*
 * Declares the sales counter by fixing the base template's argument at -1 and adding only a
 * descriptor.
 */
#pragma once

#include "FixedResultAccumulator.h"

namespace qv::sim {

// The number of sales.
class SellsResultAccumulator final : public ResultAccumulatorOf<SellsResultAccumulator, TradeCountResultAccumulator<-1>> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();
};

}  // namespace qv::sim
