/*
 * Turns a boolean subexpression into a number that can be read as an integer or as a float, with
 * the integer evaluation doing the work for both.
 */
#pragma once

#include "BranchExpression.h"

namespace qv::expr {

// 1 for true, 0 for false.
class BooleanToNumberFunction final : public BranchExpression {
    QV_EXPRESSION_KIND(BooleanToNumberFunction, BranchExpression)
    using BranchExpression::BranchExpression;

    static const ParameterDescriptions& parameterDescriptions();
    static DescriptionRecord userDescriptionDictionary();

    bool hasIntegerValue() const override { return true; }
    int32_t integerValueForDictionary(EvaluationDictionary& dictionary) override
    {
        return subExpression(0)->booleanValueForDictionary(dictionary) ? 1 : 0;
    }
    bool hasFloatValue() const override { return true; }
    float floatValueForDictionary(EvaluationDictionary& dictionary) override
    {
        // Going through the integer evaluation keeps the two results in step; 0 and 1 convert to
        // float exactly.
        return static_cast<float>(integerValueForDictionary(dictionary));
    }
};

}  // namespace qv::expr
