/*
 * Combines two boolean subexpressions, asking the left one first.
 */
#pragma once

#include "LogicalOperator.h"

namespace qv::expr {

class OrOperator final : public LogicalOperator {
    QV_EXPRESSION_KIND(OrOperator, LogicalOperator)
    using LogicalOperator::LogicalOperator;

    static DescriptionRecord userDescriptionDictionary();
    bool booleanValueForDictionary(EvaluationDictionary& dictionary) override
    {
        // When the left side is true, the right side is not evaluated for this dictionary.
        return lhs()->booleanValueForDictionary(dictionary) || rhs()->booleanValueForDictionary(dictionary);
    }
};

}  // namespace qv::expr
