#include "MaxRangeOperator.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(MaxRangeOperator);

DescriptionRecord MaxRangeOperator::userDescriptionDictionary()
{
    return {QStringLiteral("Range Maximum"),
            {QStringLiteral("RangeMax")},
            {RangeOperatorCategory},
            QStringLiteral("Calculates the maximum value of an expression over a range of days."),
            QStringLiteral("Finds the maximum value of the subject expression in the range of days stipulated.")};
}

namespace {
struct FloatMax {
    float floatMax = 0.0f;
    void add(float value, bool firstDay)
    {
        if (firstDay || value > floatMax) floatMax = value;
    }
    float result(int64_t) const { return floatMax; }
};
}  // namespace

float MaxRangeOperator::floatValueForDictionary(EvaluationDictionary& dictionary)
{
    return foldedSubjectFloatForDictionary<FloatMax>(dictionary);
}

int32_t MaxRangeOperator::integerValueForDictionary(EvaluationDictionary& dictionary)
{
    return accumulatedNumberForDictionary<int32_t>(dictionary, [&] {
        const DayRun run = dayRunOfEvaluation();
        int32_t intMax = 0;
        forEachDayOfRun(dictionary, run, [&](int64_t r) {
            const int32_t value = subject()->integerValueForDictionary(dictionary);
            if (r == run.first || value > intMax) intMax = value;
        });
        return intMax;
    });
}

}  // namespace qv::expr
