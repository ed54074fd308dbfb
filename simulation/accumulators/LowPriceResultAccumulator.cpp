#include "LowPriceResultAccumulator.h"

#include "foundation/Archivable.h"

namespace qv::sim {

const ResultAccumulatorClass& LowPriceResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("LowPriceResultAccumulator"), QStringLiteral("Low"),
                                            ResultFormatter::make(ResultFormatter::Kind::Money), &make);
    return cls;
}

void LowPriceResultAccumulator::simulationWillBegin(const Notification&)
{
    setLatestResult(nullMarker());
    storeLatestResultIfNecessary();
}

void LowPriceResultAccumulator::dayDidEnd(const Notification& notification)
{
    const SimulationUserInfo& info = dayData(notification);
    setLatestFloat(info.priceDataSet->dataEntryAtIndex(static_cast<size_t>(*info.dayIndex)).low);
    storeLatestResultIfNecessary();
}

}  // namespace qv::sim
