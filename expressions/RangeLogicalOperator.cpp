/*
 * Supplies the argument table for the operators that fold a boolean subject over days.
 */
#include "RangeLogicalOperator.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(RangeLogicalOperator);

const ParameterDescriptions& RangeLogicalOperator::parameterDescriptions()
{
    // A run of one day is allowed here, unlike in RangeOperator's own table, since folding one
    // value just gives that value.
    static const ParameterDescriptions slots{
        ParameterDescription::parameterDescriptionNumericType(
            BooleanType, nullptr, false, QStringLiteral("Subject expression"),
            QStringLiteral("Expression that is subject to the operation.")),
        numberOfDaysParameter(1),
        lastDayParameter(),
    };
    return slots;
}

}  // namespace qv::expr
