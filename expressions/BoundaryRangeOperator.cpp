/*
 * Evaluates a range by its two end days alone and hands both values to the derived kind's
 * finalFloatValue. The memo wraps the whole computation, so a kept value skips both evaluations. A
 * separate helper gives percentage kinds common limits and a rule for a first value near zero.
 */
#include "BoundaryRangeOperator.h"

#include "ExpressionKindFor.h"

#include <cmath>

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(BoundaryRangeOperator);

float BoundaryRangeOperator::floatValueForDictionary(EvaluationDictionary& dictionary)
{
    return accumulatedNumberForDictionary<float>(dictionary, [&] {
        const DayRun run = dayRunOfEvaluation();
        // Whether an index was present is saved apart from its value, because a missing index
        // reads as 0 and must be removed again afterwards, not set to 0.
        const bool hadDayIndex = dictionary.hasDayIndex();
        const int64_t d0 = dictionary.dayIndex();
        setDayOfRun(dictionary, d0 + run.first);
        const float valueFirstDay = subject()->floatValueForDictionary(dictionary);
        setDayOfRun(dictionary, d0 + run.last);
        const float valueLastDay = subject()->floatValueForDictionary(dictionary);
        restoreDayIndex(dictionary, hadDayIndex, d0);
        return finalFloatValue(valueFirstDay, valueLastDay);
    });
}

float BoundaryRangeOperator::limitedPercentage(float valueFirstDay, float valueLastDay, float bothNearZero,
                                               double (*percentage)(float, float))
{
    // A base this small would make the quotient meaningless, so the sign of the last value picks a
    // limit: 0 to 5 gives 10000, 0 to -5 gives -10000.
    if (std::fabs(valueFirstDay) < FLOAT_PRECISION) {
        if (std::fabs(valueLastDay) < FLOAT_PRECISION) return bothNearZero;
        return valueLastDay >= 0.0f ? 10000.0f : -10000.0f;
    }
    const float v = static_cast<float>(percentage(valueFirstDay, valueLastDay));
    // A NaN fails both tests and gives the lower limit.
    if (v > 10000.0f) return 10000.0f;
    if (v > -10000.0f) return v;
    return -10000.0f;
}

}  // namespace qv::expr
