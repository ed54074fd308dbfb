// Range and crossing operators evaluated for every day of a long price history, as a simulation
// evaluates its rules. "per_day" is the time per evaluated day; each benchmark runs with the
// per-day memo (argument 1) and without it (argument 0), which give the same results.
//
// The crossing strategy evaluates a buy rule and a sell rule on every day; its time per day must
// stay well below the 250 ns a simulated day may take in all.

#include "RandomWalk.h"
#include "expressions/AccumulatingRangeOperator.h"
#include "expressions/Expression.h"
#include "expressions/ExpressionFactory.h"
#include "expressions/Table.h"
#include "marketdata/PriceDataSet.h"

#include <benchmark/benchmark.h>

using namespace qv;
using namespace qv::expr;

namespace {

ExpressionPtr parsed(const char* text)
{
    Table failures = Table::failureTable();
    ExpressionPtr e = ExpressionFactory::sharedExpressionFactory().createExpressionFromString(
        QString::fromLatin1(text), failures);
    if (!e || !e->validateExpressionTreeTypesWithFailureTable(failures)) return nullptr;
    return e;
}

// Evaluates every rule on every day for which all of them have their data.
void evaluateEveryDay(benchmark::State& state, std::initializer_list<const char*> texts)
{
    AccumulatingRangeOperator::setDayValueMemoEnabled(state.range(0) != 0);
    const marketdata::PriceDataSet set = bench::randomWalk(5000, 11);
    std::vector<ExpressionPtr> rules;
    int32_t first = 0, last = int32_t(set.numberOfEntries()) - 1;
    for (const char* text : texts) {
        ExpressionPtr rule = parsed(text);
        if (!rule) {
            state.SkipWithError("a rule does not parse");
            return;
        }
        EvaluationDictionary noDay;
        first = std::max(first, -rule->firstDayOfRequiredDataForDictionary(noDay));
        last = std::min(last, int32_t(set.numberOfEntries()) - 1 - rule->lastDayOfRequiredDataForDictionary(noDay));
        rules.push_back(std::move(rule));
    }
    int64_t days = 0;
    for (auto _ : state) {
        int64_t checksum = 0;
        for (int32_t d = first; d <= last; ++d) {
            for (const ExpressionPtr& rule : rules) {
                // A rule builds a fresh dictionary for each evaluation.
                EvaluationDictionary dictionary(&set, d);
                if (rule->hasBooleanValue()) checksum += rule->booleanValueForDictionary(dictionary);
                else checksum += int64_t(rule->floatValueForDictionary(dictionary));
            }
        }
        benchmark::DoNotOptimize(checksum);
        days += last - first + 1;
    }
    AccumulatingRangeOperator::setDayValueMemoEnabled(true);
    state.counters["per_day"] =
        benchmark::Counter(double(days), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CrossingStrategy(benchmark::State& state)
{
    evaluateEveryDay(state, {"CrossAbove(SMA(Close(-1), 10, 0), SMA(Close(-1), 30, 0), 2, 0)",
                             "CrossBelow(SMA(Close(-1), 10, 0), SMA(Close(-1), 30, 0), 2, 0)"});
}

void BM_CrossAbove(benchmark::State& state)
{
    evaluateEveryDay(state, {"CrossAbove(SMA(Close(0), 10, 0), SMA(Close(0), 30, 0), 2, 0)"});
}

void BM_SMA30(benchmark::State& state)
{
    evaluateEveryDay(state, {"SMA(Close(0), 30, 0)"});
}

void BM_NestedRanges(benchmark::State& state)
{
    evaluateEveryDay(state, {"RangeOr(GT(SMA(Sub(High(0), Low(0)), 5, 0), RangeMax(Sub(High(0), Low(0)), 20, -1)), 10, 0)"});
}

}  // namespace

BENCHMARK(BM_CrossingStrategy)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CrossAbove)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SMA30)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_NestedRanges)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
