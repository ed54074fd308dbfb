#pragma once

#include "DayValueMemo.h"
#include "RangeOperator.h"
#include "marketdata/PriceDataSet.h"

#include <atomic>
#include <bit>
#include <utility>

namespace qv::expr {

// The day loop that every range operator folds its subject with: for each day of the run,
// oldest first, the dictionary's day index names that day while the kind's fold takes the
// subject's value; after the last day the day index is as it was before. A failure while the
// subject is evaluated passes through unchanged and leaves the day index at the day being folded
// (every caller sets it before each evaluation).
//
// The fold's state lives in the evaluation, not in the node. A node whose whole tree depends only
// on the bars and the day keeps its value per day (DayValueMemo), tagged with the bars' revision,
// so that a parent folding it over a run of days computes each day once; failures are never kept.
// A subject that is a price field read with a literal day offset is read straight from the bars
// when every day of the run lies inside the set, with the same values in the same order.
class AccumulatingRangeOperator : public RangeOperator {
    QV_EXPRESSION_KIND(AccumulatingRangeOperator, RangeOperator)

    void changeSubExpressions(SubExpressions subExpressions) override;

    // A kind asked for a value type it does not have fails as an unimplemented operation.
    float floatValueForDictionary(EvaluationDictionary& dictionary) override;
    int32_t integerValueForDictionary(EvaluationDictionary& dictionary) override;
    bool booleanValueForDictionary(EvaluationDictionary& dictionary) override;

    // Whether nodes keep their values per day (on unless switched off; the results are the same
    // either way, which the tests prove by comparing the two).
    static void setDayValueMemoEnabled(bool enabled) { memoEnabled_.store(enabled, std::memory_order_relaxed); }
    static bool dayValueMemoEnabled() { return memoEnabled_.load(std::memory_order_relaxed); }
    // Whether every node of the tree is of a kind whose value depends only on the bars and the day.
    bool dependsOnBarsAndDayOnly()
    {
        if (purity_ == Decision::Undecided) [[unlikely]] decidePurity();
        return purity_ == Decision::Yes;
    }
    // Whether this node keeps its values: it depends on the bars and the day only, and it is
    // constant, evaluated on several days for each day of a parent, or folds a price field (whose
    // next days it folds ahead).
    bool keepsDayValues()
    {
        if (memoDecision_ == Decision::Undecided) [[unlikely]] decideMemo();
        return memoDecision_ == Decision::Yes;
    }
    // sum + value + ... + value with count values, in single precision, oldest first; an add that
    // changes nothing ends it, since every later one would change nothing either.
    static float repeatedFloatSum(float sum, float value, int64_t count)
    {
        for (; count > 0; --count) {
            const float next = sum + value;
            if (std::bit_cast<uint32_t>(next) == std::bit_cast<uint32_t>(sum)) break;
            sum = next;
        }
        return sum;
    }

    // A parent evaluates the subtree on this many more consecutive days for each day it is
    // evaluated on: the range operators in it keep that many more days.
    static void noteEvaluationOverDays(Expression& subtree, int64_t additionalDays);

protected:
    explicit AccumulatingRangeOperator(SubExpressions subExpressions, size_t numberOfDaysIndex = 1,
                                       size_t lastDayIndex = 2);

    // Relative days of one evaluation's run, first <= last.
    struct DayRun {
        int64_t first;
        int64_t last;
        int64_t numberOfDays() const { return last - first + 1; }
    };
    // The run of this evaluation; raises "BadlyFormedExpression" for a run without days.
    DayRun dayRunOfEvaluation()
    {
        if (literalBounds_) [[likely]] {
            const std::optional<int32_t> days = literalNumberOfDays();
            const int64_t last = *literalLastDay();
            if (*days > 0) return {last - *days + 1, last};
        }
        return evaluatedDayRun();
    }

    Expression* subject() const { return subExpression(0); }

    // The memo around one evaluation: compute() runs the day loop when the value is not kept.
    template <class V, class Compute>
    V accumulatedNumberForDictionary(EvaluationDictionary& dictionary, Compute&& compute)
    {
        uint64_t tag = 0;
        int32_t day = 0;
        if (!dayValueMemoEnabled() || !keepsDayValues() || !memoKey(dictionary, numericTypeOf<V>(), tag, day))
            return compute();
        uint32_t bits = 0;
        if (memo_.find(tag, day, bits)) return fromBits<V>(bits);
        const V value = compute();
        memo_.store(tag, day, toBits(value));
        return value;
    }

    // The day loop: for r = first, ..., last the day index names d0 + r (d0 the day index given,
    // 0 when there is none) while the fold adds dayValue(); then the fold's result. A Fold is
    // made for the evaluation and has add(value, isFirstDay, isLastDay), addRepeated(value,
    // count) doing what count adds of a day between the first and the last would, and
    // result(numberOfDays).
    template <class Fold, class DayValue>
    auto foldRun(EvaluationDictionary& dictionary, const DayRun& run, DayValue&& dayValue)
    {
        Fold fold;
        const bool hadDayIndex = dictionary.hasDayIndex();
        const int64_t d0 = dictionary.dayIndex();
        // A constant subject has one value on every day: the days after the second but the last
        // are folded at once (with the memo, which proves the same by comparison).
        const bool repeating = constant_ && run.numberOfDays() > 3 && dayValueMemoEnabled() && keepsDayValues();
        for (int64_t r = run.first; r <= run.last; ++r) {
            setDayOfRun(dictionary, d0 + r);
            const auto value = dayValue();
            fold.add(value, r == run.first, r == run.last);
            if (repeating && r == run.first + 1) {
                fold.addRepeated(value, run.last - 1 - r);
                r = run.last - 1;
            }
        }
        restoreDayIndex(dictionary, hadDayIndex, d0);
        return fold.result(run.numberOfDays());
    }

    // An evaluation that folds the subject's integer values over the run, oldest first, memo
    // included; Fold as for foldRun.
    template <class Fold>
    int32_t foldedSubjectIntegerForDictionary(EvaluationDictionary& dictionary)
    {
        return accumulatedNumberForDictionary<int32_t>(dictionary, [&] {
            Expression* s = subject();
            return foldRun<Fold>(dictionary, dayRunOfEvaluation(), [&] { return s->integerValueForDictionary(dictionary); });
        });
    }

    // An evaluation that folds the subject's float values over the run, oldest first, memo
    // included; Fold as for foldRun.
    //
    // When the subject is a price field and the node is evaluated day after day, the next few
    // days are folded along with the evaluated one (each with its own fold, in the same order)
    // and kept, so that their independent sums run side by side instead of one after the other.
    template <class Fold>
    float foldedSubjectFloatForDictionary(EvaluationDictionary& dictionary)
    {
        uint64_t tag = 0;
        int32_t day = 0;
        const bool kept = dayValueMemoEnabled() && keepsDayValues() && memoKey(dictionary, FloatType, tag, day);
        uint32_t bits = 0;
        if (kept && memo_.find(tag, day, bits)) return std::bit_cast<float>(bits);
        return foldSubjectFloats<Fold>(dictionary, kept, tag, day);
    }

    // Names the absolute day in the dictionary. A day beyond 32 bits lies outside every set:
    // it raises the set's range error, but for a constant node, which reads no day.
    void setDayOfRun(EvaluationDictionary& dictionary, int64_t day)
    {
        if (day < INT32_MIN || day > INT32_MAX) [[unlikely]] day = dayBeyondIndexes(dictionary, day);
        dictionary.setDayIndex(int32_t(day));
    }
    static void restoreDayIndex(EvaluationDictionary& dictionary, bool hadDayIndex, int64_t dayIndex)
    {
        if (hadDayIndex) dictionary.setDayIndex(int32_t(dayIndex));
        else dictionary.removeDayIndex();
    }

    [[noreturn]] void raiseUnimplementedHook(const char* hook) const;
    // Whether the kind folds its subject's float values on every day of the run (and can fold a
    // price field ahead).
    virtual bool foldsSubjectFloats() const { return false; }

private:
    enum class Decision : uint8_t { Undecided, Yes, No };

    template <class V>
    static constexpr int32_t numericTypeOf()
    {
        if constexpr (std::is_same_v<V, bool>) return BooleanType;
        else if constexpr (std::is_same_v<V, int32_t>) return IntegerType;
        else return FloatType;
    }
    template <class V>
    static uint32_t toBits(V value)
    {
        if constexpr (std::is_same_v<V, bool>) return value ? 1u : 0u;
        else return std::bit_cast<uint32_t>(value);
    }
    template <class V>
    static V fromBits(uint32_t bits)
    {
        if constexpr (std::is_same_v<V, bool>) return bits != 0;
        else return std::bit_cast<V>(bits);
    }
    // A constant node's value is the same for every day and set; any other node's is that of
    // its bars' revision and its day. False when there are no bars to name.
    bool memoKey(const EvaluationDictionary& dictionary, int32_t numericType, uint64_t& tag, int32_t& day) const
    {
        if (constant_) {
            tag = DayValueMemo::tagFor(numericType, 0);
            return true;
        }
        const marketdata::PriceDataSet* set = dictionary.priceDataSet();
        if (!set) return false;
        tag = DayValueMemo::tagFor(numericType, set->revision());
        day = dictionary.dayIndex();
        return true;
    }

    // Days folded along with an evaluated one.
    static constexpr int FoldAheadDays = 8;

    // The work of an evaluation whose value is not kept yet, apart from the lookup.
    template <class Fold>
    [[gnu::noinline]] float foldSubjectFloats(EvaluationDictionary& dictionary, bool kept, uint64_t tag, int32_t day)
    {
        uint32_t bits = 0;
        const DayRun run = dayRunOfEvaluation();
        float value;
        if (const marketdata::PriceDataEntry* entries = subjectEntriesOfRun(dictionary, run)) {
            const bool batch = kept && day > INT32_MIN && memo_.find(tag, day - 1, bits) &&
                               canFoldAhead(dictionary, run, FoldAheadDays);
            if (priceField_) {
                value = foldEntries<Fold>(entries, run, batch, tag, day,
                                          [field = priceField_](const marketdata::PriceDataEntry& e) { return e.*field; });
            } else {
                value = foldEntries<Fold>(entries, run, batch, tag, day, [](const marketdata::PriceDataEntry& e) {
                    return static_cast<float>(e.volume);
                });
            }
        } else {
            Expression* s = subject();
            value = foldRun<Fold>(dictionary, run, [&] { return s->floatValueForDictionary(dictionary); });
        }
        if (kept) memo_.store(tag, day, std::bit_cast<uint32_t>(value));
        return value;
    }

    // The run's bars folded for the evaluated day and, with ahead, for the next days too (kept
    // in the memo); the evaluated day's value.
    template <class Fold, class Read>
    float foldEntries(const marketdata::PriceDataEntry* entries, const DayRun& run, bool ahead, uint64_t tag,
                      int32_t day, Read read)
    {
        const int64_t n = run.numberOfDays();
        if (!ahead) {
            Fold fold;
            for (int64_t k = 0; k < n; ++k) fold.add(read(entries[k]), k == 0, k == n - 1);
            return fold.result(n);
        }
        // Constant lane indexes throughout, so that the folds live in registers.
        Fold folds[FoldAheadDays];
        forEachLane([&](auto lane) { folds[lane].add(read(entries[lane]), true, n == 1); });
        for (int64_t k = 1; k < n; ++k) {
            const marketdata::PriceDataEntry* day = entries + k;
            forEachLane([&](auto lane) { folds[lane].add(read(day[lane]), false, k == n - 1); });
        }
        forEachLane([&](auto lane) {
            if constexpr (lane > 0) memo_.store(tag, day + int32_t(lane), std::bit_cast<uint32_t>(folds[lane].result(n)));
        });
        return folds[0].result(n);
    }
    template <class F>
    static void forEachLane(F&& f)
    {
        [&]<size_t... Lane>(std::index_sequence<Lane...>) {
            (f(std::integral_constant<size_t, Lane>{}), ...);
        }(std::make_index_sequence<FoldAheadDays>{});
    }
    // Whether the runs of the next days after the evaluated one also lie inside the set.
    bool canFoldAhead(const EvaluationDictionary& dictionary, const DayRun& run, int days) const;
    void analyseSubExpressions();
    void decidePurity();
    void decideMemo();
    DayRun evaluatedDayRun();
    int64_t dayBeyondIndexes(const EvaluationDictionary& dictionary, int64_t day) const;
    // The bars of the run when the subject is a price field and every day of the run lies inside
    // the set, else nothing.
    const marketdata::PriceDataEntry* subjectEntriesOfRun(const EvaluationDictionary& dictionary,
                                                          const DayRun& run) const;

    static inline std::atomic<bool> memoEnabled_{true};

    DayValueMemo memo_;
    bool constant_ = false;
    bool literalBounds_ = false;
    // Consecutive days on which the enclosing range operators evaluate this node per day of theirs.
    int64_t daysEvaluated_ = 1;
    Decision purity_ = Decision::Undecided;
    Decision memoDecision_ = Decision::Undecided;
    // The subject is Open, High, Low or Close (priceField_) or Volume with a literal day offset.
    float marketdata::PriceDataEntry::*priceField_ = nullptr;
    bool volumeField_ = false;
    int32_t fieldOffset_ = 0;
};

}  // namespace qv::expr
