#include "ContinuousLossResultAccumulator.h"

#include "expressions/ExpressionConstants.h"

namespace qv::sim {

const ResultAccumulatorClass& ContinuousLossResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("ContinuousLossResultAccumulator"), QStringLiteral("Cont. loss"),
                                            ResultFormatter::make(ResultFormatter::Kind::ExtremePercentage), &make);
    return cls;
}

void ContinuousLossResultAccumulator::simulationWillBegin(const Notification& notification)
{
    latestTotalValue_ = valueAtStartOfLoss_ = startingBalance(notification);
    setLatestFloat(0.0f);
    storeLatestResultIfNecessary();
}

void ContinuousLossResultAccumulator::dayDidEnd(const Notification& notification)
{
    const float value = dayData(notification).accountValueAtClose();
    const float change = value - latestTotalValue_;
    if (change >= 0.0f) {
        valueAtStartOfLoss_ = value;
    } else if (valueAtStartOfLoss_ >= expr::FLOAT_PRECISION) {
        const double loss = static_cast<double>((valueAtStartOfLoss_ - value) / valueAtStartOfLoss_) * 100.0;
        const double latest = latestFloat();
        setLatestFloat(static_cast<float>(loss > latest ? loss : latest));
    }
    latestTotalValue_ = value;
    storeLatestResultIfNecessary();
}

}  // namespace qv::sim
