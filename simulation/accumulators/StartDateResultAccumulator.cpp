/*
 * Supplies the run's first price date, taken from the notification's price data set when
 * startingValue() is asked for it.
 */
#include "StartDateResultAccumulator.h"

#include "foundation/Archivable.h"

namespace qv::sim {

const ResultAccumulatorClass& StartDateResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("StartDateResultAccumulator"), QStringLiteral("Start date"), ResultFormatter::make(ResultFormatter::Kind::Date), &make);
    return cls;
}

QVariant StartDateResultAccumulator::startingValue(const Notification& notification) const
{
    const SimulationUserInfo* info = SimulationUserInfo::of(notification);
    // Without user info or a price data set, the null marker stands in.
    return info && info->priceDataSet ? QVariant(info->priceDataSet->firstDateInSet()) : nullMarker();
}

}  // namespace qv::sim
