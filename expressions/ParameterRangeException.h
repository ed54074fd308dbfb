#pragma once

#include "Range.h"
#include "foundation/Exception.h"

namespace qv::expr {

// "BadlyFormedExpression" raised for a function argument outside its allowed range.
class ParameterRangeException : public Exception {
public:
    ParameterRangeException(const QString& functionName, const QString& parameterName,
                            const Range& allowedRange);

    const Range& allowedRange() const { return allowedRange_; }
    // Raises this exception when the range does not hold the number.
    void raiseIfNeededForNumber(const Number& number) const;

private:
    Range allowedRange_;
};

void ValidateFloatRange(const QString& functionName, const QString& parameterName, float lower,
                        float upper, float value);
void ValidateIntRange(const QString& functionName, const QString& parameterName, int32_t lower,
                      int32_t upper, int32_t value);

}  // namespace qv::expr
