/*
 * Declares a result driven by closing positions: each close raises one of two counters, and the
 * share is derived from both.
 */
#pragma once

#include "PerformanceResultAccumulator.h"

namespace qv::sim {

// The share of the closed positions that won, in per cent.
class PercentageWinningTradesResultAccumulator final : public ResultAccumulatorOf<PercentageWinningTradesResultAccumulator, PerformanceResultAccumulator> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();

    void simulationWillBegin(const Notification& notification) override;
    void winningPositionDidCloseWithAccountValue(float value) override;
    void losingPositionDidCloseWithAccountValue(float value) override;

private:
    // Call only after raising a counter, as it divides by their sum. It sets the latest value but
    // does not store it.
    void update();

    uint32_t numberOfWinningTrades_ = 0;
    uint32_t numberOfLosingTrades_ = 0;
};

}  // namespace qv::sim
