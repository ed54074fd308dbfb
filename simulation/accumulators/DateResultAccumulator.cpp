/*
 * Records the date of the day's price entry, found by the day index in the run's price data set.
 */
#include "DateResultAccumulator.h"

#include "foundation/Archivable.h"

namespace qv::sim {

const ResultAccumulatorClass& DateResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("DateResultAccumulator"), QStringLiteral("Date"),
                                            ResultFormatter::make(ResultFormatter::Kind::Date), &make);
    return cls;
}

void DateResultAccumulator::simulationWillBegin(const Notification&)
{
    // Before the first day there is no date, so the null marker takes its place as the value to
    // store.
    setLatestResult(nullMarker());
    storeLatestResultIfNecessary();
}

void DateResultAccumulator::dayDidEnd(const Notification& notification)
{
    // The user info, data set and index are each tested before use, so a missing one gives an
    // empty result.
    const SimulationUserInfo* info = SimulationUserInfo::of(notification);
    // Without the day's entry there is no value, which cannot be stored.
    setLatestResult(info && info->priceDataSet && info->dayIndex
                        ? QVariant(info->priceDataSet->dataEntryAtIndex(static_cast<size_t>(*info->dayIndex)).date)
                        : QVariant());
    storeLatestResultIfNecessary();
}

}  // namespace qv::sim
