#include "AverageLosingTradeResultAccumulator.h"

namespace qv::sim {

const ResultAccumulatorClass& AverageLosingTradeResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("AverageLosingTradeResultAccumulator"), QStringLiteral("% Avg. Loss"),
                                            sharedFormatter(), &make);
    return cls;
}

void AverageLosingTradeResultAccumulator::simulationWillBegin(const Notification& notification)
{
    PerformanceResultAccumulator::simulationWillBegin(notification);
    setLatestFloat(0.0f);
    storeLatestResultIfNecessary();
    numberOfLosingTrades_ = 0;
    totalPercentage_ = 0.0;
    valueAtStartOfCombination_ = 0.0f;
}

void AverageLosingTradeResultAccumulator::positionDidOpenWithAccountValue(float value)
{
    valueAtStartOfCombination_ = value;
}

void AverageLosingTradeResultAccumulator::losingPositionDidCloseWithAccountValue(float value)
{
    ++numberOfLosingTrades_;
    totalPercentage_ += lossPercentage(valueAtStartOfCombination_, value);
    setLatestFloat(static_cast<float>(totalPercentage_ / numberOfLosingTrades_));
}

}  // namespace qv::sim
