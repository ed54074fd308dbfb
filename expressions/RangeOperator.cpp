/*
 * Works out the run of days that a range operator covers and the days of data it needs for that.
 * The bounds come from two arguments whose positions the derived kind passes in. Integer literals
 * are cached when the arguments are set; other expressions are evaluated at each request through
 * boundValueForDictionary. The day arithmetic is done in 64 bits on top of these two sources.
 */
#include "RangeOperator.h"

#include "ExpressionKindFor.h"
#include "IntegerConstant.h"
#include "Range.h"
#include "foundation/Exception.h"

#include <algorithm>

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(RangeOperator);

RangeOperator::RangeOperator(SubExpressions subExpressions, size_t numberOfDaysIndex, size_t lastDayIndex)
    : BranchExpression(std::move(subExpressions)), numberOfDaysIndex_(numberOfDaysIndex), lastDayIndex_(lastDayIndex)
{
    takeLiteralBounds();
}

void RangeOperator::changeSubExpressions(SubExpressions subExpressions)
{
    // The base must take the new arguments first, because the cached bounds are read back from
    // them. Without the second step the run would keep the old literals.
    BranchExpression::changeSubExpressions(std::move(subExpressions));
    takeLiteralBounds();
}

void RangeOperator::takeLiteralBounds()
{
    auto literal = [this](size_t index, int32_t& value) {
        // A missing argument counts as not literal, so it is reported not here but by the
        // assertion in boundValueForDictionary, when the bound is first asked for.
        if (index >= numberOfSubExpressions()) return false;
        const auto* constant = dynamic_cast<const IntegerConstant*>(subExpression(index));
        if (constant) value = constant->integerValue();
        return constant != nullptr;
    };
    literalNumberOfDays_ = literal(numberOfDaysIndex_, numberOfDays_);
    literalLastDay_ = literal(lastDayIndex_, lastDay_);
}

ParameterDescription RangeOperator::numberOfDaysParameter(int32_t fewestDays)
{
    return ParameterDescription::parameterDescriptionNumericType(
        IntegerType, Range::intRangeWithLowerBound(fewestDays, 100000), true, QStringLiteral("Range of days"),
        QStringLiteral("Range of days used in the evaluation."));
}

ParameterDescription RangeOperator::lastDayParameter()
{
    return ParameterDescription::parameterDescriptionNumericType(
        IntegerType, nullptr, true, QStringLiteral("Day index"),
        QStringLiteral("Day index for which the expression is generated."));
}

const ParameterDescriptions& RangeOperator::parameterDescriptions()
{
    static const ParameterDescriptions slots{
        ParameterDescription::parameterDescriptionNumericType(
            FloatType, nullptr, false, QStringLiteral("Subject expression"),
            QStringLiteral("Expression that is subject to the operation.")),
        numberOfDaysParameter(2),
        lastDayParameter(),
    };
    return slots;
}

int32_t RangeOperator::boundValueForDictionary(size_t index, EvaluationDictionary& dictionary)
{
    QV_ASSERT(index < numberOfSubExpressions(), QStringLiteral("A range operator lacks the bounds of its run"));
    return subExpression(index)->integerValueForDictionary(dictionary);
}

int64_t RangeOperator::lastDayOfRange()
{
    EvaluationDictionary none;
    return lastDayForDictionary(none);
}

int64_t RangeOperator::firstDayOfRange()
{
    const int64_t last = lastDayOfRange();
    EvaluationDictionary none;
    // Both ends belong to the run, hence the 1: with a last day of 0 and 10 days the first day is
    // -9.
    return last - numberOfDaysForDictionary(none) + 1;
}

namespace {
// A required day that fits the 32-bit answer and never reads as TIME_INDEPENDENT.
int32_t requiredDay(int64_t day)
{
    return int32_t(std::clamp<int64_t>(day, int64_t(TIME_INDEPENDENT) + 1, INT32_MAX));
}
}  // namespace

int32_t RangeOperator::firstDayOfRequiredDataForDictionary(EvaluationDictionary& dictionary)
{
    const int64_t last = lastDayForDictionary(dictionary);
    const int64_t days = numberOfDaysForDictionary(dictionary);
    const int32_t earliest = BranchExpression::firstDayOfRequiredDataForDictionary(dictionary);
    // The subject's earliest day is an offset from each day of the run, so it is added to the
    // run's first day. With last day -1, 10 days and a subject reaching back 5 days this gives -1
    // - 5 - 10 + 1 = -15. TIME_INDEPENDENT is a marker, not an offset, and must stay out of the
    // sum.
    return requiredDay((earliest == TIME_INDEPENDENT ? last : last + earliest) - days + 1);
}

int32_t RangeOperator::lastDayOfRequiredDataForDictionary(EvaluationDictionary& dictionary)
{
    const int64_t last = lastDayForDictionary(dictionary);
    const int32_t latest = BranchExpression::lastDayOfRequiredDataForDictionary(dictionary);
    // The number of days plays no part, as the run ends on the same day whatever its length.
    return requiredDay(latest == TIME_INDEPENDENT ? last : last + latest);
}

}  // namespace qv::expr
