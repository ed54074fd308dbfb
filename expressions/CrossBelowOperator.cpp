/*
 * The mirror image of the upward crossing: the same day loop and the same fold, with both
 * comparisons turned round by the template argument. Only the description and that argument belong
 * to this kind.
 */
#include "CrossBelowOperator.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(CrossBelowOperator);

DescriptionRecord CrossBelowOperator::userDescriptionDictionary()
{
    return {QStringLiteral("Cross Below"),
            {QStringLiteral("CrossBelow"), QStringLiteral("CB")},
            {ComparisonCategory, RangeOperatorCategory},
            QStringLiteral("Determines if one expression crosses below another in a given range of days."),
            QStringLiteral("Determines whether two expressions cross in a range of days, with the first of "
                           "the two expressions crossing below the second one. The first subexpression must "
                           "be larger than the second at the beginning of the range, and must be smaller "
                           "than the other subexpression at end of the range. The number of times the two "
                           "expressions cross in the range is not of importance.")};
}

bool CrossBelowOperator::booleanValueForDictionary(EvaluationDictionary& dictionary)
{
    // With false, the first day needs a > b and the last a < b. Subjects 3, 1, 1 against 2, 2, 2
    // give true, while 3, 1, 2 give false because the run ends level. On a one-day run both tests
    // apply to the same pair and cannot both hold.
    return crossingForDictionary<DirectedCrossing<false>>(dictionary);
}

}  // namespace qv::expr
