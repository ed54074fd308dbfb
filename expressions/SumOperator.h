#pragma once

#include "AccumulatingRangeOperator.h"

namespace qv::expr {

// The subject's values over the run added up, oldest first: floats in single precision, integers
// exactly and then saturated at the 32-bit limits. Integer-valued when the subject is.
class SumOperator final : public AccumulatingRangeOperator {
    QV_EXPRESSION_KIND(SumOperator, AccumulatingRangeOperator)
    explicit SumOperator(SubExpressions subExpressions) : AccumulatingRangeOperator(std::move(subExpressions)) {}

    static DescriptionRecord userDescriptionDictionary();

    bool hasFloatValue() const override { return true; }
    bool hasIntegerValue() const override { return subExpressionHasIntegerValue(0); }
    float floatValueForDictionary(EvaluationDictionary& dictionary) override;
    int32_t integerValueForDictionary(EvaluationDictionary& dictionary) override;

protected:
    bool foldsSubjectFloats() const override { return true; }
};

}  // namespace qv::expr
