#pragma once

#include "AccumulatingRangeOperator.h"

namespace qv::expr {

// The kinds that compare two float subjects on every day of a run and tell whether they crossed.
// Comparisons are strict and without tolerance. Arguments: the two subjects, the number of days
// (1 to 100000) and the last day of the run.
class CrossingOperator : public AccumulatingRangeOperator {
    QV_EXPRESSION_KIND(CrossingOperator, AccumulatingRangeOperator)

    static const ParameterDescriptions& parameterDescriptions();

    size_t firstSubjectExpressionIndex() const { return 0; }
    size_t secondSubjectExpressionIndex() const { return 1; }

    bool hasBooleanValue() const override { return true; }

protected:
    explicit CrossingOperator(SubExpressions subExpressions)
        : AccumulatingRangeOperator(std::move(subExpressions), 2, 3)
    {
    }

    // The day loop over both subjects, the first evaluated before the second on every day:
    // fold(r, a, b) with the first subject's value a and the second's b.
    template <class Fold>
    bool crossingForDictionary(EvaluationDictionary& dictionary, Fold&& fold)
    {
        return accumulatedNumberForDictionary<bool>(dictionary, [&] {
            const DayRun run = dayRunOfEvaluation();
            Expression* first = subExpression(firstSubjectExpressionIndex());
            Expression* second = subExpression(secondSubjectExpressionIndex());
            bool result = false;
            forEachDayOfRun(dictionary, run, [&](int64_t r) {
                const float a = first->floatValueForDictionary(dictionary);
                const float b = second->floatValueForDictionary(dictionary);
                fold(result, run, r, a, b);
            });
            return result;
        });
    }
};

}  // namespace qv::expr
