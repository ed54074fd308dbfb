/*
 * Adds up a subject over a run of days, with one accumulator for floats and one for integers. The
 * inherited folds feed them the daily values, and neither accumulator needs the number of days for
 * its result.
 */
#include "SumOperator.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(SumOperator);

DescriptionRecord SumOperator::userDescriptionDictionary()
{
    return {QStringLiteral("Sum"),
            {QStringLiteral("Sum")},
            {RangeOperatorCategory},
            QStringLiteral("Sums an expression's value over a range of days."),
            QStringLiteral("Adds together the values of the subject expression over the range of days stipulated.")};
}

namespace {
struct FloatSum {
    float floatSum = 0.0f;
    void add(float value, bool, bool) { floatSum += value; }
    void addRepeated(float value, int64_t count) { floatSum = AccumulatingRangeOperator::repeatedFloatSum(floatSum, value, count); }
    float result(int64_t) const { return floatSum; }
};

// At most 2^32 days of 32-bit values: the 64-bit sum is exact.
struct IntegerSum {
    int64_t intSum = 0;
    void add(int32_t value, bool, bool) { intSum += value; }
    // The cast comes before the product, which can exceed 32 bits: 50000 on 100000 days is
    // 5000000000.
    void addRepeated(int32_t value, int64_t count) { intSum += int64_t(value) * count; }
    // Saturating only at the end lets large partial sums cancel: 2000000000 twice, then
    // -3000000000, gives 1000000000.
    int32_t result(int64_t) const { return saturatingInt(intSum); }
};
}  // namespace

float SumOperator::floatValueForDictionary(EvaluationDictionary& dictionary)
{
    return foldedSubjectFloatForDictionary<FloatSum>(dictionary);
}

int32_t SumOperator::integerValueForDictionary(EvaluationDictionary& dictionary)
{
    return foldedSubjectIntegerForDictionary<IntegerSum>(dictionary);
}

}  // namespace qv::expr
