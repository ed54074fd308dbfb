#pragma once

#include "ResultAccumulator.h"

namespace qv::sim {

// The account's value at the latest close (at the start: the balance).
class TotalValueResultAccumulator final : public ResultAccumulatorOf<TotalValueResultAccumulator> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();

    void simulationWillBegin(const Notification& notification) override;
    void dayDidEnd(const Notification& notification) override;
};

}  // namespace qv::sim
