#include "DayLossResultAccumulator.h"

#include "expressions/ExpressionConstants.h"

namespace qv::sim {

const ResultAccumulatorClass& DayLossResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("DayLossResultAccumulator"), QStringLiteral("Day loss"),
                                            ResultFormatter::make(ResultFormatter::Kind::ExtremePercentage), &make);
    return cls;
}

void DayLossResultAccumulator::simulationWillBegin(const Notification& notification)
{
    latestTotalValue_ = startingBalance(notification);
    setLatestFloat(0.0f);
    storeLatestResultIfNecessary();
}

void DayLossResultAccumulator::dayDidEnd(const Notification& notification)
{
    const float value = dayData(notification).accountValueAtClose();
    if (latestTotalValue_ >= expr::FLOAT_PRECISION) {
        const double change = static_cast<double>((value - latestTotalValue_) / latestTotalValue_) * 100.0;
        const double candidate = -change;
        const double latest = latestFloat();
        setLatestFloat(static_cast<float>(candidate > latest ? candidate : latest));
    }
    latestTotalValue_ = value;
    storeLatestResultIfNecessary();
}

}  // namespace qv::sim
