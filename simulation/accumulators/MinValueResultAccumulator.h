#pragma once

#include "ResultAccumulator.h"

namespace qv::sim {

// The account's lowest value: the starting balance or a value at the close of a simulated day.
class MinValueResultAccumulator final : public ResultAccumulatorOf<MinValueResultAccumulator> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();

    void simulationWillBegin(const Notification& notification) override;
    void dayDidEnd(const Notification& notification) override;
};

}  // namespace qv::sim
