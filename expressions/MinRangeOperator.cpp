/*
 * Finds the smallest subject value over a run of days by feeding an accumulator to the inherited
 * fold, once for floats and once for integers.
 */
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
// A later day's value replaces the smallest so far unless it is greater.
template <class T>
struct Smallest {
    T smallest{};
    void add(T value, bool firstDay, bool)
    {
        // The first day replaces the initial zero, so 4, 2, 3 gives 2 and not 0. An equal later
        // value replaces the earlier one, the reverse of MaxRangeOperator.
        if (firstDay || !(value > smallest)) smallest = value;
    }
    // The count does not matter to a minimum. Passing firstDay as false relies on an earlier add
    // having set the value.
    void addRepeated(T value, int64_t) { add(value, false, false); }
    T result(int64_t) const { return smallest; }
};
}  // namespace

float MinRangeOperator::floatValueForDictionary(EvaluationDictionary& dictionary)
{
    return foldedSubjectFloatForDictionary<Smallest<float>>(dictionary);
}

int32_t MinRangeOperator::integerValueForDictionary(EvaluationDictionary& dictionary)
{
    return foldedSubjectIntegerForDictionary<Smallest<int32_t>>(dictionary);
}

}  // namespace qv::expr
