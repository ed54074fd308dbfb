#pragma once

#include "BranchExpression.h"

#include <optional>

namespace qv::expr {

// The base of the kinds that evaluate a subject over a run of consecutive days. Two constant
// integer arguments bound the run: its number of days and the day, relative to the evaluated
// day, on which it ends; their positions among the arguments depend on the kind.
class RangeOperator : public BranchExpression {
    QV_EXPRESSION_KIND(RangeOperator, BranchExpression)

    // Subject, number of days (2 to 100000), last day. Shared by the kinds of this family.
    static const ParameterDescriptions& parameterDescriptions();

    void changeSubExpressions(SubExpressions subExpressions) override;

    size_t numberOfDaysInRangeSubExpressionIndex() const { return numberOfDaysIndex_; }
    size_t lastDayInRangeSubExpressionIndex() const { return lastDayIndex_; }

    // The run's last day and first day, relative to the evaluated day; the bound arguments are
    // evaluated without an evaluation dictionary. In 64 bits, so that no bound wraps around.
    int64_t lastDayOfRange();
    int64_t firstDayOfRange();

    // The run's days widened by the subject's own: a range over a constant subject still needs
    // the days of its run. Never TIME_INDEPENDENT; bounds beyond 32 bits saturate.
    int32_t firstDayOfRequiredDataForDictionary(EvaluationDictionary& dictionary) override;
    int32_t lastDayOfRequiredDataForDictionary(EvaluationDictionary& dictionary) override;

protected:
    RangeOperator(SubExpressions subExpressions, size_t numberOfDaysIndex, size_t lastDayIndex);

    // The two slots that bound the run, as every table of the family has them.
    static ParameterDescription numberOfDaysParameter(int32_t fewestDays);
    static ParameterDescription lastDayParameter();

    // The bound arguments' integer values for the dictionary; literals are read when set.
    int32_t numberOfDaysForDictionary(EvaluationDictionary& dictionary)
    {
        return literalNumberOfDays_ ? numberOfDays_ : boundValueForDictionary(numberOfDaysIndex_, dictionary);
    }
    int32_t lastDayForDictionary(EvaluationDictionary& dictionary)
    {
        return literalLastDay_ ? lastDay_ : boundValueForDictionary(lastDayIndex_, dictionary);
    }
    // The number of days when the argument is an integer literal.
    std::optional<int32_t> literalNumberOfDays() const
    {
        return literalNumberOfDays_ ? std::optional<int32_t>(numberOfDays_) : std::nullopt;
    }
    std::optional<int32_t> literalLastDay() const
    {
        return literalLastDay_ ? std::optional<int32_t>(lastDay_) : std::nullopt;
    }

private:
    void takeLiteralBounds();
    int32_t boundValueForDictionary(size_t index, EvaluationDictionary& dictionary);

    size_t numberOfDaysIndex_;
    size_t lastDayIndex_;
    bool literalNumberOfDays_ = false;
    bool literalLastDay_ = false;
    int32_t numberOfDays_ = 0;
    int32_t lastDay_ = 0;
};

}  // namespace qv::expr
