#pragma once

#include "FloatBinaryOperator.h"

namespace qv::expr {

// Always a float, also over two integers. A zero divisor raises "DivideByZeroError".
class DivideOperator final : public FloatBinaryOperator {
    QV_EXPRESSION_KIND(DivideOperator, FloatBinaryOperator)
    using FloatBinaryOperator::FloatBinaryOperator;

    static DescriptionRecord userDescriptionDictionary();
    float floatValueForLHS(float lhs, float rhs) const override;
    float floatValueForDictionary(EvaluationDictionary& dictionary) override
    {
        return floatValueOfKindForDictionary<DivideOperator>(dictionary);
    }
};

}  // namespace qv::expr
