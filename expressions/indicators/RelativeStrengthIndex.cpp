/*
 * Supplies the texts and the parameter list of the relative strength index, and defines its kind.
 * The value comes from TA-Lib's RSI function, called by TALibFunction.
 */
#include "RelativeStrengthIndex.h"

#include "TALibSlots.h"
#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(RelativeStrengthIndex);

// By the formula in the text, an average rise of 2 and an average fall of 1 give 100 - 100 / 3,
// about 66.7.
DescriptionRecord RelativeStrengthIndex::userDescriptionDictionary()
{
    return {QStringLiteral("Relative Strength Index (RSI)"),
            {QStringLiteral("RelativeStrengthIndex"), QStringLiteral("RSI")},
            {MomentumCategory, IndicatorCategory},
            QStringLiteral("Determines the Relative Strength Index (RSI) of an expression."),
            QStringLiteral("The relative strength index compares the subject's rises with its falls over the range "
                           "of days: 100 - 100 / (1 + average rise / average fall). It lies between 0 and 100; "
                           "values above 70 are commonly read as overbought, below 30 as oversold.")};
}

// The subject must come before the period, because the class takes them from its first and second
// slots.
const ParameterDescriptions& RelativeStrengthIndex::parameterDescriptions()
{
    static const ParameterDescriptions slots =
        subjectPeriodSlots(QStringLiteral("Expression for which the Relative Strength Indicator is calculated."), 2,
                           QStringLiteral("Day index for which the function is generated."));
    return slots;
}

}  // namespace qv::expr
