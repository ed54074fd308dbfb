#pragma once

#include "PerformanceResultAccumulator.h"

namespace qv::sim {

// The population standard deviation of the losses of the losing positions, in per cent.
class StandardDeviationLosingTradeResultAccumulator final : public ResultAccumulatorOf<StandardDeviationLosingTradeResultAccumulator, PerformanceResultAccumulator> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();

    void simulationWillBegin(const Notification& notification) override;
    void positionDidOpenWithAccountValue(float value) override;
    void losingPositionDidCloseWithAccountValue(float value) override;

private:
    uint32_t numberOfLosingTrades_ = 0;
    double totalPercentage_ = 0.0;
    double totalSquaredPercentage_ = 0.0;
    float valueAtStartOfCombination_ = 0.0f;  // the account value when the open position opened
};

}  // namespace qv::sim
