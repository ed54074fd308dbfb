#pragma once

#include "BranchExpression.h"

namespace qv::expr {

// The first option when the condition is true, else the second; only the chosen option is
// evaluated. Integer-valued when both options are, float-valued when both options are.
class ChooseFunction final : public BranchExpression {
    QV_EXPRESSION_KIND(ChooseFunction, BranchExpression)
    using BranchExpression::BranchExpression;

    static const ParameterDescriptions& parameterDescriptions();
    static DescriptionRecord userDescriptionDictionary();

    bool hasIntegerValue() const override
    {
        return subExpressionHasIntegerValue(1) && subExpressionHasIntegerValue(2);
    }
    int32_t integerValueForDictionary(EvaluationDictionary& dictionary) override
    {
        return chosenOption(dictionary)->integerValueForDictionary(dictionary);
    }
    bool hasFloatValue() const override
    {
        return subExpressionHasFloatValue(1) && subExpressionHasFloatValue(2);
    }
    float floatValueForDictionary(EvaluationDictionary& dictionary) override
    {
        return chosenOption(dictionary)->floatValueForDictionary(dictionary);
    }

private:
    Expression* chosenOption(EvaluationDictionary& dictionary) const
    {
        return subExpression(subExpression(0)->booleanValueForDictionary(dictionary) ? 1 : 2);
    }
};

}  // namespace qv::expr
