/*
 * Registers the less-than operator's kind and supplies its description.
 */
#include "LessThanOperator.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(LessThanOperator);

// The text promises a strict comparison, so equal values are not described as true, unlike in
// LessOrEqualOperator.
DescriptionRecord LessThanOperator::userDescriptionDictionary()
{
    return {QStringLiteral("Less-Than Operator"),
            {QStringLiteral("LessThan"), QStringLiteral("LT")},
            {ArithmeticCategory, ComparisonCategory},
            QStringLiteral("Determines whether one expression is less than another."),
            QStringLiteral("The less-than operator is true when the first subexpression's value is less than the second's.")};
}

}  // namespace qv::expr
