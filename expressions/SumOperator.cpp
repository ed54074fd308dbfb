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
    void add(float value, bool) { floatSum += value; }
    float result(int64_t) const { return floatSum; }
};
}  // namespace

float SumOperator::floatValueForDictionary(EvaluationDictionary& dictionary)
{
    return foldedSubjectFloatForDictionary<FloatSum>(dictionary);
}

int32_t SumOperator::integerValueForDictionary(EvaluationDictionary& dictionary)
{
    return accumulatedNumberForDictionary<int32_t>(dictionary, [&] {
        const DayRun run = dayRunOfEvaluation();
        // At most 2^31 days of 32-bit values: the 64-bit sum is exact.
        int64_t intSum = 0;
        forEachDayOfRun(dictionary, run, [&](int64_t) { intSum += subject()->integerValueForDictionary(dictionary); });
        return saturatingInt(intSum);
    });
}

}  // namespace qv::expr
