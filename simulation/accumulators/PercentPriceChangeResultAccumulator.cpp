/*
 * Compares each simulated day's close with the one before it and records the change in per cent,
 * or empty text when there is no usable base.
 */
#include "PercentPriceChangeResultAccumulator.h"

#include "expressions/ExpressionConstants.h"

#include <cmath>

namespace qv::sim {

const ResultAccumulatorClass& PercentPriceChangeResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("PercentPriceChangeResultAccumulator"), QStringLiteral("% Price Change"),
                                            ResultFormatter::make(ResultFormatter::Kind::ChangePercentage), &make);
    return cls;
}

void PercentPriceChangeResultAccumulator::simulationWillBegin(const Notification&)
{
    setLatestResult(QStringLiteral(""));
    // The old price is left in place, so this flag alone keeps a new run from comparing its first
    // day with it.
    latestPriceWasInitialized_ = false;
    storeLatestResultIfNecessary();
}

void PercentPriceChangeResultAccumulator::dayDidEnd(const Notification& notification)
{
    const SimulationUserInfo& info = dayData(notification);
    const float price = info.priceDataSet->dataEntryAtIndex(static_cast<size_t>(*info.dayIndex)).close;
    // Dividing by a close near 0 would give a meaningless or infinite figure; otherwise 50
    // followed by 55 gives 10.
    if (!latestPriceWasInitialized_ || std::fabs(latestPrice_) < expr::FLOAT_PRECISION)
        setLatestResult(QStringLiteral(""));
    else setLatestFloat((price - latestPrice_) / latestPrice_ * 100.0f);
    latestPriceWasInitialized_ = true;
    // Updated even on days with an empty result, so the next day has a base.
    latestPrice_ = price;
    storeLatestResultIfNecessary();
}

}  // namespace qv::sim
