/*
 * Rounds the value of its one argument to a whole number. The integer evaluation does the work,
 * and the float evaluation only converts its result, so both follow the same rounding and limits.
 */
#include "RoundFunction.h"

#include "ExpressionKindFor.h"

#include <cmath>

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(RoundFunction);

const ParameterDescriptions& RoundFunction::parameterDescriptions()
{
    static const ParameterDescriptions slots{
        ParameterDescription::parameterDescriptionNumericType(
            FloatType, nullptr, false, QStringLiteral("Expression to round"),
            QStringLiteral("Expression which is to be rounded off to an integer value.")),
    };
    return slots;
}

DescriptionRecord RoundFunction::userDescriptionDictionary()
{
    return {QStringLiteral("Round"),
            {QStringLiteral("Round")},
            {ConversionCategory},
            QStringLiteral("Rounds a floating point value to the nearest integer."),
            QStringLiteral("Removes the decimal part of a floating point number. The nearest integer "
                           "(whole number) value is given instead. A value for which the decimal "
                           "portion is greater than or equal to 0.5 will be rounded up, and values "
                           "less than 0.5 are rounded down.")};
}

int32_t RoundFunction::integerValueForDictionary(EvaluationDictionary& dictionary)
{
    Expression* subject = subExpression(0);
    // An integer subject is already whole; going through float would lose digits beyond 2^24.
    if (subExpressionHasIntegerValue(0)) return subject->integerValueForDictionary(dictionary);
    const float x = subject->floatValueForDictionary(dictionary);
    // Beyond the 32-bit range floor and ceiling saturate; NaN gives 0.
    const int32_t f = saturatingIntFromFloat(std::floor(x));
    const int32_t c = saturatingIntFromFloat(std::ceil(x));
    const int32_t sum = saturatingInt(int64_t(c) + f);
    // The sum halved is the midpoint between floor and ceiling. For 2.5 it is 2.5, so the test
    // fails and 3 is returned; for -2.5 it is -2.5 and the result is -2. A float with a fraction
    // is below 2^23 in magnitude, so wherever the sum saturates f and c are equal and the choice
    // does not matter.
    return double(x) < double(sum) * 0.5 ? f : c;
}

float RoundFunction::floatValueForDictionary(EvaluationDictionary& dictionary)
{
    return static_cast<float>(integerValueForDictionary(dictionary));
}

}  // namespace qv::expr
