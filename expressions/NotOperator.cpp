/*
 * Describes logical negation for the library and declares its single argument slot; the negation
 * itself is inline in the class.
 */
#include "NotOperator.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(NotOperator);

const ParameterDescriptions& NotOperator::parameterDescriptions()
{
    // The one slot has index 0, the position that booleanValueForDictionary reads. It may vary
    // from day to day, and any boolean value is accepted.
    static const ParameterDescriptions slots{
        ParameterDescription::parameterDescriptionNumericType(
            BooleanType, nullptr, false, QStringLiteral("Subject expression"),
            QStringLiteral("Expression that is subject to the operation.")),
    };
    return slots;
}

DescriptionRecord NotOperator::userDescriptionDictionary()
{
    return {QStringLiteral("Not"),
            {QStringLiteral("Not")},
            {LogicalOperatorCategory},
            QStringLiteral("Applies the logical not operator to a boolean expression."),
            QStringLiteral("A Not expression is true if its subexpression is false, and false if its "
                           "subexpression is true.")};
}

}  // namespace qv::expr
