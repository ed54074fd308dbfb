/*
 * Supplies the catalogue text of the linearly weighted moving average, on top of the moving
 * average base.
 */
#include "WeightedMovingAverage.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(WeightedMovingAverage);

// Over three days the values 10, 10, 16, oldest first, give (1 * 10 + 2 * 10 + 3 * 16) / 6 = 13.
DescriptionRecord WeightedMovingAverage::userDescriptionDictionary()
{
    return {QStringLiteral("Weighted Moving Average"),
            {QStringLiteral("WeightedMovingAverage"), QStringLiteral("WMA")},
            {MovingAverageCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Determines the Weighted Moving Average of an expression."),
            QStringLiteral("The weighted moving average gives the days of its range linearly growing weights: the "
                           "oldest day counts once, the next twice, and the evaluated day N times, N being the range "
                           "of days.")};
}

}  // namespace qv::expr
