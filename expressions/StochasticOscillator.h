#pragma once

#include "DerivedExpression.h"

namespace qv::expr {

// The stochastic oscillator %K over the price data: 100 times the mean, over the slowing days, of
// the close less the lowest low, divided by the mean of the highest high less the lowest low, each
// lowest low and highest high taken over the range of days ending on the day averaged. A ratio of
// means, not a mean of ratios; a slowing range of 1 gives the fast stochastic. Arguments: slowing
// range, number of days in the range, last day. Where the mean range is zero the value is 50.
class StochasticOscillator final : public DerivedExpression {
    QV_EXPRESSION_KIND(StochasticOscillator, DerivedExpression)
    using DerivedExpression::DerivedExpression;

    static const ParameterDescriptions& parameterDescriptions();
    static DescriptionRecord userDescriptionDictionary();

    float floatValueForDictionary(EvaluationDictionary& dictionary) override;

protected:
    ExpressionPtr createEvaluationExpression() const override;
};

}  // namespace qv::expr
