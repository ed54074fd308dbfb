/*
 * Holds the argument slots and the general evaluation shared by the comparisons. The number type
 * is chosen once from both sides, both are evaluated in it, and the virtual test of the concrete
 * kind decides the result. The template compareForDictionary() in the class repeats these steps,
 * so a change to one belongs in the other.
 */
#include "ComparisonOperator.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(ComparisonOperator);

const ParameterDescriptions& ComparisonOperator::parameterDescriptions()
{
    static const ParameterDescriptions slots{
        ParameterDescription::parameterDescriptionNumericType(
            FloatType, nullptr, false, QStringLiteral("Left-Hand-Side (LHS) Expression"),
            QStringLiteral("The left-hand side of the comparison.")),
        ParameterDescription::parameterDescriptionNumericType(
            FloatType, nullptr, false, QStringLiteral("Right-Hand-Side (RHS) Expression"),
            QStringLiteral("The right-hand side of the comparison.")),
    };
    return slots;
}

bool ComparisonOperator::booleanValueForDictionary(EvaluationDictionary& dictionary)
{
    // Integers stay out of float because it holds them exactly only up to 2^24: 16777217 and
    // 16777216 would become the same float and compare as equal.
    if (bothSidesHaveIntegerValue()) {
        // The right side goes first, so when both sides would raise, the right side's error is the
        // one reported.
        const int32_t r = rhs()->integerValueForDictionary(dictionary);
        const int32_t l = lhs()->integerValueForDictionary(dictionary);
        return resultForLHSInt(l, r);
    }
    const float r = rhs()->floatValueForDictionary(dictionary);
    const float l = lhs()->floatValueForDictionary(dictionary);
    return resultForLHSFloat(l, r);
}

}  // namespace qv::expr
