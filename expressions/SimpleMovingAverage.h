#pragma once

#include "AccumulatingRangeOperator.h"

namespace qv::expr {

// The mean of the subject over the run: the single-precision sum, oldest day first, divided by
// the number of days.
class SimpleMovingAverage final : public AccumulatingRangeOperator {
    QV_EXPRESSION_KIND(SimpleMovingAverage, AccumulatingRangeOperator)
    explicit SimpleMovingAverage(SubExpressions subExpressions) : AccumulatingRangeOperator(std::move(subExpressions)) {}

    static DescriptionRecord userDescriptionDictionary();

    bool hasFloatValue() const override { return true; }
    float floatValueForDictionary(EvaluationDictionary& dictionary) override;

protected:
    bool foldsSubjectFloats() const override { return true; }
};

}  // namespace qv::expr
