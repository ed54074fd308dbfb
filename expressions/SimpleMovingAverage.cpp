/*
 * Averages a subject over a run of days. The inherited fold feeds the values to Average, singly or
 * as repeated values, and then asks it for the result with the number of days. Values of 1, 2 and
 * 6 over 3 days give 9 / 3 = 3.
 */
#include "SimpleMovingAverage.h"

#include "ExpressionKindFor.h"
#include "foundation/Exception.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(SimpleMovingAverage);

DescriptionRecord SimpleMovingAverage::userDescriptionDictionary()
{
    return {QStringLiteral("Simple Moving Average (SMA)"),
            {QStringLiteral("SimpleMovingAverage"), QStringLiteral("SMA")},
            {MovingAverageCategory, IndicatorCategory},
            QStringLiteral("Determines the Simple Moving Average of an expression."),
            QStringLiteral("Determines the Simple Moving Average (SMA) of an expression over a range of "
                           "days. The SMA is just an average of the values of the expression for each day "
                           "in the range. An SMA would usually be applied to the close price, but "
                           "SimpleMovingAverage can be applied to any float or integer valued expression.")};
}

namespace {
struct Average {
    float sum = 0.0f;
    void add(float value, bool, bool) { sum += value; }
    // In single precision, adding a value count times can round differently from adding value *
    // count once, so the helper is given the running sum as well.
    void addRepeated(float value, int64_t count) { sum = AccumulatingRangeOperator::repeatedFloatSum(sum, value, count); }
    float result(int64_t n) const
    {
        // Checked before the division, which for zero days would give NaN or infinity instead of
        // an error.
        QV_ASSERT(n > 0, QStringLiteral("Day range had zero or less days in finalFloatValue of SMA"));
        return sum / static_cast<float>(n);
    }
};
}  // namespace

float SimpleMovingAverage::floatValueForDictionary(EvaluationDictionary& dictionary)
{
    return foldedSubjectFloatForDictionary<Average>(dictionary);
}

}  // namespace qv::expr
