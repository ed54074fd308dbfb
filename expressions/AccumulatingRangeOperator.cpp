/*
 * Does the groundwork for operators that fold a subject over a run of days. Whenever the arguments
 * are set, they are analysed for shortcuts, such as literal bounds or a subject that is a plain
 * bar field, and enclosing ranges tell nested ones on how many more days they will be evaluated.
 * From this follows whether values may be kept in the memo, which requires that they depend on the
 * bars and the day alone. During evaluation, helpers turn the bounds into a run of days and give
 * direct access to the bars where the whole run lies inside the data.
 */
#include "AccumulatingRangeOperator.h"

#include "AdditionOperator.h"
#include "AndOperator.h"
#include "BooleanToNumberFunction.h"
#include "ChooseFunction.h"
#include "ClosePrice.h"
#include "CrossAboveOperator.h"
#include "CrossBelowOperator.h"
#include "CrossOperator.h"
#include "DataSetExpression.h"
#include "DivideOperator.h"
#include "EqualsOperator.h"
#include "ExpressionKindFor.h"
#include "GreaterOrEqualOperator.h"
#include "GreaterThanOperator.h"
#include "HighPrice.h"
#include "IntegerConstant.h"
#include "LessOrEqualOperator.h"
#include "LessThanOperator.h"
#include "LowPrice.h"
#include "MaxOperator.h"
#include "MaxRangeOperator.h"
#include "MinOperator.h"
#include "MinRangeOperator.h"
#include "Momentum.h"
#include "MultiplyOperator.h"
#include "NotOperator.h"
#include "OpenPrice.h"
#include "OrOperator.h"
#include "PercentageRateOfChange.h"
#include "RangeAndOperator.h"
#include "RangeOrOperator.h"
#include "RateOfChange.h"
#include "RoundFunction.h"
#include "SimpleMovingAverage.h"
#include "SubtractOperator.h"
#include "SumOperator.h"
#include "Volume.h"
#include "foundation/Exception.h"

#include <algorithm>
#include <atomic>

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(AccumulatingRangeOperator);

namespace {

// The built-in branch kinds whose value is a function of their arguments, the bars and the day
// alone. Kinds outside the list (plug-ins, indicators over library settings) keep every node
// above them from keeping values.
bool isKindOfBarsAndDay(const ExpressionKind& kind)
{
    // Kinds are compared by address, so a kind counts only if its own static object stands here;
    // being derived from a listed class is not enough. A kind may be added only if its value can
    // change with nothing but its arguments, the bars and the day.
    static const ExpressionKind* const kinds[] = {
        &ClosePrice::staticKind(), &OpenPrice::staticKind(), &HighPrice::staticKind(),
        &LowPrice::staticKind(), &Volume::staticKind(), &AdditionOperator::staticKind(),
        &SubtractOperator::staticKind(), &MultiplyOperator::staticKind(), &DivideOperator::staticKind(),
        &MaxOperator::staticKind(), &MinOperator::staticKind(), &GreaterThanOperator::staticKind(),
        &GreaterOrEqualOperator::staticKind(), &LessOrEqualOperator::staticKind(),
        &LessThanOperator::staticKind(), &EqualsOperator::staticKind(), &AndOperator::staticKind(),
        &OrOperator::staticKind(), &NotOperator::staticKind(), &RoundFunction::staticKind(),
        &BooleanToNumberFunction::staticKind(), &ChooseFunction::staticKind(),
        &MaxRangeOperator::staticKind(), &MinRangeOperator::staticKind(), &SumOperator::staticKind(),
        &SimpleMovingAverage::staticKind(), &RateOfChange::staticKind(),
        &PercentageRateOfChange::staticKind(), &Momentum::staticKind(), &CrossOperator::staticKind(),
        &CrossAboveOperator::staticKind(), &CrossBelowOperator::staticKind(),
        &RangeOrOperator::staticKind(), &RangeAndOperator::staticKind(),
    };
    return std::find(std::begin(kinds), std::end(kinds), &kind) != std::end(kinds);
}

// Walks the tree and fails at the first node that is not known to qualify. GT(Close(-1),
// Close(-2)) passes, because both operators are listed and the offsets are literals; one unlisted
// kind at any depth makes the answer false.
bool treeDependsOnBarsAndDayOnly(Expression& e)
{
    if (e.kind().isLiteralKind()) return true;
    // A nested range gives its own answer instead of being tested against the list here;
    // decidePurity does that test for its kind.
    if (auto* range = dynamic_cast<AccumulatingRangeOperator*>(&e)) return range->dependsOnBarsAndDayOnly();
    if (!isKindOfBarsAndDay(e.kind())) return false;
    auto* branch = dynamic_cast<BranchExpression*>(&e);
    if (!branch) return false;
    for (const ExpressionPtr& sub : branch->subExpressions()) {
        if (!treeDependsOnBarsAndDayOnly(*sub)) return false;
    }
    return true;
}

}  // namespace

AccumulatingRangeOperator::AccumulatingRangeOperator(SubExpressions subExpressions, size_t numberOfDaysIndex,
                                                     size_t lastDayIndex)
    : RangeOperator(std::move(subExpressions), numberOfDaysIndex, lastDayIndex)
{
    analyseSubExpressions();
}

void AccumulatingRangeOperator::changeSubExpressions(SubExpressions subExpressions)
{
    // The base class must take over the new arguments first, since the analysis reads them from
    // there.
    RangeOperator::changeSubExpressions(std::move(subExpressions));
    analyseSubExpressions();
}

// Rebuilds what was derived from the arguments, starting by dropping kept values and both
// decisions, which belong to the old ones. daysEvaluated_ is left alone, because it comes from the
// enclosing ranges and not from these arguments.
void AccumulatingRangeOperator::analyseSubExpressions()
{
    memo_.clear();
    purity_ = Decision::Undecided;
    memoDecision_ = Decision::Undecided;
    constant_ = isConstant();
    literalBounds_ = literalNumberOfDays() && literalLastDay();
    priceField_ = nullptr;
    volumeField_ = false;
    if (numberOfSubExpressions() == 0) return;

    // Catches subjects such as Close(-1), for which priceField_ points to the close and
    // fieldOffset_ becomes -1. If the offset is not a literal integer, both field marks stay unset
    // and no direct access is offered.
    if (const auto* accessor = dynamic_cast<const DataSetExpression*>(subject());
        accessor && accessor->subExpressions().size() == 1) {
        if (const auto* offset = dynamic_cast<const IntegerConstant*>(accessor->subExpressions()[0].get())) {
            const ExpressionKind& k = accessor->kind();
            using Entry = marketdata::PriceDataEntry;
            if (&k == &ClosePrice::staticKind()) priceField_ = &Entry::close;
            else if (&k == &OpenPrice::staticKind()) priceField_ = &Entry::open;
            else if (&k == &HighPrice::staticKind()) priceField_ = &Entry::high;
            else if (&k == &LowPrice::staticKind()) priceField_ = &Entry::low;
            else volumeField_ = &k == &Volume::staticKind();
            // Has a meaning only while priceField_ or volumeField_ is set; it is not reset with
            // them.
            fieldOffset_ = offset->integerValue();
        }
    }

    // A range of 10 days evaluates its arguments on 9 days besides the current one, so 9 is passed
    // down. Without a literal length nothing can be told in advance.
    if (const std::optional<int32_t> days = literalNumberOfDays(); days && *days > 1) {
        for (const ExpressionPtr& sub : subExpressions()) noteEvaluationOverDays(*sub, *days - 1);
    }
}

void AccumulatingRangeOperator::decidePurity()
{
    bool pure = isKindOfBarsAndDay(kind());
    for (size_t i = 0; pure && i < numberOfSubExpressions(); ++i) pure = treeDependsOnBarsAndDayOnly(*subExpression(i));
    purity_ = pure ? Decision::Yes : Decision::No;
}

// Keeping values needs one reason to pay off: a constant result, evaluation on several days by an
// enclosing range, or a subject field that can be folded ahead. Purity is required in each case,
// as a kept value would otherwise go stale.
void AccumulatingRangeOperator::decideMemo()
{
    const bool foldsAhead = foldsSubjectFloats() && (priceField_ || volumeField_);
    const bool kept = (constant_ || daysEvaluated_ > 1 || foldsAhead) && dependsOnBarsAndDayOnly();
    memoDecision_ = kept ? Decision::Yes : Decision::No;
}

void AccumulatingRangeOperator::noteEvaluationOverDays(Expression& subtree, int64_t additionalDays)
{
    // A constant subtree has the same value on each day, so more days mean no more work for it.
    if (additionalDays <= 0 || subtree.isConstant()) return;
    if (auto* range = dynamic_cast<AccumulatingRangeOperator*>(&subtree)) {
        // Additions from several enclosing ranges add up; the sum is capped at the largest 32-bit
        // value.
        range->daysEvaluated_ = std::min<int64_t>(range->daysEvaluated_ + additionalDays, INT32_MAX);
        range->memo_.reserveDays(range->daysEvaluated_ + FoldAheadDays);
        // More days can turn a No into a Yes, so that decision is opened again. A Yes cannot be
        // undone by more days and stays.
        if (range->memoDecision_ == Decision::No) range->memoDecision_ = Decision::Undecided;
    }
    if (auto* branch = dynamic_cast<BranchExpression*>(&subtree)) {
        for (const ExpressionPtr& sub : branch->subExpressions()) noteEvaluationOverDays(*sub, additionalDays);
    }
}

AccumulatingRangeOperator::DayRun AccumulatingRangeOperator::evaluatedDayRun()
{
    // Each bound is evaluated with a dictionary of its own, as constant arguments are.
    EvaluationDictionary forLastDay;
    const int64_t last = lastDayForDictionary(forLastDay);
    EvaluationDictionary forNumberOfDays;
    // The run includes both ends and is relative to the current day: 10 days ending at -1 give -10
    // to -1. Zero days put first one past last, which the next test rejects. The sums are made in
    // 64 bits, so extreme bounds do not overflow.
    const int64_t first = last - numberOfDaysForDictionary(forNumberOfDays) + 1;
    if (last - first < 0) {
        raise(ExceptionName::BadlyFormedExpression,
              QStringLiteral("A range of days in an expression in the strategy included no days. A range "
                             "of days must include at least one day. A range cannot have zero days or a "
                             "negative number of days."));
    }
    return {first, last};
}

// For an expression that varies with the day, a day beyond the indexes is an error, reported with
// the number of entries, or 0 without a set. A constant does not look at the day, so the nearest
// 32-bit value will do.
int64_t AccumulatingRangeOperator::dayBeyondIndexes(const EvaluationDictionary& dictionary, int64_t day) const
{
    if (!isConstant()) {
        const marketdata::PriceDataSet* set = dictionary.priceDataSet();
        DataSetExpression::raiseOutOfRange(day, set ? set->numberOfEntries() : 0);
    }
    return std::clamp<int64_t>(day, INT32_MIN, INT32_MAX);
}

// Points to the bar of the run's first day, with the others following in order, or is null when
// the shortcut does not apply. On day 100, a run of -10 to -1 with offset -1 covers bars 89 to 98.
// The pointer leads into the set's own vector and lasts only while that is unchanged.
const marketdata::PriceDataEntry* AccumulatingRangeOperator::subjectEntriesOfRun(
    const EvaluationDictionary& dictionary, const DayRun& run) const
{
    const marketdata::PriceDataSet* set = dictionary.priceDataSet();
    if (!set || !(priceField_ || volumeField_)) return nullptr;
    const int64_t d0 = dictionary.dayIndex();
    if (d0 + run.first < INT32_MIN || d0 + run.last > INT32_MAX) return nullptr;
    const int64_t from = d0 + run.first + fieldOffset_;
    const int64_t to = d0 + run.last + fieldOffset_;
    const std::vector<marketdata::PriceDataEntry>& entries = set->entries();
    if (from < 0 || to >= int64_t(entries.size())) return nullptr;
    return entries.data() + from;
}

// Tests the upper end only, as folding ahead moves towards later days. With 5,000 bars, day 4,990,
// a run ending at 0 and offset -1, 8 days reach bar 4,996 and fit, while 12 days would reach bar
// 5,000 and do not. The dictionary must have a price set, which a non-null result of
// subjectEntriesOfRun shows.
bool AccumulatingRangeOperator::canFoldAhead(const EvaluationDictionary& dictionary, const DayRun& run, int days) const
{
    const int64_t lastDay = int64_t(dictionary.dayIndex()) + days - 1;
    if (lastDay > INT32_MAX || lastDay + run.last > INT32_MAX) return false;
    return lastDay + run.last + fieldOffset_ < int64_t(dictionary.priceDataSet()->numberOfEntries());
}

void AccumulatingRangeOperator::raiseUnimplementedHook(const char* hook) const
{
    raiseInternalInconsistency(QStringLiteral("%1 does not implement %2").arg(className(), QString::fromLatin1(hook)));
}

// The three value methods here stand in for a type the operator does not offer. The message names
// the accumulation hook, because that is what a subclass has to supply.
float AccumulatingRangeOperator::floatValueForDictionary(EvaluationDictionary&)
{
    raiseUnimplementedHook("initializeForFloatAccumulation");
}

int32_t AccumulatingRangeOperator::integerValueForDictionary(EvaluationDictionary&)
{
    raiseUnimplementedHook("initializeForIntegerAccumulation");
}

bool AccumulatingRangeOperator::booleanValueForDictionary(EvaluationDictionary&)
{
    raiseUnimplementedHook("initializeForBooleanAccumulation");
}

}  // namespace qv::expr
