/*
 * Registers the greater-or-equal operator's kind and supplies its description.
 */
#include "GreaterOrEqualOperator.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(GreaterOrEqualOperator);

// The record names two categories, arithmetic and comparison, and states that equal values give
// true; keep the text in step with the comparison.
DescriptionRecord GreaterOrEqualOperator::userDescriptionDictionary()
{
    return {QStringLiteral("Greater-or-Equal Operator"),
            {QStringLiteral("GreaterOrEqual"), QStringLiteral("GE")},
            {ArithmeticCategory, ComparisonCategory},
            QStringLiteral("Determines whether one expression is greater than or equal to another."),
            QStringLiteral("The greater-or-equal operator is true when the first subexpression's value is greater than or equal to the second's.")};
}

}  // namespace qv::expr
