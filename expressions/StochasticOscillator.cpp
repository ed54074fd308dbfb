/*
 * Computes the stochastic oscillator by building a tree of simpler expressions and letting
 * DerivedExpression evaluate it. The tree takes the close less the lowest low and the highest high
 * less the lowest low, averages each over the slowing days, and returns 100 times their quotient.
 * The float evaluation wraps the inherited one to give a value where the divisor is zero.
 */
#include "StochasticOscillator.h"

#include "ClosePrice.h"
#include "DivideOperator.h"
#include "ExpressionKindFor.h"
#include "HighPrice.h"
#include "Literal.h"
#include "LowPrice.h"
#include "MaxRangeOperator.h"
#include "MinRangeOperator.h"
#include "MultiplyOperator.h"
#include "Range.h"
#include "SimpleMovingAverage.h"
#include "SubtractOperator.h"
#include "foundation/Exception.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(StochasticOscillator);

const ParameterDescriptions& StochasticOscillator::parameterDescriptions()
{
    // The order of the slots is the order in which createEvaluationExpression reads args: slowing,
    // days, last. Changing one without the other would swap the meaning of the arguments.
    static const ParameterDescriptions slots{
        ParameterDescription::parameterDescriptionNumericType(
            IntegerType, Range::intRangeWithLowerBound(1, 100000), true, QStringLiteral("Slowing Range"),
            QStringLiteral("The number of days in the slowing range. A value of '1' corresponds to a fast "
                           "stochastic, and '3' to a slow stochastic.")),
        ParameterDescription::parameterDescriptionNumericType(
            IntegerType, Range::intRangeWithLowerBound(1, 100000), true, QStringLiteral("Number of days in range"),
            QStringLiteral("The number of days in the range used to calculate the Stochastic.")),
        ParameterDescription::parameterDescriptionNumericType(
            IntegerType, nullptr, true, QStringLiteral("Last day in range"),
            QStringLiteral("The index of the last day in the range. The day for which the Stochastic is calculated.")),
    };
    return slots;
}

DescriptionRecord StochasticOscillator::userDescriptionDictionary()
{
    return {QStringLiteral("Stochastic Oscillator"),
            {QStringLiteral("Stochastic"), QStringLiteral("Stoch")},
            {MomentumCategory, IndicatorCategory},
            QStringLiteral("Calculates the Stochastic Oscillator."),
            QStringLiteral("The Stochastic Oscillator is based on price data, and cannot be applied to an arbitrary "
                           "expression, like many of the other technical indicators can. The Stochastic Operator "
                           "here is what is known commonly as %K. This is based on a range of days, like other "
                           "indicators, but includes a 'slowing period', which is a short range used to smooth the "
                           "indicator. This is usually varied from 1 ('Fast Stochastic') to 3 ('Slow Stochastic'). "
                           "There is no function in Quorvane for %D. Since %D is just a moving average of %K, an "
                           "expression can easily be written for this, using any desired type of average. For "
                           "example, a %D could be written for a '10-day/3-day Fast Stochastic' using a simple "
                           "moving average as 'SMA( Stoch( 1, 10, 0 ), 3, 0 )'.")};
}

// Only the two averages use the last-day argument; the nodes below them end on day 0, the day
// being averaged. Passing last further down would apply the shift twice. With slowing 3, 10 days
// and last 0, the averages cover days -2 to 0, and the run for day -2 reaches back to day -11.
ExpressionPtr StochasticOscillator::createEvaluationExpression() const
{
    const SubExpressions& args = subExpressions();
    const ExpressionPtr& slowing = args[0];
    const ExpressionPtr& days = args[1];
    const ExpressionPtr& last = args[2];
    // Makes a new argument list with a new literal at each call, so the price nodes share no
    // argument node.
    const auto ofTheDay = [] { return SubExpressions{Literal::literalWithInt(0)}; };
    // One lowest-low node serves both differences.
    auto lowest = std::make_shared<MinRangeOperator>(
        SubExpressions{std::make_shared<LowPrice>(ofTheDay()), days, Literal::literalWithInt(0)});
    auto highest = std::make_shared<MaxRangeOperator>(
        SubExpressions{std::make_shared<HighPrice>(ofTheDay()), days, Literal::literalWithInt(0)});
    auto aboveLowest =
        std::make_shared<SubtractOperator>(SubExpressions{std::make_shared<ClosePrice>(ofTheDay()), lowest});
    auto range = std::make_shared<SubtractOperator>(SubExpressions{highest, lowest});
    // Both averages must have the same slowing and last arguments, so that dividend and divisor
    // cover the same days. With 2 and 4 above the low and ranges of 4 and 16, the means are 3 and
    // 10 and the result is 30; averaging the daily ratios would give 37.5.
    auto meanAboveLowest = std::make_shared<SimpleMovingAverage>(SubExpressions{aboveLowest, slowing, last});
    auto meanRange = std::make_shared<SimpleMovingAverage>(SubExpressions{range, slowing, last});
    return std::make_shared<MultiplyOperator>(
        SubExpressions{Literal::literalWithFloat(100.0f),
                       std::make_shared<DivideOperator>(SubExpressions{meanAboveLowest, meanRange})});
}

float StochasticOscillator::floatValueForDictionary(EvaluationDictionary& dictionary)
{
    try {
        // The inherited evaluation reports a zero divisor as an exception, which is what makes the
        // fallback below possible. The mean range is zero when, on each slowing day, the highest
        // high equals the lowest low.
        return DerivedExpression::floatValueForDictionary(dictionary);
    } catch (const qv::Exception& e) {
        // A zero mean range: the close lies in the middle of it.
        if (e.name() == ExceptionName::DivideByZeroError) return 50.0f;
        // Other errors pass on unchanged, so that a failure elsewhere in the tree is not taken for
        // a middle value.
        throw;
    }
}

}  // namespace qv::expr
