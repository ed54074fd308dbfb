// Derived expressions: indicators computed by a tree of other kinds built from their arguments.

#include "../ExpressionTestSupport.h"
#include "IndicatorTestSupport.h"
#include "expressions/ExpressionKindRegistry.h"
#include "expressions/Literal.h"
#include "expressions/MovingAverageConvergeDiverge.h"
#include "foundation/CalendarDate.h"
#include "foundation/Exception.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>

using namespace qv;
using namespace qv::expr;
using namespace qv::test;

namespace {

// Comparing bits is stricter than comparing floats: zeros of different sign count as different,
// and a NaN equals a NaN with the same bits.
uint32_t bits(float f)
{
    return std::bit_cast<uint32_t>(f);
}

// The days a caller may evaluate the tree on.
std::pair<int32_t, int32_t> evaluatedDays(Expression& e, const marketdata::PriceDataSet& set)
{
    EvaluationDictionary none;
    // Evaluating day d reads the days d + first to d + last, and these must lie between 0 and the
    // last entry. A tree that needs -25 to 0 on 300 entries can be evaluated on days 25 to 299.
    // This holds only for trees that read data, as TIME_INDEPENDENT is not an offset.
    return {-e.firstDayOfRequiredDataForDictionary(none),
            int32_t(set.numberOfEntries()) - 1 - e.lastDayOfRequiredDataForDictionary(none)};
}

// Both trees give the same bits on every day either may be evaluated on, and need the same days.
void expectSameOnEveryDay(const QString& derived, const QString& tree, const marketdata::PriceDataSet& set)
{
    ExpressionPtr a = parseChecked(derived), b = parseChecked(tree);
    ASSERT_TRUE(a && b);
    EvaluationDictionary none;
    EXPECT_EQ(a->firstDayOfRequiredDataForDictionary(none), b->firstDayOfRequiredDataForDictionary(none))
        << derived.toStdString();
    EXPECT_EQ(a->lastDayOfRequiredDataForDictionary(none), b->lastDayOfRequiredDataForDictionary(none))
        << derived.toStdString();
    // One range serves both trees, because their needed days have just been compared.
    const auto [first, last] = evaluatedDays(*a, set);
    // Without this, a series too short for the tree would give an empty loop and a test that
    // passes without comparing anything.
    ASSERT_LT(first, last) << derived.toStdString();
    for (int32_t d = first; d <= last; ++d) {
        // Each tree gets its own dictionary, so nothing that one evaluation leaves behind can
        // reach the other.
        EvaluationDictionary da(&set, d), db(&set, d);
        ASSERT_EQ(bits(a->floatValueForDictionary(da)), bits(b->floatValueForDictionary(db)))
            << derived.toStdString() << " day " << d;
    }
}

// Checks on the last day, which has the whole series behind it. An empty row means that the tree
// passed, so tests compare with FailureRow{}; front() relies on a failed pass having added at
// least one row.
FailureRow firstValueRow(const QString& text, const marketdata::PriceDataSet& set)
{
    ExpressionPtr e = parseChecked(text);
    EvaluationDictionary day(&set, int32_t(set.numberOfEntries()) - 1);
    Table failures = Table::failureTable();
    if (e->validateExpressionTreeValuesForDictionary(day, failures)) return {};
    return failureRows(failures).front();
}

}  // namespace

TEST(MovingAverageConvergeDiverge, IsTheShortAverageLessTheLongOneBitForBit)
{
    const marketdata::PriceDataSet set = randomBars(300, 21);
    // The long period comes first in MACD, so the periods swap places in the written-out tree: the
    // average over 12 days less the one over 26. The final argument goes to both averages.
    expectSameOnEveryDay("MACD(Close(0), 26, 12, 0)", "Sub(EMA(Close(0), 12, 0), EMA(Close(0), 26, 0))", set);
    expectSameOnEveryDay("macd(Volume(-1), 9, 3, -2)", "Sub(EMA(Volume(-1), 3, -2), EMA(Volume(-1), 9, -2))", set);
    // Equal periods are allowed and subtract an average from itself; the zero must still have the
    // same bits on both sides.
    expectSameOnEveryDay("MACD(Div(High(0), Low(0)), 10, 10, 0)",
                         "Sub(EMA(Div(High(0), Low(0)), 10, 0), EMA(Div(High(0), Low(0)), 10, 0))", set);
    // Here the derived kind is the subject of another indicator, which reads it on days other than
    // the evaluated one.
    expectSameOnEveryDay("RSI(MACD(Close(0), 26, 12, 0), 14, 0)",
                         "RSI(Sub(EMA(Close(0), 12, 0), EMA(Close(0), 26, 0)), 14, 0)", set);
}

TEST(MovingAverageConvergeDiverge, ValidatesItsOwnArguments)
{
    const marketdata::PriceDataSet set = randomBars(100, 22);
    EXPECT_EQ(firstValueRow("MACD(Close(0), 26, 12, 0)", set), FailureRow{});
    // Equal periods pass: the long one must be at least the short one, not greater.
    EXPECT_EQ(firstValueRow("MACD(Close(0), 12, 12, 0)", set), FailureRow{});
    // The long period shorter than the short one.
    const FailureRow relationship = firstValueRow("MACD(Close(0), 12, 26, 0)", set);
    EXPECT_EQ(relationship.className, QStringLiteral("MovingAverageConvergeDiverge"));
    EXPECT_TRUE(relationship.reason.startsWith(QStringLiteral(
        "Subexpressions in an expression of type 'Moving Average Convergence/Divergence' are invalid.")));
    // A period the exponential average cannot compute.
    EXPECT_EQ(
        firstValueRow("MACD(Close(0), 26, 1, 0)", set).reason,
        QStringLiteral("Subexpression number 3 in an expression of type 'Moving Average Convergence/Divergence' is "
                       "invalid. The subexpression's value is not valid."));
    Table failures = Table::failureTable();
    // ATR reads prices and so cannot be a period. The text is only parsed here, since the type
    // check is meant to fail and is run by hand below.
    ExpressionPtr notConstant = parse(QStringLiteral("MACD(Close(0), ATR(14, 0), 12, 0)"));
    EXPECT_FALSE(notConstant->validateExpressionTreeTypesWithFailureTable(failures));
    // The row names the kind that the user wrote, not a node of the tree built from it.
    EXPECT_EQ(failureRows(failures).front().className, QStringLiteral("MovingAverageConvergeDiverge"));
}

TEST(MovingAverageConvergeDiverge, AnswersAsItsTree)
{
    ExpressionPtr macd = parseChecked(QStringLiteral("MACD(Close(0), 26, 12, 0)"));
    EXPECT_TRUE(macd->hasFloatValue());
    EXPECT_FALSE(macd->hasIntegerValue());
    EXPECT_FALSE(macd->hasBooleanValue());
    EXPECT_FALSE(macd->isConstant());
    // With a constant subject nothing depends on the day, so the whole expression counts as
    // constant.
    EXPECT_TRUE(parseChecked(QStringLiteral("MACD(5, 26, 12, 0)"))->isConstant());
    const DescriptionRecord record = MovingAverageConvergeDiverge::userDescriptionDictionary();
    EXPECT_EQ(record.keywords, QStringList{QStringLiteral("MACD")});
    EXPECT_EQ(record.categories, (QStringList{QStringLiteral("Momentum Indicator"), QStringLiteral("Indicator")}));
}

TEST(MovingAverageConvergeDiverge, BuildsItsTreeAgainAfterTheArgumentsChange)
{
    const marketdata::PriceDataSet set = randomBars(200, 23);
    auto macd = std::dynamic_pointer_cast<MovingAverageConvergeDiverge>(
        parseChecked(QStringLiteral("MACD(Close(0), 26, 12, 0)")));
    ASSERT_TRUE(macd);
    EvaluationDictionary day(&set, 150);
    // This evaluation comes before the change, so that there is a tree from the old arguments that
    // could wrongly be kept.
    const float before = macd->floatValueForDictionary(day);
    // The new order is subject, long period 10, short period 5, last day -1, which matches the EMA
    // pair compared below.
    macd->changeSubExpressions(
        {parse("Open(0)"), Literal::literalWithInt(10), Literal::literalWithInt(5), Literal::literalWithInt(-1)});
    EvaluationDictionary other(&set, 150);
    // The dictionary from before the change is used again, so a result kept in it for the old
    // arguments would show as a mismatch. The comparison tree gets a new one.
    EXPECT_EQ(bits(macd->floatValueForDictionary(day)),
              bits(parseChecked(QStringLiteral("Sub(EMA(Open(0), 5, -1), EMA(Open(0), 10, -1))"))
                       ->floatValueForDictionary(other)));
    // Shows that the change matters: if both sets of arguments gave the same value, the check
    // above would prove nothing.
    EXPECT_NE(macd->floatValueForDictionary(day), before);
    EvaluationDictionary none;
    // The needed days must follow the new arguments as well; the old last day was 0.
    EXPECT_EQ(macd->lastDayOfRequiredDataForDictionary(none), -1);
}

TEST(MovingAverageConvergeDiverge, ArgumentsThatDoNotFitBuildNoTree)
{
    // Only code can make such a node; the type pass reports it and evaluating it fails cleanly.
    const ExpressionKind& kind = MovingAverageConvergeDiverge::staticKind();
    // Two arguments instead of four. The kind builds the node without checking the count.
    ExpressionPtr macd = kind.branchExpressionWithSubExpressions({parse("Close(0)"), Literal::literalWithInt(26)});
    // Whether there is a float value is answered by the built tree, and without one the answer is
    // no.
    EXPECT_FALSE(macd->hasFloatValue());
    Table failures = Table::failureTable();
    EXPECT_FALSE(macd->validateExpressionTreeTypesWithFailureTable(failures));
    EXPECT_TRUE(failureRows(failures).front().reason.startsWith(QStringLiteral("Wrong number of subexpressions")));
    const marketdata::PriceDataSet set = randomBars(50, 24);
    // Day 40 has enough days before it for a period of 26, so the exception below cannot come from
    // running out of data.
    EvaluationDictionary day(&set, 40);
    expectRaises([&] { macd->floatValueForDictionary(day); }, InternalInconsistency::Name);
}

namespace {

// Bars of the given highs, lows and closes; the open is the close.
marketdata::PriceDataSet barsOf(const std::vector<std::array<float, 3>>& highLowClose)
{
    marketdata::PriceDataSet set;
    const QDate first(2015, 6, 1);
    for (size_t d = 0; d < highLowClose.size(); ++d) {
        const auto [high, low, close] = highLowClose[d];
        // The first close fills the open. Days follow one another on the calendar, weekends
        // included, and the position in the vector is the day index that tests pass to valueOn.
        set.addDataEntry(marketdata::PriceDataEntry(midnight(first.addDays(qint64(d))), close, high, low, close, 1000));
    }
    return set;
}

// Does not run the value pass, so a day without enough data shows as an exception from the
// evaluation itself.
float valueOn(const QString& text, const marketdata::PriceDataSet& set, int32_t day)
{
    EvaluationDictionary dictionary(&set, day);
    return parseChecked(text)->floatValueForDictionary(dictionary);
}

}  // namespace

TEST(StochasticOscillator, IsTheRatioOfTheMeans)
{
    const marketdata::PriceDataSet three = barsOf({{10, 8, 9}, {11, 9, 10}, {12, 10, 11}});
    // The second argument is the window and the first the number of slowing days. Over three days
    // the lowest low is 8 and the highest high 12, and the close is 11, so the result is 100 * (11
    // - 8) / (12 - 8) = 75.
    EXPECT_EQ(valueOn("Stoch(1, 3, 0)", three, 2), 75.0f);
    // Stochastic is a second keyword for the same kind.
    EXPECT_EQ(valueOn("Stochastic(1, 3, 0)", three, 2), 75.0f);

    // Over two slowing days: the mean distance above the lowest low over the mean range, in the
    // float operations of the tree (a float mean, the quotient rounded once, times 100).
    const marketdata::PriceDataSet set = barsOf({{10, 8, 9}, {13, 9, 12.5f}, {12, 7, 7.5f}, {11, 9.5f, 10}});
    const float a2 = 7.5f - 7.0f, b2 = 13.0f - 7.0f;  // day 2: lowest low 7, highest high 13
    const float a3 = 10.0f - 7.0f, b3 = 12.0f - 7.0f;  // day 3: lowest low 7, highest high 12
    // The distances 0.5 and 3 have the mean 1.75 and the ranges 6 and 5 the mean 5.5, which makes
    // the result about 31.8.
    const float meanA = (a2 + a3) / 2.0f, meanB = (b2 + b3) / 2.0f;
    const float expected = 100.0f * static_cast<float>(double(meanA) / double(meanB));
    EXPECT_EQ(bits(valueOn("Stoch(2, 2, 0)", set, 3)), bits(expected));
    // Averaging the two daily ratios instead would give about 34.2, so this series tells the two
    // formulas apart.
    EXPECT_NE(expected, 100.0f * (a2 / b2 + a3 / b3) / 2.0f);
    // The last day shifts the slowing days.
    EXPECT_EQ(valueOn("Stoch(1, 2, -1)", set, 3), valueOn("Stoch(1, 2, 0)", set, 2));
}

TEST(StochasticOscillator, AZeroRangeGivesFiftyAndOtherFailuresPass)
{
    const marketdata::PriceDataSet flat = barsOf({{5, 5, 5}, {5, 5, 5}, {5, 5, 5}, {5, 5, 5}});
    // High and low are both 5 throughout, so the quotient would be 0 / 0. Two slowing days over
    // windows of three reach back from day 3 to day 0, which just fits.
    EXPECT_EQ(valueOn("Stoch(2, 3, 0)", flat, 3), 50.0f);
    // Days before the first are the price data's range failure, not 50.
    expectRaises([&] { valueOn("Stoch(2, 3, 0)", flat, 1); }, QStringLiteral("NSRangeException"));
}

TEST(StochasticOscillator, NeedsItsDaysAndReadsPrices)
{
    ExpressionPtr stoch = parseChecked(QStringLiteral("Stoch(3, 14, 0)"));
    EvaluationDictionary none;
    // A window of 14 reaches back 13 days, and three slowing days start it up to 2 days earlier:
    // 13 + 2 = 15.
    EXPECT_EQ(stoch->firstDayOfRequiredDataForDictionary(none), -15);
    EXPECT_EQ(stoch->lastDayOfRequiredDataForDictionary(none), 0);
    EXPECT_TRUE(stoch->hasFloatValue());
    EXPECT_FALSE(stoch->hasIntegerValue());
    EXPECT_FALSE(stoch->isConstant());
    Table failures = Table::failureTable();
    // As the period of SMA the oscillator is refused for not being constant, the check that comes
    // before the numeric type.
    EXPECT_FALSE(parse(QStringLiteral("SMA(Close(0), Stoch(3, 14, 0), 0)"))->validateExpressionTreeTypesWithFailureTable(failures));
    EXPECT_TRUE(failureRows(failures).front().reason.endsWith(QStringLiteral("The subexpression is not constant.")));

    const marketdata::PriceDataSet set = randomBars(60, 25);
    // 1 is the smallest value allowed for both counts, and the 0 tried next falls just below it.
    EXPECT_EQ(firstValueRow("Stoch(1, 1, 0)", set), FailureRow{});
    EXPECT_EQ(firstValueRow("Stoch(0, 3, 0)", set).reason,
              QStringLiteral("Subexpression number 1 in an expression of type 'Stochastic Oscillator' is invalid. The "
                             "subexpression's value is not valid."));
}

TEST(StochasticOscillator, PercentDIsAnAverageOfIt)
{
    // The %D of the description: a three-day simple average of the fast stochastic.
    const marketdata::PriceDataSet set = randomBars(80, 26);
    // k0 belongs to the evaluated day and k2 to the oldest of the three.
    const float k0 = valueOn("Stoch(1, 10, 0)", set, 50), k1 = valueOn("Stoch(1, 10, 0)", set, 49),
                k2 = valueOn("Stoch(1, 10, 0)", set, 48);
    // The sum runs from the oldest day to the newest. Float addition rounds at each step, so
    // another order could change the last bits and break the exact comparison.
    EXPECT_EQ(bits(valueOn("SMA(Stoch(1, 10, 0), 3, 0)", set, 50)), bits(((k2 + k1) + k0) / 3.0f));
}
