#pragma once

#include "FixedResultAccumulator.h"

namespace qv::sim {

// The date of the first entry of the run's price data set, whatever days the strategy skips.
class StartDateResultAccumulator final : public ResultAccumulatorOf<StartDateResultAccumulator, FixedResultAccumulator> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();

protected:
    QVariant startingValue(const Notification& notification) const override;
};

}  // namespace qv::sim
