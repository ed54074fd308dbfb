#pragma once

#include "RangeLogicalOperator.h"

namespace qv::expr {

// True when the subject is true on at least one day of the run.
class RangeOrOperator final : public RangeLogicalOperator {
    QV_EXPRESSION_KIND(RangeOrOperator, RangeLogicalOperator)
    explicit RangeOrOperator(SubExpressions subExpressions) : RangeLogicalOperator(std::move(subExpressions)) {}

    static DescriptionRecord userDescriptionDictionary();

    bool booleanValueForDictionary(EvaluationDictionary& dictionary) override
    {
        return foldedForDictionary<std::logical_or<bool>, false>(dictionary);
    }
};

}  // namespace qv::expr
