/*
 * Gives the larger of two values, computed in float or in integer arithmetic.
 */
#pragma once

#include "IntegerBinaryOperator.h"

namespace qv::expr {

class MaxOperator final : public IntegerBinaryOperator {
    QV_EXPRESSION_KIND(MaxOperator, IntegerBinaryOperator)
    using IntegerBinaryOperator::IntegerBinaryOperator;

    static DescriptionRecord userDescriptionDictionary();
    // For 2 and 5, 5 > 2 holds and gives 5. Equal sides, or a NaN on either side, give lhs.
    float floatValueForLHS(float lhs, float rhs) const override { return rhs > lhs ? rhs : lhs; }
    int32_t integerValueForLHS(int32_t lhs, int32_t rhs) const override { return lhs < rhs ? rhs : lhs; }
    float floatValueForDictionary(EvaluationDictionary& dictionary) override
    {
        // Naming the class calls its operation directly instead of through the virtual table.
        return floatValueOfKindForDictionary<MaxOperator>(dictionary);
    }
    int32_t integerValueForDictionary(EvaluationDictionary& dictionary) override
    {
        return integerValueOfKindForDictionary<MaxOperator>(dictionary);
    }
};

}  // namespace qv::expr
