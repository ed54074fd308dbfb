#pragma once

#include "CrossingOperator.h"

namespace qv::expr {

// True when on some later day of the run whether the first subject is greater than the second
// differs from the first day. Equal counts as not greater: touching from above is a crossing,
// touching from below is not.
class CrossOperator final : public CrossingOperator {
    QV_EXPRESSION_KIND(CrossOperator, CrossingOperator)
    explicit CrossOperator(SubExpressions subExpressions) : CrossingOperator(std::move(subExpressions)) {}

    static DescriptionRecord userDescriptionDictionary();

    bool booleanValueForDictionary(EvaluationDictionary& dictionary) override;
};

}  // namespace qv::expr
