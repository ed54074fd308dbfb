#include "OpenPriceResultAccumulator.h"

#include "foundation/Archivable.h"

namespace qv::sim {

const ResultAccumulatorClass& OpenPriceResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("OpenPriceResultAccumulator"), QStringLiteral("Open"),
                                            ResultFormatter::make(ResultFormatter::Kind::Money), &make);
    return cls;
}

void OpenPriceResultAccumulator::simulationWillBegin(const Notification&)
{
    setLatestResult(nullMarker());
    storeLatestResultIfNecessary();
}

void OpenPriceResultAccumulator::dayDidEnd(const Notification& notification)
{
    const SimulationUserInfo& info = dayData(notification);
    setLatestFloat(info.priceDataSet->dataEntryAtIndex(static_cast<size_t>(*info.dayIndex)).open);
    storeLatestResultIfNecessary();
}

}  // namespace qv::sim
