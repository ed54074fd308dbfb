#pragma once

#include "SubjectFoldOperator.h"

namespace qv::expr {

// The subject's values over the run added up, oldest first: floats in single precision, integers
// exactly and then saturated at the 32-bit limits. Integer-valued when the subject is.
class SumOperator final : public SubjectFoldOperator {
    QV_EXPRESSION_KIND(SumOperator, SubjectFoldOperator)
    explicit SumOperator(SubExpressions subExpressions) : SubjectFoldOperator(std::move(subExpressions)) {}

    static DescriptionRecord userDescriptionDictionary();

    float floatValueForDictionary(EvaluationDictionary& dictionary) override;
    int32_t integerValueForDictionary(EvaluationDictionary& dictionary) override;
};

}  // namespace qv::expr
