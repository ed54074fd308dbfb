/*
 * Supplies the catalogue text of the triple exponential moving average; the header adds only the
 * library function's name to the moving average base.
 */
#include "TripleExpMovingAverage.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(TripleExpMovingAverage);

// The factors 3, -3 and 1 add up to 1, so a constant subject is left unchanged: 3 * 10 - 3 * 10 +
// 10 = 10.
DescriptionRecord TripleExpMovingAverage::userDescriptionDictionary()
{
    return {QStringLiteral("Triple Exponential Moving Average"),
            {QStringLiteral("TripleExpMovingAverage"), QStringLiteral("TEMA")},
            {MovingAverageCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Determines the Triple Exponential Moving Average of an expression."),
            QStringLiteral("The triple exponential moving average combines a single, a double and a triple "
                           "exponential smoothing of the subject (three times the first, minus three times the "
                           "second, plus the third) so that it lags the subject even less than the double "
                           "exponential moving average.")};
}

}  // namespace qv::expr
