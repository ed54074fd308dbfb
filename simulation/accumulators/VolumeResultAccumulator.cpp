/*
 * Reports the traded volume of the current simulated day, looked up in the run's price data set
 * whenever a day ends.
 */
#include "VolumeResultAccumulator.h"

#include "foundation/Archivable.h"

namespace qv::sim {

const ResultAccumulatorClass& VolumeResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("VolumeResultAccumulator"), QStringLiteral("Volume"),
                                            ResultFormatter::make(ResultFormatter::Kind::Volume), &make);
    return cls;
}

void VolumeResultAccumulator::simulationWillBegin(const Notification&)
{
    // No day has been simulated yet, so the null marker is used and not a volume of 0.
    setLatestResult(nullMarker());
    storeLatestResultIfNecessary();
}

void VolumeResultAccumulator::dayDidEnd(const Notification& notification)
{
    const SimulationUserInfo& info = dayData(notification);
    setLatestResult(info.priceDataSet->dataEntryAtIndex(static_cast<size_t>(*info.dayIndex)).volume);
    storeLatestResultIfNecessary();
}

}  // namespace qv::sim
