/*
 * Supplies what the kind tells about itself: its three argument slots and its description. The
 * evaluation is inline in the class: the boolean argument is evaluated first and picks one of the
 * two options, and the request for an integer or float value is then passed on to that option
 * alone. An error that the other option would raise therefore never shows.
 */
#include "ChooseFunction.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(ChooseFunction);

const ParameterDescriptions& ChooseFunction::parameterDescriptions()
{
    // The order is fixed by chosenOption(), which reads index 0 as the condition, 1 as the value
    // for true and 2 as the value for false. Reordering the slots here without changing that
    // method would describe the wrong arguments.
    static const ParameterDescriptions slots{
        ParameterDescription::parameterDescriptionNumericType(
            BooleanType, nullptr, false, QStringLiteral("Boolean expression to base choice on"),
            QStringLiteral("Boolean expression that is used to decide which value to use.")),
        ParameterDescription::parameterDescriptionNumericType(
            FloatType, nullptr, false, QStringLiteral("First option expression"),
            QStringLiteral("First option expression, which is used if the boolean expression is true.")),
        ParameterDescription::parameterDescriptionNumericType(
            FloatType, nullptr, false, QStringLiteral("Second option expression"),
            QStringLiteral("Second option expression, which is used if the boolean expression is false.")),
    };
    return slots;
}

DescriptionRecord ChooseFunction::userDescriptionDictionary()
{
    return {QStringLiteral("Choose"),
            {QStringLiteral("Choose"), QStringLiteral("if")},
            {ProgrammingCategory},
            QStringLiteral("Chooses between two the values of two expressions based on whether a "
                           "third expression is true or false."),
            QStringLiteral("Chooses between the values of two expressions, based on whether a third "
                           "expression is true or false. If the first expression is true, the value "
                           "of first option expression is used; otherwise the second option's value "
                           "is chosen. This can be used for simple branching operations, as found in "
                           "most programming languages.")};
}

}  // namespace qv::expr
