/*
 * Supplies the label of the run's stock as a text result, read from the notification's price data
 * set.
 */
#include "StockNameResultAccumulator.h"

#include "foundation/Archivable.h"

namespace qv::sim {

const ResultAccumulatorClass& StockNameResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("StockNameResultAccumulator"), QStringLiteral("Stock"), nullptr, &make);
    return cls;
}

QVariant StockNameResultAccumulator::startingValue(const Notification& notification) const
{
    const SimulationUserInfo* info = SimulationUserInfo::of(notification);
    // The ticker may be missing as well as the info and the data set, hence three checks.
    const bool hasTicker = info && info->priceDataSet && info->priceDataSet->stock().ticker();
    return hasTicker ? QVariant(info->priceDataSet->stock().ticker()->labelAsString()) : nullMarker();
}

}  // namespace qv::sim
