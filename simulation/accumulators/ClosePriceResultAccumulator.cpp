#include "ClosePriceResultAccumulator.h"

#include "foundation/Archivable.h"

namespace qv::sim {

const ResultAccumulatorClass& ClosePriceResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("ClosePriceResultAccumulator"), QStringLiteral("Close"),
                                            ResultFormatter::make(ResultFormatter::Kind::Money), &make);
    return cls;
}

void ClosePriceResultAccumulator::simulationWillBegin(const Notification&)
{
    setLatestResult(nullMarker());
    storeLatestResultIfNecessary();
}

void ClosePriceResultAccumulator::dayDidEnd(const Notification& notification)
{
    const SimulationUserInfo& info = dayData(notification);
    setLatestFloat(info.priceDataSet->dataEntryAtIndex(static_cast<size_t>(*info.dayIndex)).close);
    storeLatestResultIfNecessary();
}

}  // namespace qv::sim
