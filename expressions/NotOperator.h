/*
 * Negates one boolean subexpression, which is evaluated again on each call because no result is
 * stored here.
 */
#pragma once

#include "BranchExpression.h"

namespace qv::expr {

class NotOperator final : public BranchExpression {
    QV_EXPRESSION_KIND(NotOperator, BranchExpression)
    using BranchExpression::BranchExpression;

    static const ParameterDescriptions& parameterDescriptions();
    static DescriptionRecord userDescriptionDictionary();

    bool hasBooleanValue() const override { return true; }
    bool booleanValueForDictionary(EvaluationDictionary& dictionary) override
    {
        // Relies on slot 0 being declared BooleanType in parameterDescriptions.
        return !subExpression(0)->booleanValueForDictionary(dictionary);
    }
};

}  // namespace qv::expr
