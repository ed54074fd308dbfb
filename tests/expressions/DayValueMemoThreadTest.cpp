// A tree is evaluated by one thread at a time, but not always by the same thread: the values it
// keeps serve the next thread exactly as they would have served the first.

#include "ExpressionTestSupport.h"
#include "RangeTestSupport.h"
#include "expressions/AccumulatingRangeOperator.h"

#include <gtest/gtest.h>

#include <thread>

using namespace qv;
using namespace qv::expr;
using namespace qv::test;

TEST(KeptDayValuesAcrossThreads, EachThreadSeesTheValuesOfItsBars)
{
    std::mt19937 rng(77);
    const marketdata::PriceDataSet a = randomSeries(rng);
    const marketdata::PriceDataSet b = randomSeries(rng);
    const char* const texts[] = {
        "CrossAbove(SMA(Close(-1), 3, 0), SMA(Close(-1), 6, 0), 2, 0)",
        "RangeOr(GT(SMA(Sub(High(0), Low(0)), 3, 0), RangeMax(Mom(Close(0), 2, 0), 4, -1)), 3, 0)",
        "Sum(Sum(Volume(0), 3, 0), 4, 0)",
    };
    // Days of a, then of b, then of a again from the end.
    std::vector<std::pair<const marketdata::PriceDataSet*, int32_t>> rounds[3];
    for (int32_t d = 0; d < int32_t(a.numberOfEntries()); ++d) rounds[0].push_back({&a, d});
    for (int32_t d = 0; d < int32_t(b.numberOfEntries()); ++d) rounds[1].push_back({&b, d});
    for (int32_t d = int32_t(a.numberOfEntries()) - 1; d >= 0; --d) rounds[2].push_back({&a, d});

    for (const char* text : texts) {
        ExpressionPtr reference = parseChecked(QString::fromLatin1(text));
        ExpressionPtr shared = parseChecked(QString::fromLatin1(text));
        QStringList expected[3], actual[3];
        AccumulatingRangeOperator::setDayValueMemoEnabled(false);
        for (int round = 0; round < 3; ++round) {
            for (const auto& [set, day] : rounds[round]) {
                EvaluationDictionary d(set);
                expected[round].append(evaluationOutcome(*reference, d, day));
            }
        }
        AccumulatingRangeOperator::setDayValueMemoEnabled(true);
        for (int round = 0; round < 3; ++round) {
            std::thread worker([&, round] {
                for (const auto& [set, day] : rounds[round]) {
                    EvaluationDictionary d(set);
                    actual[round].append(evaluationOutcome(*shared, d, day));
                }
            });
            worker.join();
        }
        for (int round = 0; round < 3; ++round) EXPECT_EQ(actual[round], expected[round]) << text << " round " << round;
    }
}
