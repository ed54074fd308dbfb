/*
 * Supplies the strategy's name as a text result, read from the notification's user info.
 */
#include "StrategyNameResultAccumulator.h"

#include "foundation/Archivable.h"

namespace qv::sim {

const ResultAccumulatorClass& StrategyNameResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("StrategyNameResultAccumulator"), QStringLiteral("Strategy"), nullptr, &make);
    return cls;
}

QVariant StrategyNameResultAccumulator::startingValue(const Notification& notification) const
{
    const SimulationUserInfo* info = SimulationUserInfo::of(notification);
    // The null marker is returned when there is no info or no strategy.
    return info && info->strategy ? QVariant(info->strategy->name()) : nullMarker();
}

}  // namespace qv::sim
