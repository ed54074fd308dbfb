#pragma once

#include "SubjectFoldOperator.h"

namespace qv::expr {

// The smallest value of the subject over the run: a later day's value replaces the smallest so
// far unless it is greater. Integer-valued when the subject is.
class MinRangeOperator final : public SubjectFoldOperator {
    QV_EXPRESSION_KIND(MinRangeOperator, SubjectFoldOperator)
    explicit MinRangeOperator(SubExpressions subExpressions) : SubjectFoldOperator(std::move(subExpressions)) {}

    static DescriptionRecord userDescriptionDictionary();

    float floatValueForDictionary(EvaluationDictionary& dictionary) override;
    int32_t integerValueForDictionary(EvaluationDictionary& dictionary) override;
};

}  // namespace qv::expr
