/*
 * Describes the two float slots shared by float operators and evaluates both sides before handing
 * the values to the subclass's operation.
 */
#include "FloatBinaryOperator.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(FloatBinaryOperator);

const ParameterDescriptions& FloatBinaryOperator::parameterDescriptions()
{
    // Built once on the first call and shared by later ones; the left slot comes first.
    static const ParameterDescriptions slots{
        ParameterDescription::parameterDescriptionNumericType(
            FloatType, nullptr, false, QStringLiteral("Left-Hand-Side (LHS) Expression"),
            QStringLiteral("The left-hand side of the operation.")),
        ParameterDescription::parameterDescriptionNumericType(
            FloatType, nullptr, false, QStringLiteral("Right-Hand-Side (RHS) Expression"),
            QStringLiteral("The right-hand side of the operation.")),
    };
    return slots;
}

float FloatBinaryOperator::floatValueForDictionary(EvaluationDictionary& dictionary)
{
    // Separate statements fix the order, since C++ leaves the evaluation order of function
    // arguments unspecified.
    const float l = lhs()->floatValueForDictionary(dictionary);
    const float r = rhs()->floatValueForDictionary(dictionary);
    return floatValueForLHS(l, r);
}

}  // namespace qv::expr
