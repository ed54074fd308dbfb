#pragma once

#include "RangeLogicalOperator.h"

namespace qv::expr {

// True when the subject is true on every day of the run.
class RangeAndOperator final : public RangeLogicalOperator {
    QV_EXPRESSION_KIND(RangeAndOperator, RangeLogicalOperator)
    explicit RangeAndOperator(SubExpressions subExpressions) : RangeLogicalOperator(std::move(subExpressions)) {}

    static DescriptionRecord userDescriptionDictionary();

    bool booleanValueForDictionary(EvaluationDictionary& dictionary) override
    {
        return foldedForDictionary<std::logical_and<bool>, true>(dictionary);
    }
};

}  // namespace qv::expr
