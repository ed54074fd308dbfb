/*
 * Declares a one-argument function that offers its rounded result both as an integer and as a
 * float, the float being derived from the integer.
 */
#pragma once

#include "BranchExpression.h"

namespace qv::expr {

// The nearest integer; halves round toward positive infinity, negative numbers included.
class RoundFunction final : public BranchExpression {
    QV_EXPRESSION_KIND(RoundFunction, BranchExpression)
    using BranchExpression::BranchExpression;

    static const ParameterDescriptions& parameterDescriptions();
    static DescriptionRecord userDescriptionDictionary();

    bool hasFloatValue() const override { return true; }
    float floatValueForDictionary(EvaluationDictionary& dictionary) override;
    // Holds for a float subject too, since rounding makes the result whole.
    bool hasIntegerValue() const override { return true; }
    int32_t integerValueForDictionary(EvaluationDictionary& dictionary) override;
};

}  // namespace qv::expr
