#pragma once

#include "PerformanceResultAccumulator.h"

namespace qv::sim {

// The mean loss of the losing positions, in per cent of their opening values.
class AverageLosingTradeResultAccumulator final : public ResultAccumulatorOf<AverageLosingTradeResultAccumulator, PerformanceResultAccumulator> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();

    void simulationWillBegin(const Notification& notification) override;
    void positionDidOpenWithAccountValue(float value) override;
    void losingPositionDidCloseWithAccountValue(float value) override;

private:
    uint32_t numberOfLosingTrades_ = 0;
    double totalPercentage_ = 0.0;
    float valueAtStartOfCombination_ = 0.0f;  // the account value when the open position opened
};

}  // namespace qv::sim
