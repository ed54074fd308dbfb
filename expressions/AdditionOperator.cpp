/*
 * Defines the addition kind and the texts that present it to users: its display name, the
 * expression name Add, its category and two descriptions.
 */
#include "AdditionOperator.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(AdditionOperator);

DescriptionRecord AdditionOperator::userDescriptionDictionary()
{
    return {QStringLiteral("Addition Operator"),
            {QStringLiteral("Add")},
            {ArithmeticCategory},
            QStringLiteral("Adds two expressions together."),
            QStringLiteral("The addition operator (+) sums the values of the two subexpressions.")};
}

}  // namespace qv::expr
