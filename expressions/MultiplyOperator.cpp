/*
 * Defines the multiplication kind and the names, category and help text that describe it; the
 * arithmetic itself is inline in the class.
 */
#include "MultiplyOperator.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(MultiplyOperator);

DescriptionRecord MultiplyOperator::userDescriptionDictionary()
{
    return {QStringLiteral("Multiplication Operator"),
            {QStringLiteral("Multiply"), QStringLiteral("Mult")},
            {ArithmeticCategory},
            QStringLiteral("Multiplies two expressions together."),
            QStringLiteral("The multiplication operator multiplies the values of the subexpressions together.")};
}

}  // namespace qv::expr
