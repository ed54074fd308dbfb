#pragma once

#include "ResultAccumulator.h"

namespace qv::sim {

// The account's highest value at the close of a simulated day; 0 before the first day, so
// the starting balance does not count.
class MaxValueResultAccumulator final : public ResultAccumulatorOf<MaxValueResultAccumulator> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();

    void simulationWillBegin(const Notification& notification) override;
    void dayDidEnd(const Notification& notification) override;
};

}  // namespace qv::sim
