#include "MinRangeOperator.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(MinRangeOperator);

DescriptionRecord MinRangeOperator::userDescriptionDictionary()
{
    return {QStringLiteral("Range Minimum"),
            {QStringLiteral("RangeMin")},
            {RangeOperatorCategory},
            QStringLiteral("Calculates the minimum value of an expression over a range of days."),
            QStringLiteral("Finds the minimum value of the subject expression in the range of days stipulated.")};
}

namespace {
struct FloatMin {
    float floatMin = 0.0f;
    void add(float value, bool firstDay)
    {
        if (firstDay || !(value > floatMin)) floatMin = value;
    }
    float result(int64_t) const { return floatMin; }
};
}  // namespace

float MinRangeOperator::floatValueForDictionary(EvaluationDictionary& dictionary)
{
    return foldedSubjectFloatForDictionary<FloatMin>(dictionary);
}

int32_t MinRangeOperator::integerValueForDictionary(EvaluationDictionary& dictionary)
{
    return accumulatedNumberForDictionary<int32_t>(dictionary, [&] {
        const DayRun run = dayRunOfEvaluation();
        int32_t intMin = 0;
        forEachDayOfRun(dictionary, run, [&](int64_t r) {
            const int32_t value = subject()->integerValueForDictionary(dictionary);
            if (r == run.first || !(value > intMin)) intMin = value;
        });
        return intMin;
    });
}

}  // namespace qv::expr
