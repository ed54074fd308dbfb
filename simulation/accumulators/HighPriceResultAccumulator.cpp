#include "HighPriceResultAccumulator.h"

#include "foundation/Archivable.h"

namespace qv::sim {

const ResultAccumulatorClass& HighPriceResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("HighPriceResultAccumulator"), QStringLiteral("High"),
                                            ResultFormatter::make(ResultFormatter::Kind::Money), &make);
    return cls;
}

void HighPriceResultAccumulator::simulationWillBegin(const Notification&)
{
    setLatestResult(nullMarker());
    storeLatestResultIfNecessary();
}

void HighPriceResultAccumulator::dayDidEnd(const Notification& notification)
{
    const SimulationUserInfo& info = dayData(notification);
    setLatestFloat(info.priceDataSet->dataEntryAtIndex(static_cast<size_t>(*info.dayIndex)).high);
    storeLatestResultIfNecessary();
}

}  // namespace qv::sim
