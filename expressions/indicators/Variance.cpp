/*
 * Supplies the catalogue text and the argument slots of the variance indicator.
 */
#include "Variance.h"

#include "TALibSlots.h"
#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(Variance);

// The sum is divided by the number of days, not by one less: the values 1 and 3 have the mean 2
// and the variance (1 + 1) / 2 = 1.
DescriptionRecord Variance::userDescriptionDictionary()
{
    return {QStringLiteral("Variance"),
            {QStringLiteral("Variance")},
            {StatisticalCategory, VolatilityCategory, IndicatorCategory},
            QStringLiteral("Calculates the variance of an expression."),
            QStringLiteral("The variance of the subject over the range of days: the mean of the squared differences "
                           "between each day's value and the mean of the range.")};
}

// The subject must stay in slot 0, where the header's subject slots look for it; the period starts
// at 2.
const ParameterDescriptions& Variance::parameterDescriptions()
{
    static const ParameterDescriptions slots =
        subjectPeriodSlots(QStringLiteral("Expression for which the variance will be generated."), 2,
                           QStringLiteral("Day index for which the expression is generated."));
    return slots;
}

}  // namespace qv::expr
