#pragma once

#include "FloatBinaryOperator.h"

namespace qv::expr {

// A float operator that also gives an integer when both sides are integer-valued, computed
// from the sides' integer values (left first).
class IntegerBinaryOperator : public FloatBinaryOperator {
    QV_EXPRESSION_KIND(IntegerBinaryOperator, FloatBinaryOperator)
    using FloatBinaryOperator::FloatBinaryOperator;

    bool hasIntegerValue() const override { return bothSidesHaveIntegerValue(); }
    int32_t integerValueForDictionary(EvaluationDictionary& dictionary) override;
    virtual int32_t integerValueForLHS(int32_t lhs, int32_t rhs) const = 0;

protected:
    template <class K>
    int32_t integerValueOfKindForDictionary(EvaluationDictionary& dictionary)
    {
        const int32_t l = lhs()->integerValueForDictionary(dictionary);
        const int32_t r = rhs()->integerValueForDictionary(dictionary);
        return static_cast<const K&>(*this).K::integerValueForLHS(l, r);
    }
};

}  // namespace qv::expr
