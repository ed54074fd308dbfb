/*
 * Registers the two-operand minimum's kind and supplies its description; the parameter slots are
 * inherited from FloatBinaryOperator.
 */
#include "MinOperator.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(MinOperator);

DescriptionRecord MinOperator::userDescriptionDictionary()
{
    return {QStringLiteral("Minimum"),
            {QStringLiteral("Min")},
            {ComparisonCategory},
            QStringLiteral("Finds the minimum value of two expressions."),
            QStringLiteral("The Min function compares two expressions, and takes its value from the smaller of the two.")};
}

}  // namespace qv::expr
