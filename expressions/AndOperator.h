/*
 * Joins two boolean subexpressions into one that is true when both are, evaluating them from left
 * to right.
 */
#pragma once

#include "LogicalOperator.h"

namespace qv::expr {

class AndOperator final : public LogicalOperator {
    QV_EXPRESSION_KIND(AndOperator, LogicalOperator)
    using LogicalOperator::LogicalOperator;

    static DescriptionRecord userDescriptionDictionary();
    bool booleanValueForDictionary(EvaluationDictionary& dictionary) override
    {
        // The right side is evaluated only when the left is true, so its failures cannot surface
        // after a false left side.
        return lhs()->booleanValueForDictionary(dictionary) && rhs()->booleanValueForDictionary(dictionary);
    }
};

}  // namespace qv::expr
