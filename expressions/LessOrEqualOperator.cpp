/*
 * Registers the less-or-equal operator's kind and supplies its description.
 */
#include "LessOrEqualOperator.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(LessOrEqualOperator);

// The wording includes equality, in line with the <= that resultForLHSInt applies; change the two
// together.
DescriptionRecord LessOrEqualOperator::userDescriptionDictionary()
{
    return {QStringLiteral("Less or Equal Operator"),
            {QStringLiteral("LessOrEqual"), QStringLiteral("LE")},
            {ArithmeticCategory, ComparisonCategory},
            QStringLiteral("Determines whether one expression is less than or equal to another."),
            QStringLiteral("The less-or-equal operator is true when the first subexpression's value is less than or equal to the second's.")};
}

}  // namespace qv::expr
