/*
 * Sets the result once, at the run's start, to the last date of the price data set; later days
 * only store it again.
 */
#include "FinishDateResultAccumulator.h"

#include "foundation/Archivable.h"

namespace qv::sim {

const ResultAccumulatorClass& FinishDateResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("FinishDateResultAccumulator"), QStringLiteral("Finish date"), ResultFormatter::make(ResultFormatter::Kind::Date), &make);
    return cls;
}

// Without user info or a data set, the null marker serves as the date.
QVariant FinishDateResultAccumulator::startingValue(const Notification& notification) const
{
    const SimulationUserInfo* info = SimulationUserInfo::of(notification);
    return info && info->priceDataSet ? QVariant(info->priceDataSet->lastDateInSet()) : nullMarker();
}

}  // namespace qv::sim
