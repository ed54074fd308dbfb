/*
 * Finds the largest subject value over a run of days by feeding an accumulator to the inherited
 * fold, once for floats and once for integers.
 */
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
// A later day's value replaces the largest so far only when it is greater.
template <class T>
struct Largest {
    T largest{};
    void add(T value, bool firstDay, bool)
    {
        // The first day is taken unconditionally, so the initial zero never wins: -3 then -5 gives
        // -3.
        if (firstDay || value > largest) largest = value;
    }
    // Repeating a value cannot change a maximum, so the count is ignored and one add is enough. It
    // passes firstDay as false, so a value must already have been added.
    void addRepeated(T value, int64_t) { add(value, false, false); }
    T result(int64_t) const { return largest; }
};
}  // namespace

float MaxRangeOperator::floatValueForDictionary(EvaluationDictionary& dictionary)
{
    return foldedSubjectFloatForDictionary<Largest<float>>(dictionary);
}

int32_t MaxRangeOperator::integerValueForDictionary(EvaluationDictionary& dictionary)
{
    return foldedSubjectIntegerForDictionary<Largest<int32_t>>(dictionary);
}

}  // namespace qv::expr
