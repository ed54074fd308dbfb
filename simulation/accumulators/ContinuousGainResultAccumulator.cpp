#include "ContinuousGainResultAccumulator.h"

#include "expressions/ExpressionConstants.h"

namespace qv::sim {

const ResultAccumulatorClass& ContinuousGainResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("ContinuousGainResultAccumulator"), QStringLiteral("Cont. gain"),
                                            ResultFormatter::make(ResultFormatter::Kind::ExtremePercentage), &make);
    return cls;
}

void ContinuousGainResultAccumulator::simulationWillBegin(const Notification& notification)
{
    latestTotalValue_ = valueAtStartOfGain_ = startingBalance(notification);
    setLatestFloat(0.0f);
    storeLatestResultIfNecessary();
}

void ContinuousGainResultAccumulator::dayDidEnd(const Notification& notification)
{
    const float value = dayData(notification).accountValueAtClose();
    const float change = value - latestTotalValue_;
    if (change <= 0.0f) {
        valueAtStartOfGain_ = value;
    } else if (valueAtStartOfGain_ >= expr::FLOAT_PRECISION) {
        const double gain = static_cast<double>((value - valueAtStartOfGain_) / valueAtStartOfGain_) * 100.0;
        const double latest = latestFloat();
        setLatestFloat(static_cast<float>(gain > latest ? gain : latest));
    }
    latestTotalValue_ = value;
    storeLatestResultIfNecessary();
}

}  // namespace qv::sim
