#include "CrossingOperator.h"

#include "ExpressionKindFor.h"
#include "Range.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(CrossingOperator);

const ParameterDescriptions& CrossingOperator::parameterDescriptions()
{
    static const ParameterDescriptions slots{
        ParameterDescription::parameterDescriptionNumericType(
            FloatType, nullptr, false, QStringLiteral("First subject expression"),
            QStringLiteral("First expression in the comparison.")),
        ParameterDescription::parameterDescriptionNumericType(
            FloatType, nullptr, false, QStringLiteral("Second subject expression"),
            QStringLiteral("Second expression in the comparison.")),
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
