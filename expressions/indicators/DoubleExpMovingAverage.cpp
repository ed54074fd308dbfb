/*
 * Defines the DEMA expression kind and the text users see for it; the averaging itself is
 * TA-Lib's, selected by the name in the header.
 */
#include "DoubleExpMovingAverage.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(DoubleExpMovingAverage);

DescriptionRecord DoubleExpMovingAverage::userDescriptionDictionary()
{
    // If the average stands at 10 and the average of that average at 9, the result is 2 * 10 - 9 =
    // 11.
    return {QStringLiteral("Double Exponential Moving Average"),
            {QStringLiteral("DExpMovingAverage"), QStringLiteral("DEMA")},
            {MovingAverageCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Calculates the Double Exponential Moving Average of an expression."),
            QStringLiteral("The double exponential moving average is twice the exponential moving average of the "
                           "subject minus the exponential moving average of that average. It lags the subject less "
                           "than a single exponential moving average of the same range.")};
}

}  // namespace qv::expr
