/*
 * Supplies the four argument slots shared by the crossing kinds; the day loop and the directed
 * fold are templates in the class.
 */
#include "CrossingOperator.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(CrossingOperator);

const ParameterDescriptions& CrossingOperator::parameterDescriptions()
{
    // The order matches the indexes used by the class: subjects at 0 and 1, and the run arguments
    // at 2 and 3, which the constructor passes to its base.
    static const ParameterDescriptions slots{
        ParameterDescription::parameterDescriptionNumericType(
            FloatType, nullptr, false, QStringLiteral("First subject expression"),
            QStringLiteral("First expression in the comparison.")),
        ParameterDescription::parameterDescriptionNumericType(
            FloatType, nullptr, false, QStringLiteral("Second subject expression"),
            QStringLiteral("Second expression in the comparison.")),
        numberOfDaysParameter(1),
        lastDayParameter(),
    };
    return slots;
}

}  // namespace qv::expr
