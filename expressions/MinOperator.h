/*
 * Gives the smaller of two values, computed in float or in integer arithmetic.
 */
#pragma once

#include "IntegerBinaryOperator.h"

namespace qv::expr {

class MinOperator final : public IntegerBinaryOperator {
    QV_EXPRESSION_KIND(MinOperator, IntegerBinaryOperator)
    using IntegerBinaryOperator::IntegerBinaryOperator;

    static DescriptionRecord userDescriptionDictionary();
    // For 2 and 5, 2 < 5 holds and gives 2. Equal sides, or a NaN on either side, give rhs.
    float floatValueForLHS(float lhs, float rhs) const override { return lhs < rhs ? lhs : rhs; }
    int32_t integerValueForLHS(int32_t lhs, int32_t rhs) const override { return rhs < lhs ? rhs : lhs; }
    float floatValueForDictionary(EvaluationDictionary& dictionary) override
    {
        // Naming the class calls its operation directly instead of through the virtual table.
        return floatValueOfKindForDictionary<MinOperator>(dictionary);
    }
    int32_t integerValueForDictionary(EvaluationDictionary& dictionary) override
    {
        return integerValueOfKindForDictionary<MinOperator>(dictionary);
    }
};

}  // namespace qv::expr
