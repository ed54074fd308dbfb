/*
 * Counts winning and losing positions as they close and recomputes the winners' share after each
 * one. The amounts passed in are ignored, so a small win weighs as much as a large one.
 */
#include "PercentageWinningTradesResultAccumulator.h"

namespace qv::sim {

const ResultAccumulatorClass& PercentageWinningTradesResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("PercentageWinningTradesResultAccumulator"), QStringLiteral("% Winning Trades"),
                                            sharedFormatter(), &make);
    return cls;
}

void PercentageWinningTradesResultAccumulator::simulationWillBegin(const Notification& notification)
{
    PerformanceResultAccumulator::simulationWillBegin(notification);
    setLatestFloat(0.0f);
    storeLatestResultIfNecessary();
    // Both counts start again with each run, so earlier runs do not affect the share.
    numberOfWinningTrades_ = numberOfLosingTrades_ = 0;
}

void PercentageWinningTradesResultAccumulator::winningPositionDidCloseWithAccountValue(float)
{
    ++numberOfWinningTrades_;
    update();
}

void PercentageWinningTradesResultAccumulator::losingPositionDidCloseWithAccountValue(float)
{
    ++numberOfLosingTrades_;
    update();
}

void PercentageWinningTradesResultAccumulator::update()
{
    // At least 1, since both callers count their position first; 3 winners and 1 loser give 3 / 4
    // * 100 = 75.
    const float closed = static_cast<float>(numberOfWinningTrades_ + numberOfLosingTrades_);
    setLatestFloat(static_cast<float>(numberOfWinningTrades_) / closed * 100.0f);
}

}  // namespace qv::sim
