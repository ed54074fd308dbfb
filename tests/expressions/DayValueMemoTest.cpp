// The per-day value memo of the range family changes no result: kept values, failures and the
// dictionary afterwards equal those of the uncached path, over random trees and series, for
// days in order and out of order, for two sets in turn, and for bars that change.

#include "ExpressionTestSupport.h"
#include "RangeTestSupport.h"
#include "expressions/AccumulatingRangeOperator.h"
#include "expressions/ExpressionKindFor.h"
#include "expressions/IntegerConstant.h"
#include "expressions/SimpleMovingAverage.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::expr;
using namespace qv::test;

namespace qv::test {

// A kind the memo knows nothing of, as a plug-in's would be.
class PluginLikeKind final : public BranchExpression {
    QV_EXPRESSION_KIND(PluginLikeKind, BranchExpression)
    using BranchExpression::BranchExpression;
    bool hasFloatValue() const override { return true; }
    float floatValueForDictionary(EvaluationDictionary& d) override { return subExpression(0)->floatValueForDictionary(d); }
};
QV_DEFINE_EXPRESSION_KIND(PluginLikeKind);

}  // namespace qv::test

namespace {

// Switches the memo off for the reference path and on again at the end of the test.
class KeptDayValues : public ::testing::Test {
protected:
    ~KeptDayValues() override { AccumulatingRangeOperator::setDayValueMemoEnabled(true); }

    // Evaluates the reference tree without the memo and the kept tree with it, for one day.
    void compare(Expression& reference, Expression& kept, const marketdata::PriceDataSet& set,
                 std::optional<int32_t> day, const QString& text)
    {
        AccumulatingRangeOperator::setDayValueMemoEnabled(false);
        EvaluationDictionary a(&set);
        const QString expected = evaluationOutcome(reference, a, day);
        AccumulatingRangeOperator::setDayValueMemoEnabled(true);
        EvaluationDictionary b(&set);
        const QString actual = evaluationOutcome(kept, b, day);
        ASSERT_EQ(actual, expected) << text.toStdString() << " on day " << (day ? *day : -1);
        ++comparisons;
    }

    static bool keepsAnyValues(Expression& e)
    {
        if (auto* range = dynamic_cast<AccumulatingRangeOperator*>(&e); range && range->keepsDayValues()) return true;
        auto* branch = dynamic_cast<BranchExpression*>(&e);
        if (!branch) return false;
        for (const ExpressionPtr& sub : branch->subExpressions()) {
            if (keepsAnyValues(*sub)) return true;
        }
        return false;
    }

    int comparisons = 0;
};

}  // namespace

TEST_F(KeptDayValues, KeptValuesEqualTheUncachedPath)
{
    std::mt19937 rng(20261219);
    int keeping = 0;
    for (int t = 0; t < 300; ++t) {
        const QString text = randomRangeTreeText(rng, t % 2 == 0);
        ExpressionPtr reference = parseChecked(text);
        ExpressionPtr kept = parseChecked(text);
        ASSERT_TRUE(reference && kept) << text.toStdString();
        keeping += keepsAnyValues(*kept);

        marketdata::PriceDataSet a = randomSeries(rng);
        const marketdata::PriceDataSet b = randomSeries(rng);
        const int32_t n = int32_t(a.numberOfEntries());
        // Day after day, including the days without the data needed.
        for (int32_t d = -1; d <= n; ++d) compare(*reference, *kept, a, d, text);
        // Two sets in turn, and a day out of order now and then.
        for (int32_t d = 0; d < n; ++d) {
            compare(*reference, *kept, b, std::min<int32_t>(d, int32_t(b.numberOfEntries()) - 1), text);
            compare(*reference, *kept, a, d % 3 == 0 ? n - 1 - d : d, text);
        }
        compare(*reference, *kept, a, std::nullopt, text);
        // A copy keeps the bars' revision; a change gives them a new one, in a copy or in place.
        marketdata::PriceDataSet changed = a;
        changed.dataEntryAtIndex(size_t(n / 2)).setClosePrice(-7.0f);
        for (int32_t d = 0; d < n; ++d) compare(*reference, *kept, changed, d, text);
        a.dataEntryAtIndex(size_t(n - 1)).setOpenPrice(9.0f);
        a.dataEntryAtIndex(size_t(n / 3)).setVolume(3);
        for (int32_t d = n - 1; d >= 0; --d) compare(*reference, *kept, a, d, text);
    }
    // The comparison is not empty: many of the trees keep values.
    EXPECT_GT(keeping, 100);
    EXPECT_GT(comparisons, 30000);
}

TEST(KeptDayValuesDecision, WhichNodesKeepValues)
{
    auto keeps = [](const ExpressionPtr& e) { return dynamic_cast<AccumulatingRangeOperator&>(*e).keepsDayValues(); };
    auto pure = [](const ExpressionPtr& e) { return dynamic_cast<AccumulatingRangeOperator&>(*e).dependsOnBarsAndDayOnly(); };
    auto argument = [](const ExpressionPtr& e, size_t i) { return dynamic_cast<BranchExpression&>(*e).subExpressions()[i]; };
    // A constant, and a fold over a price field (which folds the next days ahead).
    EXPECT_TRUE(keeps(parseChecked("SMA(Close(0), 3, 0)")));
    EXPECT_TRUE(keeps(parseChecked("Sum(1, 3, 0)")));
    // A crossing or a fold over another expression, asked once per day, keeps nothing; the
    // nodes it evaluates on several days do.
    ExpressionPtr cross = parseChecked("CrossAbove(SMA(Close(0), 2, 0), SMA(Add(Close(0), 1), 3, 0), 2, 0)");
    EXPECT_FALSE(keeps(cross));
    EXPECT_TRUE(pure(cross));
    EXPECT_TRUE(keeps(argument(cross, 0)));
    EXPECT_TRUE(keeps(argument(cross, 1)));
    EXPECT_FALSE(keeps(parseChecked("RangeMax(Divide(High(0), Low(0)), 3, 0)")));
    ExpressionPtr nested = parseChecked("RangeMax(Mom(Divide(High(0), Low(0)), 3, 0), 3, 0)");
    EXPECT_TRUE(keeps(argument(nested, 0)));
    // A kind outside the built-in ones keeps every node above it from keeping values.
    ExpressionPtr plugin = std::make_shared<PluginLikeKind>(SubExpressions{parse("Close(0)")});
    ExpressionPtr above = SimpleMovingAverage::staticKind().branchExpressionWithSubExpressions(
        {plugin, std::make_shared<IntegerConstant>(3), std::make_shared<IntegerConstant>(0)});
    ExpressionPtr top = parseChecked("RangeMin(Close(0), 2, 0)");
    dynamic_cast<BranchExpression&>(*top).changeSubExpressions(
        {above, std::make_shared<IntegerConstant>(2), std::make_shared<IntegerConstant>(0)});
    EXPECT_FALSE(keeps(above));
    EXPECT_FALSE(keeps(top));
    EXPECT_FALSE(pure(above));
    EXPECT_FALSE(pure(top));
}
