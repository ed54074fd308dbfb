#pragma once

#include "SubjectFoldOperator.h"

namespace qv::expr {

// The largest value of the subject over the run; of equal values the oldest stays.
// Integer-valued when the subject is.
class MaxRangeOperator final : public SubjectFoldOperator {
    QV_EXPRESSION_KIND(MaxRangeOperator, SubjectFoldOperator)
    explicit MaxRangeOperator(SubExpressions subExpressions) : SubjectFoldOperator(std::move(subExpressions)) {}

    static DescriptionRecord userDescriptionDictionary();

    float floatValueForDictionary(EvaluationDictionary& dictionary) override;
    int32_t integerValueForDictionary(EvaluationDictionary& dictionary) override;
};

}  // namespace qv::expr
