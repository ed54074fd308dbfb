// A simulation worker and the main thread evaluate trees of their own over the same price data
// set at the same time, as the simulation and the charts window do; the indicators share the
// library and the set's columns, nothing else.

#include "../ExpressionTestSupport.h"
#include "IndicatorTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <thread>

using namespace qv;
using namespace qv::expr;
using namespace qv::test;

namespace {

const char* const Texts[] = {
    "OBV(Close(0), 0)", "EMA(Close(0), 10, 0)", "RSI(EMA(Close(0), 5, 0), 14, 0)", "SAR(0.02, 0.2, 0)",
    "ChaikinAD(0)", "BBand(Close(0), Div(High(0), Low(0)), 20, 0)", "MACD(Close(0), 26, 12, 0)", "ADX(14, 0)",
};

// The bits of every indicator on every day from the first with all its data.
std::vector<uint32_t> evaluateAll(const std::vector<ExpressionPtr>& trees, const marketdata::PriceDataSet& set)
{
    std::vector<uint32_t> out;
    for (const ExpressionPtr& tree : trees) {
        for (int32_t day = 120; day < int32_t(set.numberOfEntries()); ++day) {
            EvaluationDictionary dictionary(&set, day);
            out.push_back(std::bit_cast<uint32_t>(tree->floatValueForDictionary(dictionary)));
        }
    }
    return out;
}

std::vector<ExpressionPtr> parsedTrees()
{
    std::vector<ExpressionPtr> trees;
    for (const char* text : Texts) trees.push_back(parseChecked(QString::fromLatin1(text)));
    return trees;
}

}  // namespace

TEST(IndicatorThreads, SeparateTreesOnTwoThreadsAgree)
{
    const marketdata::PriceDataSet set = randomBars(600, 31);
    const std::vector<uint32_t> expected = evaluateAll(parsedTrees(), set);
    // Trees are made on the main thread, then one set is evaluated on the worker.
    const std::vector<ExpressionPtr> workerTrees = parsedTrees(), mainTrees = parsedTrees();
    std::vector<uint32_t> onWorker;
    std::thread worker([&] { onWorker = evaluateAll(workerTrees, set); });
    const std::vector<uint32_t> onMain = evaluateAll(mainTrees, set);
    worker.join();
    EXPECT_EQ(onWorker, expected);
    EXPECT_EQ(onMain, expected);
}
