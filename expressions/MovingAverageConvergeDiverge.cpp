/*
 * Expresses the MACD as a tree of simpler expressions instead of computing it here: a subtraction
 * over two exponential moving averages that share a subject and a last day. The slot order set in
 * parameterDescriptions is the contract for the rest of the code. The relationship names slots 1
 * and 2, and createEvaluationExpression reads slots 0 to 3 by position, so a change to the slot
 * order must be carried into both.
 */
#include "MovingAverageConvergeDiverge.h"

#include "ExpressionKindFor.h"
#include "GreaterOrEqualRelationship.h"
#include "Range.h"
#include "SubtractOperator.h"
#include "indicators/ExponentialMovingAverage.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(MovingAverageConvergeDiverge);

const ParameterDescriptions& MovingAverageConvergeDiverge::parameterDescriptions()
{
    // The list is built on the first call and the same object is returned from then on. Only the
    // subject may vary from day to day; the two periods and the last day must be constant. The
    // subject and the last day carry no constraint on their values, shown by the nullptr.
    static const ParameterDescriptions slots{
        ParameterDescription::parameterDescriptionNumericType(
            FloatType, nullptr, false, QStringLiteral("Subject expression"),
            QStringLiteral("Subject expression for which MACD is calculated.")),
        ParameterDescription::parameterDescriptionNumericType(IntegerType, Range::intRangeWithLowerBound(2, 100000),
                                                              true, QStringLiteral("Long-range average period"),
                                                              QStringLiteral("The number of days in the long range.")),
        ParameterDescription::parameterDescriptionNumericType(IntegerType, Range::intRangeWithLowerBound(2, 100000),
                                                              true, QStringLiteral("Short-range average period"),
                                                              QStringLiteral("The number of days in the short range.")),
        ParameterDescription::parameterDescriptionNumericType(
            IntegerType, nullptr, true, QStringLiteral("Last day in ranges"),
            QStringLiteral("The index of the last day in both the long and short range. The day for which the MACD "
                           "is calculated.")),
    };
    return slots;
}

const ParameterRelationships& MovingAverageConvergeDiverge::parameterRelationships()
{
    // The indexes are 0-based slots and their order matters: the long period comes first, so 26
    // with 12 is accepted, 12 with 26 is refused, and equal periods pass.
    static const ParameterRelationships relationships{ParameterRelationship::parameterRelationshipWithParameterIndexes(
        {1, 2}, GreaterOrEqualRelationship::relationship())};
    return relationships;
}

DescriptionRecord MovingAverageConvergeDiverge::userDescriptionDictionary()
{
    return {QStringLiteral("Moving Average Convergence/Divergence"),
            {QStringLiteral("MACD")},
            {MomentumCategory, IndicatorCategory},
            QStringLiteral("Calculates the MACD of an expression."),
            QStringLiteral("Determines the Moving Average Convergence/Divergence (MACD) for an expression. This is the "
                           "difference of two different exponential moving averages, a short and a long one. In "
                           "particular, it is the short average of the expression, minus the long average of the "
                           "expression. The MACD would normally be applied to the close price, but here it can be "
                           "applied to any float or integer valued expression.")};
}

ExpressionPtr MovingAverageConvergeDiverge::createEvaluationExpression() const
{
    const SubExpressions& args = subExpressions();
    const ExpressionPtr& subject = args[0];
    // Both averages get the same subject and last-day arguments and differ only in the period,
    // slot 1 for the long one and slot 2 for the short one.
    auto longAverage = std::make_shared<ExponentialMovingAverage>(SubExpressions{subject, args[1], args[3]});
    auto shortAverage = std::make_shared<ExponentialMovingAverage>(SubExpressions{subject, args[2], args[3]});
    // The operand order sets the sign: a short average of 105 and a long one of 102 give 3.
    return std::make_shared<SubtractOperator>(SubExpressions{shortAverage, longAverage});
}

}  // namespace qv::expr
