#pragma once

#include "AccumulatingRangeOperator.h"

namespace qv::expr {

// The largest value of the subject over the run; of equal values the oldest stays.
// Integer-valued when the subject is.
class MaxRangeOperator final : public AccumulatingRangeOperator {
    QV_EXPRESSION_KIND(MaxRangeOperator, AccumulatingRangeOperator)
    explicit MaxRangeOperator(SubExpressions subExpressions) : AccumulatingRangeOperator(std::move(subExpressions)) {}

    static DescriptionRecord userDescriptionDictionary();

    bool hasFloatValue() const override { return true; }
    bool hasIntegerValue() const override { return subExpressionHasIntegerValue(0); }
    float floatValueForDictionary(EvaluationDictionary& dictionary) override;
    int32_t integerValueForDictionary(EvaluationDictionary& dictionary) override;

protected:
    bool foldsSubjectFloats() const override { return true; }
};

}  // namespace qv::expr
