/*
 * Registers the two-operand maximum's kind and supplies its description; the parameter slots are
 * inherited from FloatBinaryOperator.
 */
#include "MaxOperator.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(MaxOperator);

DescriptionRecord MaxOperator::userDescriptionDictionary()
{
    return {QStringLiteral("Maximum"),
            {QStringLiteral("Max")},
            {ComparisonCategory},
            QStringLiteral("Finds the maximum value of two expressions."),
            QStringLiteral("The Max function compares two expressions, and takes its value from the greater of the two.")};
}

}  // namespace qv::expr
