/*
 * Declares a text result whose value startingValue() draws from a notification, while
 * staticClass() hands out the record that describes it.
 */
#pragma once

#include "FixedResultAccumulator.h"

namespace qv::sim {

// The ticker of the run's stock.
class StockNameResultAccumulator final : public ResultAccumulatorOf<StockNameResultAccumulator, FixedResultAccumulator> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();

protected:
    QVariant startingValue(const Notification& notification) const override;
};

}  // namespace qv::sim
