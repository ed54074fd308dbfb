#pragma once

#include "DerivedExpression.h"

namespace qv::expr {

// MACD: the short exponential moving average of the subject minus the long one, as the tree
// Sub(EMA(S, short, last), EMA(S, long, last)). Arguments: subject, long period, short period,
// last day; the long period is at least the short one. Periods start at 2, the exponential
// average's own smallest.
class MovingAverageConvergeDiverge final : public DerivedExpression {
    QV_EXPRESSION_KIND(MovingAverageConvergeDiverge, DerivedExpression)
    using DerivedExpression::DerivedExpression;

    static const ParameterDescriptions& parameterDescriptions();
    static const ParameterRelationships& parameterRelationships();
    static DescriptionRecord userDescriptionDictionary();

protected:
    ExpressionPtr createEvaluationExpression() const override;
};

}  // namespace qv::expr
