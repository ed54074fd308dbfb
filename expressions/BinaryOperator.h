#pragma once

#include "BranchExpression.h"

namespace qv::expr {

// A kind with a left-hand and a right-hand side.
class BinaryOperator : public BranchExpression {
    QV_EXPRESSION_KIND(BinaryOperator, BranchExpression)
    using BranchExpression::BranchExpression;

    Expression* lhs() const { return subExpression(0); }
    Expression* rhs() const { return subExpression(1); }

protected:
    bool bothSidesHaveIntegerValue() const
    {
        return subExpressionHasIntegerValue(0) && subExpressionHasIntegerValue(1);
    }
};

}  // namespace qv::expr
