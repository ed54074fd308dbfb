/*
 * Subtracts the right operand from the left, in float or integer arithmetic. The dictionary
 * evaluations pass this class to the base's templates, which serve the two value types separately.
 */
#pragma once

#include "IntegerBinaryOperator.h"

namespace qv::expr {

class SubtractOperator final : public IntegerBinaryOperator {
    QV_EXPRESSION_KIND(SubtractOperator, IntegerBinaryOperator)
    using IntegerBinaryOperator::IntegerBinaryOperator;

    static DescriptionRecord userDescriptionDictionary();
    float floatValueForLHS(float lhs, float rhs) const override { return lhs - rhs; }
    // Widened before subtracting, so the difference cannot overflow: the lowest 32-bit integer
    // less 1 stays at that limit.
    int32_t integerValueForLHS(int32_t lhs, int32_t rhs) const override { return saturatingInt(int64_t(lhs) - rhs); }
    float floatValueForDictionary(EvaluationDictionary& dictionary) override
    {
        return floatValueOfKindForDictionary<SubtractOperator>(dictionary);
    }
    int32_t integerValueForDictionary(EvaluationDictionary& dictionary) override
    {
        return integerValueOfKindForDictionary<SubtractOperator>(dictionary);
    }
};

}  // namespace qv::expr
