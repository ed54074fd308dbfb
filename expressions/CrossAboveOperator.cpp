/*
 * Describes the upward crossing and evaluates it by handing a fold to the day loop of the base.
 * The loop computes both subjects on each day, and the fold keeps one flag, set on the first day
 * and confirmed or cleared on the last.
 */
#include "CrossAboveOperator.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(CrossAboveOperator);

DescriptionRecord CrossAboveOperator::userDescriptionDictionary()
{
    return {QStringLiteral("Cross Above"),
            {QStringLiteral("CrossAbove"), QStringLiteral("CA")},
            {ComparisonCategory, RangeOperatorCategory},
            QStringLiteral("Determines if one expression crosses above another in a given range of days."),
            QStringLiteral("Determines whether two expressions cross in a range of days, with the first of "
                           "the two expressions crossing above the second one. The first subexpression must "
                           "be smaller than the second at the beginning of the range, and must be larger "
                           "than the other subexpression at end of the range. The number of times the two "
                           "expressions cross in the range is not of importance.")};
}

bool CrossAboveOperator::booleanValueForDictionary(EvaluationDictionary& dictionary)
{
    // With true, the first day needs a < b and the last a > b. Subjects 1, 5, 3 against 2, 2, 2
    // give true; 2, 5, 3 give false, since the equal start is not below.
    return crossingForDictionary<DirectedCrossing<true>>(dictionary);
}

}  // namespace qv::expr
