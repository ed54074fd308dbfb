// Evaluation of a typical rule for every day of a long price history, as a simulation does.
// The counter "per_day" is the time per evaluated day; its median over the repetitions should
// stay below 50 ns.

#include "expressions/Expression.h"
#include "expressions/ExpressionFactory.h"
#include "expressions/Table.h"
#include "foundation/CalendarDate.h"
#include "marketdata/PriceDataSet.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace qv;
using namespace qv::expr;

namespace {

marketdata::PriceDataSet randomWalk(int days)
{
    std::mt19937 rng(7);
    std::normal_distribution<float> step(0.0f, 0.5f);
    std::uniform_int_distribution<uint32_t> volume(100000, 5000000);
    marketdata::PriceDataSet set;
    const QDate first(2000, 1, 3);
    float close = 50.0f;
    for (int d = 0; d < days; ++d) {
        const float open = close + step(rng);
        close = std::max(1.0f, open + step(rng));
        set.addDataEntry(marketdata::PriceDataEntry(midnight(first.addDays(d)), open,
                                                    std::max(open, close) + 0.25f,
                                                    std::min(open, close) - 0.25f, close, volume(rng)));
    }
    return set;
}

void BM_RuleOverEveryDay(benchmark::State& state)
{
    const marketdata::PriceDataSet set = randomWalk(5000);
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
