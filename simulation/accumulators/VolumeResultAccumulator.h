#pragma once

#include "ResultAccumulator.h"

namespace qv::sim {

// The simulated day's volume, every digit of it.
class VolumeResultAccumulator final : public ResultAccumulatorOf<VolumeResultAccumulator> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();

    void simulationWillBegin(const Notification& notification) override;
    void dayDidEnd(const Notification& notification) override;
};

}  // namespace qv::sim
