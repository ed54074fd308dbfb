#pragma once

#include "AccumulatingRangeOperator.h"

#include <functional>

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

    // The day loop over the subject's boolean values, each folded into the result with Combine
    // (std::logical_or or std::logical_and), starting from initial.
    template <class Combine, bool initial>
    bool foldedForDictionary(EvaluationDictionary& dictionary)
    {
        struct Fold {
            bool accumResult = initial;
            void add(bool value, bool, bool) { accumResult = Combine()(accumResult, value); }
            void addRepeated(bool value, int64_t) { add(value, false, false); }
            bool result(int64_t) const { return accumResult; }
        };
        return accumulatedNumberForDictionary<bool>(dictionary, [&] {
            Expression* s = subject();
            return foldRun<Fold>(dictionary, dayRunOfEvaluation(), [&] { return s->booleanValueForDictionary(dictionary); });
        });
    }
};

}  // namespace qv::expr
