/*
 * Supplies the texts and the parameter list of the standard deviation, and defines its kind. The
 * value comes from TA-Lib's STDDEV function, which divides by the number of values: 2 and 4 give
 * 1.
 */
#include "StandardDeviation.h"

#include "TALibSlots.h"
#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(StandardDeviation);

DescriptionRecord StandardDeviation::userDescriptionDictionary()
{
    return {QStringLiteral("Standard Deviation"),
            {QStringLiteral("StandardDeviation"), QStringLiteral("StdDev")},
            {StatisticalCategory, VolatilityCategory, IndicatorCategory},
            QStringLiteral("Calculates the standard deviation of an expression."),
            QStringLiteral("The standard deviation of the subject over the range of days: the square root of the "
                           "variance, a measure of how far the values of the range spread around their mean.")};
}

// The function also takes a multiplier for the deviation. It has no slot in this list; the class
// supplies it through PeriodAndUnitDeviation.
const ParameterDescriptions& StandardDeviation::parameterDescriptions()
{
    static const ParameterDescriptions slots =
        subjectPeriodSlots(QStringLiteral("Expression for which the standard deviation will be generated."), 2,
                           QStringLiteral("Day index for which the expression is generated."));
    return slots;
}

}  // namespace qv::expr
