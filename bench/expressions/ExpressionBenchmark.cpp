// Evaluation of a typical rule for every day of a long price history, as a simulation does.
// The counter "per_day" is the time per evaluated day; its median over the repetitions should
// stay below 50 ns.

#include "RandomWalk.h"
#include "expressions/Expression.h"
#include "expressions/ExpressionFactory.h"
#include "expressions/Table.h"
#include "marketdata/PriceDataSet.h"

#include <benchmark/benchmark.h>

using namespace qv;
using namespace qv::expr;

namespace {

void BM_RuleOverEveryDay(benchmark::State& state)
{
    const marketdata::PriceDataSet set = bench::randomWalk(5000, 7);
    Table failures = Table::failureTable();
    ExpressionPtr rule = ExpressionFactory::sharedExpressionFactory().createExpressionFromString(
        QStringLiteral("And(GT(Close(0), Open(0)), LT(Volume(0), Volume(-1)))"), failures);
    if (!rule || !rule->validateExpressionTreeTypesWithFailureTable(failures)) {
        state.SkipWithError("the rule does not parse");
        return;
    }
    EvaluationDictionary noDay;
    const int32_t first = -rule->firstDayOfRequiredDataForDictionary(noDay);
    const int32_t last = int32_t(set.numberOfEntries()) - 1 - rule->lastDayOfRequiredDataForDictionary(noDay);
    EvaluationDictionary dictionary(&set, 0);
    int64_t days = 0;
    for (auto _ : state) {
        int fired = 0;
        for (int32_t d = first; d <= last; ++d) {
            dictionary.setDayIndex(d);
            fired += rule->booleanValueForDictionary(dictionary);
        }
        benchmark::DoNotOptimize(fired);
        days += last - first + 1;
    }
    // Seconds per day.
    state.counters["per_day"] =
        benchmark::Counter(double(days), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_RuleOverEveryDay)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
