/*
 * Compares two operands for equality, exactly for integers and by absolute difference for floats,
 * through the base's shared comparison routine.
 */
#pragma once

#include "ComparisonOperator.h"

#include <cmath>

namespace qv::expr {

class EqualsOperator final : public ComparisonOperator {
    QV_EXPRESSION_KIND(EqualsOperator, ComparisonOperator)
    using ComparisonOperator::ComparisonOperator;

    static DescriptionRecord userDescriptionDictionary();
    bool booleanValueForDictionary(EvaluationDictionary& dictionary) override
    {
        return compareForDictionary<EqualsOperator>(dictionary);
    }
    bool resultForLHSInt(int32_t lhs, int32_t rhs) const override { return lhs == rhs; }
    bool resultForLHSFloat(float lhs, float rhs) const override
    {
        const float d = lhs - rhs;
        // The bound is strict, and a NaN operand makes the comparison false.
        return std::fabs(d) < FLOAT_PRECISION;
    }
};

}  // namespace qv::expr
