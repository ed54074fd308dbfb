/*
 * Registers the common kind of the logical operators and describes their two operands.
 */
#include "LogicalOperator.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(LogicalOperator);

const ParameterDescriptions& LogicalOperator::parameterDescriptions()
{
    // Both slots ask for BooleanType, where FloatBinaryOperator asks for FloatType. The list is
    // built once and returned by reference, left slot first.
    static const ParameterDescriptions slots{
        ParameterDescription::parameterDescriptionNumericType(
            BooleanType, nullptr, false, QStringLiteral("Left-Hand-Side (LHS) Expression"),
            QStringLiteral("The left-hand side of the operation.")),
        ParameterDescription::parameterDescriptionNumericType(
            BooleanType, nullptr, false, QStringLiteral("Right-Hand-Side (RHS) Expression"),
            QStringLiteral("The right-hand side of the operation.")),
    };
    return slots;
}

}  // namespace qv::expr
