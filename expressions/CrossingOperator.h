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

    // The two subjects' values on one day.
    struct Comparison {
        float a, b;
    };

    // The first subject below the second on the first day of the run and above it on the last
    // (Above), or the other way round; the days between decide nothing, a one-day run is both.
    template <bool Above>
    struct DirectedCrossing {
        bool crossed = false;
        void add(Comparison day, bool firstDay, bool lastDay)
        {
            if (firstDay) crossed = Above ? day.a < day.b : day.a > day.b;
            if (lastDay) crossed = crossed && (Above ? day.a > day.b : day.a < day.b);
        }
        void addRepeated(Comparison, int64_t) {}
        bool result(int64_t) const { return crossed; }
    };

    // The day loop over both subjects, the first evaluated before the second on every day; the
    // Fold adds Comparisons.
    template <class Fold>
    bool crossingForDictionary(EvaluationDictionary& dictionary)
    {
        return accumulatedNumberForDictionary<bool>(dictionary, [&] {
            Expression* first = subExpression(firstSubjectExpressionIndex());
            Expression* second = subExpression(secondSubjectExpressionIndex());
            return foldRun<Fold>(dictionary, dayRunOfEvaluation(), [&] {
                const float a = first->floatValueForDictionary(dictionary);
                const float b = second->floatValueForDictionary(dictionary);
                return Comparison{a, b};
            });
        });
    }
};

}  // namespace qv::expr
