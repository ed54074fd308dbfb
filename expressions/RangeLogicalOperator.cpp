#include "RangeLogicalOperator.h"

#include "ExpressionKindFor.h"
#include "Range.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(RangeLogicalOperator);

const ParameterDescriptions& RangeLogicalOperator::parameterDescriptions()
{
    static const ParameterDescriptions slots{
        ParameterDescription::parameterDescriptionNumericType(
            BooleanType, nullptr, false, QStringLiteral("Subject expression"),
            QStringLiteral("Expression that is subject to the operation.")),
        ParameterDescription::parameterDescriptionNumericType(
            IntegerType, Range::intRangeWithLowerBound(1, 100000), true, QStringLiteral("Range of days"),
            QStringLiteral("Range of days used in the evaluation.")),
        ParameterDescription::parameterDescriptionNumericType(
            IntegerType, nullptr, true, QStringLiteral("Day index"),
            QStringLiteral("Day index for which the expression is generated.")),
    };
    return slots;
}

}  // namespace qv::expr
