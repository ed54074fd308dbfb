/*
 * Defines the EMA expression kind and its user-facing description, while the header picks the
 * TA-Lib function that does the averaging.
 */
#include "ExponentialMovingAverage.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(ExponentialMovingAverage);

DescriptionRecord ExponentialMovingAverage::userDescriptionDictionary()
{
    // For N = 9 the factor is 1 - 2/10 = 0.8, so going back from the latest day the weights run in
    // the ratio 1, 0.8, 0.64 and so on.
    return {QStringLiteral("Exponential Moving Average (EMA)"),
            {QStringLiteral("ExpMovingAverage"), QStringLiteral("EMA")},
            {MovingAverageCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Determines the Exponential Moving Average of an expression."),
            QStringLiteral("The exponential moving average weights the days of its range so that each day counts "
                           "more than the one before it: the weight of a day falls off by the factor 1 - 2/(N + 1) "
                           "for every day it lies further back, N being the range of days. It follows the subject "
                           "more closely than a simple moving average of the same range.")};
}

}  // namespace qv::expr
