#include "DayGainResultAccumulator.h"

#include "expressions/ExpressionConstants.h"

namespace qv::sim {

const ResultAccumulatorClass& DayGainResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("DayGainResultAccumulator"), QStringLiteral("Day gain"),
                                            ResultFormatter::make(ResultFormatter::Kind::ExtremePercentage), &make);
    return cls;
}

void DayGainResultAccumulator::simulationWillBegin(const Notification& notification)
{
    latestTotalValue_ = startingBalance(notification);
    setLatestFloat(0.0f);
    storeLatestResultIfNecessary();
}

void DayGainResultAccumulator::dayDidEnd(const Notification& notification)
{
    const float value = dayData(notification).accountValueAtClose();
    if (latestTotalValue_ >= expr::FLOAT_PRECISION) {
        const double change = static_cast<double>((value - latestTotalValue_) / latestTotalValue_) * 100.0;
        const double candidate = change;
        const double latest = latestFloat();
        setLatestFloat(static_cast<float>(candidate > latest ? candidate : latest));
    }
    latestTotalValue_ = value;
    storeLatestResultIfNecessary();
}

}  // namespace qv::sim
