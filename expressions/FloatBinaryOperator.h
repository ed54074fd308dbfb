#pragma once

#include "BinaryOperator.h"

namespace qv::expr {

// An operator over two numbers giving a float, computed from the sides' float values (left
// first).
class FloatBinaryOperator : public BinaryOperator {
    QV_EXPRESSION_KIND(FloatBinaryOperator, BinaryOperator)
    using BinaryOperator::BinaryOperator;

    static const ParameterDescriptions& parameterDescriptions();

    bool hasFloatValue() const override { return true; }
    float floatValueForDictionary(EvaluationDictionary& dictionary) override;
    virtual float floatValueForLHS(float lhs, float rhs) const = 0;

protected:
    // The evaluation above with K's operation called directly, for the final operator kinds.
    template <class K>
    float floatValueOfKindForDictionary(EvaluationDictionary& dictionary)
    {
        const float l = lhs()->floatValueForDictionary(dictionary);
        const float r = rhs()->floatValueForDictionary(dictionary);
        return static_cast<const K&>(*this).K::floatValueForLHS(l, r);
    }
};

}  // namespace qv::expr
