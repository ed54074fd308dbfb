/*
 * Defines the boolean-to-number kind, the texts shown to users, and the single boolean argument
 * slot against which the base class validates a node.
 */
#include "BooleanToNumberFunction.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(BooleanToNumberFunction);

const ParameterDescriptions& BooleanToNumberFunction::parameterDescriptions()
{
    // Built on the first call and then shared, so callers may keep the reference. Having one entry
    // makes type validation reject a node with any other number of subexpressions.
    static const ParameterDescriptions slots{
        ParameterDescription::parameterDescriptionNumericType(
            BooleanType, nullptr, false, QStringLiteral("Boolean expression to convert"),
            QStringLiteral("Boolean expression that is to be converted to a number.")),
    };
    return slots;
}

DescriptionRecord BooleanToNumberFunction::userDescriptionDictionary()
{
    return {QStringLiteral("Boolean To Number"),
            {QStringLiteral("BooleanToNumber"), QStringLiteral("BToN")},
            {ConversionCategory},
            QStringLiteral("Converts a boolean value to a number."),
            QStringLiteral("Converts a boolean value to a number by giving 1 for true, and 0 for false.")};
}

}  // namespace qv::expr
