/*
 * Raises an error that names the function and the parameter when an argument lies outside its
 * range. Both Validate functions build the exception with an inclusive range and then let it test
 * the value, so the range and the message travel in one object.
 */
#include "ParameterRangeException.h"

#include "ExpressionConstants.h"

namespace qv::expr {

// The text names the parameter before the function, so the two names go to arg in the reverse of
// the constructor's order.
ParameterRangeException::ParameterRangeException(const QString& functionName,
                                                 const QString& parameterName,
                                                 const Range& allowedRange)
    : Exception(ExceptionName::BadlyFormedExpression,
                QStringLiteral("The value of the %1 parameter in the function %2 falls outside the "
                               "allowed range.")
                    .arg(parameterName, functionName)),
      allowedRange_(allowedRange)
{
}

void ParameterRangeException::raiseIfNeededForNumber(const Number& number) const
{
    // This throws a copy, so the object itself may be a temporary, as it is in the Validate
    // functions. The copy has this static type, and a derived class would lose its own part.
    if (!allowedRange_.numberIsConstrained(number)) throw *this;
}

void ValidateFloatRange(const QString& functionName, const QString& parameterName, float lower,
                        float upper, float value)
{
    // Both bounds are allowed values. A NaN is refused, since it compares false with either bound.
    ParameterRangeException(functionName, parameterName,
                            Range(Number::numberWithFloat(lower), Number::numberWithFloat(upper), true, true))
        .raiseIfNeededForNumber(Number::numberWithFloat(value));
}

void ValidateIntRange(const QString& functionName, const QString& parameterName, int32_t lower,
                      int32_t upper, int32_t value)
{
    ParameterRangeException(functionName, parameterName,
                            Range(Number::numberWithInt(lower), Number::numberWithInt(upper), true, true))
        .raiseIfNeededForNumber(Number::numberWithInt(value));
}

}  // namespace qv::expr
