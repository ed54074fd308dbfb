#pragma once

#include "BinaryOperator.h"

namespace qv::expr {

// Compares two numbers, exactly when both sides are integer-valued, otherwise as floats with
// the tolerance FLOAT_PRECISION. The right side is evaluated first.
class ComparisonOperator : public BinaryOperator {
    QV_EXPRESSION_KIND(ComparisonOperator, BinaryOperator)
    using BinaryOperator::BinaryOperator;

    static const ParameterDescriptions& parameterDescriptions();

    bool hasBooleanValue() const override { return true; }
    bool booleanValueForDictionary(EvaluationDictionary& dictionary) override;
    virtual bool resultForLHSInt(int32_t lhs, int32_t rhs) const = 0;
    // Tests the single-precision difference lhs - rhs against the tolerance; a NaN side makes
    // every test false.
    virtual bool resultForLHSFloat(float lhs, float rhs) const = 0;

protected:
    // The evaluation above with K's tests called directly, for the final comparison kinds.
    template <class K>
    bool compareForDictionary(EvaluationDictionary& dictionary)
    {
        const K& self = static_cast<const K&>(*this);
        if (bothSidesHaveIntegerValue()) {
            const int32_t r = rhs()->integerValueForDictionary(dictionary);
            const int32_t l = lhs()->integerValueForDictionary(dictionary);
            return self.K::resultForLHSInt(l, r);
        }
        const float r = rhs()->floatValueForDictionary(dictionary);
        const float l = lhs()->floatValueForDictionary(dictionary);
        return self.K::resultForLHSFloat(l, r);
    }
};

}  // namespace qv::expr
