#pragma once

#include "AccumulatingRangeOperator.h"

namespace qv::expr {

// The smallest value of the subject over the run: a later day's value replaces the smallest so
// far unless it is greater. Integer-valued when the subject is.
class MinRangeOperator final : public AccumulatingRangeOperator {
    QV_EXPRESSION_KIND(MinRangeOperator, AccumulatingRangeOperator)
    explicit MinRangeOperator(SubExpressions subExpressions) : AccumulatingRangeOperator(std::move(subExpressions)) {}

    static DescriptionRecord userDescriptionDictionary();

    bool hasFloatValue() const override { return true; }
    bool hasIntegerValue() const override { return subExpressionHasIntegerValue(0); }
    float floatValueForDictionary(EvaluationDictionary& dictionary) override;
    int32_t integerValueForDictionary(EvaluationDictionary& dictionary) override;

protected:
    bool foldsSubjectFloats() const override { return true; }
};

}  // namespace qv::expr
