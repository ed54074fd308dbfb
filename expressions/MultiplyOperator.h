/*
 * Multiplies two values, either as floats or as 32-bit integers whose product stops at the integer
 * limits instead of wrapping round.
 */
#pragma once

#include "IntegerBinaryOperator.h"

namespace qv::expr {

class MultiplyOperator final : public IntegerBinaryOperator {
    QV_EXPRESSION_KIND(MultiplyOperator, IntegerBinaryOperator)
    using IntegerBinaryOperator::IntegerBinaryOperator;

    static DescriptionRecord userDescriptionDictionary();
    float floatValueForLHS(float lhs, float rhs) const override { return lhs * rhs; }
    // Widening one operand first makes the multiplication 64-bit, where a product of two 32-bit
    // values fits: 100000 * 100000 = 10000000000 is then clamped to INT32_MAX.
    int32_t integerValueForLHS(int32_t lhs, int32_t rhs) const override { return saturatingInt(int64_t(lhs) * rhs); }
    float floatValueForDictionary(EvaluationDictionary& dictionary) override
    {
        return floatValueOfKindForDictionary<MultiplyOperator>(dictionary);
    }
    int32_t integerValueForDictionary(EvaluationDictionary& dictionary) override
    {
        return integerValueOfKindForDictionary<MultiplyOperator>(dictionary);
    }
};

}  // namespace qv::expr
