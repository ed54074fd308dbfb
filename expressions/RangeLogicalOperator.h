#pragma once

#include "AccumulatingRangeOperator.h"

namespace qv::expr {

// The kinds that fold a boolean subject over a run of days. The subject is evaluated on every
// day, also once the result is settled. Arguments: the subject, the number of days (1 to 100000)
// and the last day of the run.
class RangeLogicalOperator : public AccumulatingRangeOperator {
    QV_EXPRESSION_KIND(RangeLogicalOperator, AccumulatingRangeOperator)

    static const ParameterDescriptions& parameterDescriptions();

    bool hasBooleanValue() const override { return true; }

protected:
    using AccumulatingRangeOperator::AccumulatingRangeOperator;

    // The day loop over the subject's boolean values: accumResult = fold(accumResult, value).
    template <class Fold>
    bool foldedForDictionary(EvaluationDictionary& dictionary, bool accumResult, Fold&& fold)
    {
        return accumulatedNumberForDictionary<bool>(dictionary, [&] {
            const DayRun run = dayRunOfEvaluation();
            Expression* s = subject();
            forEachDayOfRun(dictionary, run, [&](int64_t) {
                const bool value = s->booleanValueForDictionary(dictionary);
                accumResult = fold(accumResult, value);
            });
            return accumResult;
        });
    }
};

}  // namespace qv::expr
