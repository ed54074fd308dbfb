/*
 * Supplies the less-or-equal tests that the shared comparison code applies to two values.
 */
#pragma once

#include "ComparisonOperator.h"

namespace qv::expr {

class LessOrEqualOperator final : public ComparisonOperator {
    QV_EXPRESSION_KIND(LessOrEqualOperator, ComparisonOperator)
    using ComparisonOperator::ComparisonOperator;

    static DescriptionRecord userDescriptionDictionary();
    bool booleanValueForDictionary(EvaluationDictionary& dictionary) override
    {
        return compareForDictionary<LessOrEqualOperator>(dictionary);
    }
    bool resultForLHSInt(int32_t lhs, int32_t rhs) const override { return lhs <= rhs; }
    bool resultForLHSFloat(float lhs, float rhs) const override
    {
        // A left side above the right by up to FLOAT_PRECISION still counts as equal; integers are
        // compared exactly.
        const float d = lhs - rhs;
        return d <= FLOAT_PRECISION;
    }
};

}  // namespace qv::expr
