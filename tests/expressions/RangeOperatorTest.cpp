// Range operators through the parser: the values and their exact bits, the days they need, their
// types and failures, and their description records and argument slots.

#include "ExpressionTestSupport.h"
#include "RangeTestSupport.h"
#include "expressions/ClosePrice.h"
#include "expressions/IntegerConstant.h"
#include "expressions/Momentum.h"
#include "expressions/PercentageRateOfChange.h"
#include "expressions/RateOfChange.h"
#include "expressions/SimpleMovingAverage.h"
#include "foundation/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace qv;
using namespace qv::expr;
using namespace qv::test;

namespace {

// Matched by its bits in expectFloatCases, because a NaN compares unequal to itself and a plain
// float comparison could not pass.
const float NaN = std::numeric_limits<float>::quiet_NaN();
const QString DivideByZeroReason = QStringLiteral(
    "During the evaluation of an expression, a divide-by-zero error occurred. The result of dividing "
    "a number by zero is not defined, and cannot be calculated.");
const QString EmptyRunReason = QStringLiteral(
    "A range of days in an expression in the strategy included no days. A range of days must include "
    "at least one day. A range cannot have zero days or a negative number of days.");

// One row for expectFloatCases. The length of the series also picks the evaluated day, so adding a
// close at the end moves the run as well as the data.
struct ValueCase {
    const char* text;
    std::vector<float> closes;  // oldest first; the evaluated day is the last
    float expected;
};

// Every float result compared bit for bit.
void expectFloatCases(const std::vector<ValueCase>& cases)
{
    // With n closes the evaluated day is n - 1, so {5, 7, 6} is evaluated on day 2 and a three-day
    // run ending at offset 0 reads days 0 to 2. A failed kind check returns from this helper and
    // skips the remaining rows, which keeps floatValue from being asked of another kind of number.
    for (const ValueCase& c : cases) {
        const marketdata::PriceDataSet set = closeSet(c.closes);
        const Number n = evaluateText(QString::fromLatin1(c.text), set, int32_t(c.closes.size()) - 1);
        ASSERT_EQ(n.kind(), Number::Kind::Float) << c.text;
        // Bits tell 0.0f from -0.0f, which compare equal as floats, and let an expected NaN match.
        EXPECT_EQ(floatBits(n.floatValue()), floatBits(c.expected))
            << c.text << " gives " << n.floatValue() << ", expected " << c.expected;
    }
}

// Builds the node directly from its kind and finished children, without parsing text. Tests use it
// for slot values that the checks refuse, such as a run of one day or of none.
ExpressionPtr node(const ExpressionKind& kind, SubExpressions args)
{
    return kind.branchExpressionWithSubExpressions(std::move(args));
}

ExpressionPtr integer(int32_t v)
{
    return std::make_shared<IntegerConstant>(v);
}

// The argument is an offset from the evaluated day, not an index into the set: closeNode(1000)
// asks for the close 1000 days later.
ExpressionPtr closeNode(int32_t day)
{
    return node(ClosePrice::staticKind(), {integer(day)});
}

}  // namespace

TEST(RangeOperators, FoldTheSubjectOverTheRun)
{
    // The second argument is the number of days and the third the offset of the last one, so the
    // run goes from day + last - count + 1 to day + last. SMA(Close(0), 4, -1) on day 4 averages
    // days 0 to 3: (1 + 2 + 3 + 4) / 4 = 2.5. In Sum(Close(-1), 2, 0) on day 2 the run is days 1
    // and 2, but the subject reads one day earlier, giving 3 + 9 = 12.
    expectFloatCases({
        {"RangeMax(Close(0), 3, 0)", {5, 7, 6}, 7},
        {"RangeMin(Close(0), 3, 0)", {5, 7, 6}, 5},
        {"Sum(Close(0), 3, 0)", {5, 7, 6}, 18},
        {"SMA(Close(0), 3, 0)", {5, 7, 6}, 6},
        {"SimpleMovingAverage(Close(0), 2, 0)", {5, 7, 6}, 6.5f},
        // The run ends the day before: the evaluated day is never read.
        {"SMA(Close(0), 4, -1)", {1, 2, 3, 4, 1000}, 2.5f},
        {"RangeMax(Close(0), 2, -1)", {3, 9, 100}, 9},
        {"Sum(Close(-1), 2, 0)", {3, 9, 100}, 12},
        // A generic subject takes the same path as a price field.
        {"Sum(Add(Close(0), 0), 3, 0)", {5, 7, 6}, 18},
        {"Sum(2.5, 4, 0)", {0}, 10},
    });
}

TEST(RangeOperators, SumAndAverageAddInSinglePrecisionOldestDayFirst)
{
    // Floats from 2^24 upward are 2 apart, so 16777216 + 1 is a tie that rounds to the even
    // 16777216. With the ones first, 1 + 1 = 2 survives and 16777218 is exact. The averages
    // inherit this: 16777216 / 3 is 5592405.33, and the nearest float at that size, where the
    // spacing is 0.5, is 5592405.5.
    expectFloatCases({
        // 16777216 + 1 rounds back to 16777216 twice; newest first, or in double, gives 16777218.
        {"Sum(Close(0), 3, 0)", {16777216, 1, 1}, 16777216},
        {"SMA(Close(0), 3, 0)", {16777216, 1, 1}, 5592405.5f},
        {"Sum(Close(0), 3, 0)", {1, 1, 16777216}, 16777218},
        {"SMA(Close(0), 3, 0)", {1, 1, 16777216}, 5592406},
        {"Sum(Mult(Close(0), 1), 3, 0)", {16777216, 1, 1}, 16777216},
        {"SMA(Add(Close(0), 0), 3, 0)", {16777216, 1, 1}, 5592405.5f},
        // The mean is the float sum divided by the float count.
        {"SMA(Close(0), 3, 0)", {0.1f, 0.2f, 0.3f}, ((0.0f + 0.1f) + 0.2f + 0.3f) / 3.0f},
    });
}

TEST(RangeOperators, MaximumKeepsTheOldestTieMinimumTheNewest)
{
    // These results fit a maximum that changes only when the new value is greater, and a minimum
    // that is kept only while it is less than the new value. That is why RangeMin over {1, NaN, 5}
    // gives 5 and not 1: 1 < NaN is false, so NaN is taken, then NaN < 5 is false, so 5 is taken.
    expectFloatCases({
        {"RangeMax(Close(0), 2, 0)", {-0.0f, 0.0f}, -0.0f},
        {"RangeMin(Close(0), 2, 0)", {0.0f, -0.0f}, -0.0f},
        {"RangeMin(Close(0), 2, 0)", {-0.0f, 0.0f}, 0.0f},
        // A later NaN never replaces the maximum, a first-day NaN stays; the minimum takes a later
        // NaN and gives it up again on the next day.
        {"RangeMax(Close(0), 3, 0)", {1, NaN, 5}, 5},
        {"RangeMax(Close(0), 3, 0)", {NaN, 1, 5}, NaN},
        {"RangeMin(Close(0), 3, 0)", {1, NaN, 5}, 5},
        {"RangeMin(Close(0), 2, 0)", {1, NaN}, NaN},
        {"RangeMin(Add(Close(0), 0), 3, 0)", {1, NaN, 5}, 5},
    });
}

TEST(RangeOperators, RatesOfChangeMixPrecisionsAndLimitNearZero)
{
    // Each product is 1e60, beyond the float range, so it becomes infinity, and infinity minus
    // infinity is NaN.
    const char* const nan = "Sub(Mult(1.0e30, 1.0e30), Mult(1.0e30, 1.0e30))";
    // With F the first value and L the last, ROC is L - F, PROC is (L - F) * 100 / F and Mom is L
    // * 100 / F. The two percentages are limited to -10000 and 10000: {10, -2000} gives -20100 for
    // PROC, cut to -10000. When F counts as zero, the sign of the change picks the limit, and no
    // change gives 0 for PROC and 100 for Mom.
    expectFloatCases({
        {"ROC(Close(0), 2, 0)", {10, 12}, 2},
        {"RateOfChange(Close(0), 3, 0)", {10, 1000, 12}, 2},
        {"PROC(Close(0), 2, 0)", {0, 5}, 10000},
        {"PROC(Close(0), 2, 0)", {0, -5}, -10000},
        {"PROC(Close(0), 2, 0)", {0, 0}, 0},
        {"PROC(Close(0), 2, 0)", {0.001f, 100}, 10000},
        {"PROC(Close(0), 2, 0)", {10, 12}, 20},
        {"PercentRateOfChange(Close(0), 2, 0)", {10, -2000}, -10000},
        // Difference in single precision, percentage in double: 0x411FFFFD, not 0x411FFFFE.
        {"PROC(Close(0), 2, 0)", {7, 7.7f}, 9.99999714f},
        // Below the tolerance counts as zero, -0 too; exactly the tolerance does not.
        {"PROC(Close(0), 2, 0)", {1e-11f, 1e-11f}, 0},
        {"PROC(Close(0), 2, 0)", {-0.0f, 3}, 10000},
        {"PROC(Close(0), 2, 0)", {1e-10f, 0}, -100},
        {"Momentum(Close(0), 2, 0)", {0, 0}, 100},
        {"Mom(Close(0), 2, 0)", {10, 12}, 120},
        {"Mom(Close(0), 2, 0)", {10, -2000}, -10000},
        {"Mom(Close(0), 2, 0)", {0, 3}, 10000},
        {"Mom(Close(0), 2, 0)", {0, -3}, -10000},
        {"Mom(Close(0), 2, 0)", {1e-11f, -0.0f}, 100},
        // L * 100 / F in double: 0x42CEAAAA, not the single-precision 0x42CEAAAB.
        {"Mom(Close(0), 2, 0)", {3, 3.1f}, 103.333328f},
        {"Mom(Close(0), 2, 0)", {1, 1e30f}, 10000},
    });
    // A NaN fails both limit tests and gives the lower limit.
    const marketdata::PriceDataSet set = closeSet({1, 2});
    // Adding the NaN to Close(0) makes the first and the last value of the run NaN, so the
    // quotient is NaN for both kinds.
    for (const char* kind : {"PROC", "Mom"}) {
        const QString text = QStringLiteral("%1(Add(Close(0), %2), 2, 0)").arg(QString::fromLatin1(kind), QString::fromLatin1(nan));
        EXPECT_EQ(evaluateText(text, set, 1).floatValue(), -10000.0f) << kind;
    }
}

TEST(RangeOperators, BoundaryKindsEvaluateOnlyTheFirstAndLastDay)
{
    // The subject divides by zero on the middle day only.
    const marketdata::PriceDataSet set = closeSet({4, 5, 6});
    // Over closes 4, 5, 6 this is 1 / -1 = -1, then a division by zero, then 1 / 1 = 1. Reading
    // only the ends gives ROC 1 - (-1) = 2, PROC 2 * 100 / -1 = -200 and Mom 1 * 100 / -1 = -100.
    const char* const subject = "Divide(1, Sub(Close(0), 5))";
    auto text = [&](const char* kind) { return QStringLiteral("%1(%2, 3, 0)").arg(QString::fromLatin1(kind), QString::fromLatin1(subject)); };
    EXPECT_EQ(evaluateText(text("ROC"), set, 2).floatValue(), 2.0f);
    EXPECT_EQ(evaluateText(text("PROC"), set, 2).floatValue(), -200.0f);
    EXPECT_EQ(evaluateText(text("Mom"), set, 2).floatValue(), -100.0f);
    // These kinds fold over the whole run, so they must reach the middle day and let its error
    // out.
    for (const char* kind : {"SMA", "Sum", "RangeMax", "RangeMin"}) {
        ExpressionPtr e = parseChecked(text(kind));
        EvaluationDictionary day(&set, 2);
        expectRaises([&] { e->floatValueForDictionary(day); }, expr::ExceptionName::DivideByZeroError, DivideByZeroReason);
    }
}

TEST(RangeOperators, OneDayRunsBuiltInCode)
{
    // The slots refuse one day; trees built in code can still have it.
    const marketdata::PriceDataSet set = closeSet({-4, 3});
    struct Case { const ExpressionKind& kind; int32_t day; float expected; };
    // With one day the first and last value are the same, so the change is 0 and the momentum 3 *
    // 100 / 3 = 100. On day 0 the close is -4, and 0 * 100 / -4 is negative zero, which the bit
    // comparison below tells from 0.0f.
    const Case cases[] = {
        {RateOfChange::staticKind(), 1, 0.0f},
        {PercentageRateOfChange::staticKind(), 1, 0.0f},
        {Momentum::staticKind(), 1, 100.0f},
        {PercentageRateOfChange::staticKind(), 0, -0.0f},
        {SimpleMovingAverage::staticKind(), 1, 3.0f},
    };
    for (const Case& c : cases) {
        ExpressionPtr e = node(c.kind, {closeNode(0), integer(1), integer(0)});
        EvaluationDictionary day(&set, c.day);
        EXPECT_EQ(floatBits(e->floatValueForDictionary(day)), floatBits(c.expected)) << c.kind.className().toStdString();
    }
}

TEST(RangeOperators, IntegerSubjectsGiveIntegerMaximumMinimumAndSum)
{
    // The third number of each bar is its volume, so the integer subject yields 30, 10 and 20 on
    // days 0 to 2. Negated, the largest of -30, -10 and -20 is -10.
    const marketdata::PriceDataSet set = barSet({{1, 1, 30}, {1, 1, 10}, {1, 1, 20}});
    struct Case { const char* text; int32_t expected; };
    const Case cases[] = {
        {"Sum(Volume(0), 3, 0)", 60},
        {"RangeMax(Volume(0), 3, 0)", 30},
        {"RangeMin(Volume(0), 3, 0)", 10},
        {"RangeMax(Sub(0, Volume(0)), 3, 0)", -10},
        {"Sum(Round(Close(0)), 3, 0)", 3},
        {"Sum(4, 3, 0)", 12},
    };
    for (const Case& c : cases) {
        const Number n = evaluateText(QString::fromLatin1(c.text), set, 2);
        EXPECT_EQ(n.kind(), Number::Kind::Integer) << c.text;
        EXPECT_EQ(n.intValue(), c.expected) << c.text;
    }
    // The float path of the same node.
    EvaluationDictionary day(&set, 2);
    EXPECT_EQ(parseChecked("Sum(Volume(0), 3, 0)")->floatValueForDictionary(day), 60.0f);
}

TEST(RangeOperators, IntegerSumSaturatesInsteadOfWrapping)
{
    // A run of 2 ending at -1 from day 2 adds the two large volumes: 4200000000, above the 32-bit
    // maximum of 2147483647. In the three-day case the terms are 1100000000 twice and then
    // -999999995. The total passes the limit at 2200000000 and returns to 1200000005, whereas
    // limiting after each step would give 1147483652.
    const marketdata::PriceDataSet set = barSet({{1, 1, 2100000000}, {1, 1, 2100000000}, {1, 1, 5}});
    EXPECT_EQ(evaluateText("Sum(Volume(0), 2, -1)", set, 2).intValue(), 2147483647);
    // The lowest 32-bit integer is written as a subtraction because 2147483648 does not fit an
    // int, so negating that literal would not give an int constant.
    EXPECT_EQ(evaluateText("Sum(Sub(0, Volume(0)), 2, -1)", set, 2).intValue(), -2147483647 - 1);
    // The exact sum is saturated once: a sum that passes the limit and comes back is exact.
    EXPECT_EQ(evaluateText("Sum(Sub(Volume(0), 1000000000), 3, 0)", set, 2).intValue(), 1200000005);
    // A sum wrapped to 32 bits would be -94967296 and make this comparison false.
    EXPECT_TRUE(evaluateText("GT(Sum(Volume(0), 2, -1), 1000000000)", set, 2).boolValue());
    EXPECT_EQ(evaluateText("Sum(Volume(0), 2, -1)", set, 2).kind(), Number::Kind::Integer);
    EvaluationDictionary day(&set, 2);
    // The float path is not limited to the integer range: it gives the full 4.2e9 for the same
    // node whose integer value saturates.
    EXPECT_EQ(parseChecked("Sum(Volume(0), 2, -1)")->floatValueForDictionary(day), 4.2e9f);
}

TEST(RangeOperators, ValueTypesAndConstancy)
{
    struct Case { const char* text; bool isFloat, isInteger, isBoolean, isConstant; };
    // Sum, RangeMax and RangeMin have an integer value only when their subject has one, and keep a
    // float value beside it. SMA and the rates of change are float only, even over Volume.
    // Constancy is a separate matter: SMA(5, 3, 0) is constant but has no integer value.
    const Case cases[] = {
        {"Sum(Volume(0), 3, 0)", true, true, false, false},
        {"Sum(Close(0), 3, 0)", true, false, false, false},
        {"RangeMax(Volume(0), 3, 0)", true, true, false, false},
        {"RangeMin(Close(0), 3, 0)", true, false, false, false},
        {"SMA(Volume(0), 3, 0)", true, false, false, false},
        {"ROC(Volume(0), 3, 0)", true, false, false, false},
        {"PROC(Volume(0), 3, 0)", true, false, false, false},
        {"Mom(Volume(0), 3, 0)", true, false, false, false},
        {"Sum(5, 3, 0)", true, true, false, true},
        {"SMA(5, 3, 0)", true, false, false, true},
    };
    for (const Case& c : cases) {
        ExpressionPtr e = parseChecked(QString::fromLatin1(c.text));
        ASSERT_TRUE(e) << c.text;
        EXPECT_EQ(e->hasFloatValue(), c.isFloat) << c.text;
        EXPECT_EQ(e->hasIntegerValue(), c.isInteger) << c.text;
        EXPECT_EQ(e->hasBooleanValue(), c.isBoolean) << c.text;
        EXPECT_EQ(e->isConstant(), c.isConstant) << c.text;
    }
    // Kinds without the asked value type fail as unimplemented operations.
    const marketdata::PriceDataSet set = closeSet({1, 2, 3});
    EvaluationDictionary day(&set, 2);
    expectRaises([&] { parseChecked("SMA(Close(0), 3, 0)")->integerValueForDictionary(day); }, InternalInconsistency::Name);
    expectRaises([&] { parseChecked("ROC(Close(0), 3, 0)")->integerValueForDictionary(day); }, InternalInconsistency::Name);
    expectRaises([&] { parseChecked("RangeMax(Close(0), 3, 0)")->booleanValueForDictionary(day); }, InternalInconsistency::Name);
}

TEST(RangeOperators, RequiredDaysCoverTheRunWidenedByTheSubject)
{
    // The lowest 32-bit integer is reserved as the marker for time independence, so saturated days
    // must stop one above it or a real requirement would read as none.
    constexpr int32_t lowest = -2147483647;  // one above TIME_INDEPENDENT
    struct Case { const char* text; int32_t first, last; };
    // The first day is last - count + 1 plus the subject's own first day, and the last day is the
    // last offset plus the subject's last day. Mom(Sub(Close(-3), Open(2)), 10, 0) runs over -9 to
    // 0, so it needs -9 - 3 = -12 to 0 + 2 = 2. With Sum(1, 3, 0) as the count, the run reaches -2
    // and the bound's own run another -2, giving -4.
    const Case cases[] = {
        {"SMA(Close(0), 4, -1)", -4, -1},
        {"RangeMax(Close(0), 2, 1)", 0, 1},
        {"Sum(1, 3, 0)", -2, 0},
        {"SMA(Close(-2), 5, 3)", -3, 1},
        {"ROC(Close(1), 2, 0)", 0, 1},
        {"Mom(Sub(Close(-3), Open(2)), 10, 0)", -12, 2},
        {"SMA(SMA(Close(0), 10, 0), 30, -1)", -39, -1},
        {"RangeMin(Sum(High(1), 3, -2), 4, 0)", -6, -1},
        // A constant bound that is itself a range adds its own days.
        {"SMA(Close(0), Sum(1, 3, 0), 0)", -4, 0},
        // Extreme bounds saturate and never read as time-independent.
        {"SMA(Close(0), 20, -2147483648)", lowest, lowest},
        {"SMA(Close(0), 20, -99999999999)", lowest, lowest},
        {"RangeMax(Close(0), 2, 2147483647)", 2147483646, 2147483647},
        {"Sum(Close(2147483647), 3, 2147483647)", 2147483647, 2147483647},
        {"Sum(Close(-2147483647), 100000, -2147483647)", lowest, lowest},
    };
    for (const Case& c : cases) expectRequiredDays(c.text, c.first, c.last);
}

TEST(RangeOperators, DaysBeyondTheSetOrBeyond32BitsRaiseTheRangeError)
{
    // The set holds days 0 to 5 and evaluation starts from day 5. SMA(Close(0), 3, -4) covers days
    // -1 to 1 and fails at the start, while Sum(Close(1), 2, 0) reads days 5 and 6 and fails at
    // the end. Offsets near the 32-bit limits must give this same error and not wrap round to a
    // day inside the set.
    const marketdata::PriceDataSet set = closeSet({1, 2, 3, 4, 5, 6});
    for (const char* text : {"SMA(Close(0), 20, -2147483648)", "RangeMax(Close(0), 2, 2147483647)", "SMA(Close(0), 3, -4)",
                             "Sum(Close(1), 2, 0)", "Sum(Add(Close(1), 0), 2, 0)", "ROC(Close(0), 2, 2147483647)"}) {
        ExpressionPtr e = parseChecked(QString::fromLatin1(text));
        EvaluationDictionary day(&set, 5);
        expectRaises([&] { e->floatValueForDictionary(day); }, qv::ExceptionName::Range);
    }
    // A constant subject reads no day, however far the run lies.
    EXPECT_EQ(evaluateText("Sum(1, 3, 2147483647)", set, 5).intValue(), 3);
    EXPECT_EQ(evaluateText("SMA(2, 3, -2147483648)", set, 5).floatValue(), 2.0f);
}

TEST(RangeOperators, ConstantSubjectsFoldLongRunsQuickly)
{
    // Beyond the checked bounds, as the days a required-day query reads before any check. The
    // float sum of ones stops growing at 2^24.
    const marketdata::PriceDataSet set = closeSet({1});
    struct Case { const char* text; Number expected; };
    // Once the float sum reaches 16777216, adding 1 rounds back, so the average of 100000000 ones
    // is about 0.168 and not 1. A shortcut for constants has to reproduce that, not return the
    // subject. The integer sum of 2147483647 twos is 4294967294 and saturates.
    const Case cases[] = {
        {"Sum(1.0, 100000000, 0)", Number::numberWithFloat(16777216.0f)},
        {"SMA(1.0, 100000000, 0)", Number::numberWithFloat(16777216.0f / 100000000.0f)},
        {"Sum(1, 2147483647, 0)", Number::numberWithInt(2147483647)},
        {"Sum(Sub(0, 1), 2147483647, 5)", Number::numberWithInt(-2147483647)},
        {"Sum(2, 2147483647, 0)", Number::numberWithInt(2147483647)},
        {"RangeMin(Sub(2, 5), 2147483647, 0)", Number::numberWithInt(-3)},
        {"RangeAnd(true, 2147483647, 0)", Number::numberWithBool(true)},
        {"RangeOr(false, 2147483647, 0)", Number::numberWithBool(false)},
        {"Cross(1, 2, 2147483647, 0)", Number::numberWithBool(false)},
        {"CrossAbove(1, 2, 2147483647, 0)", Number::numberWithBool(false)},
    };
    for (const Case& c : cases) {
        EvaluationDictionary day(&set, 0);
        const Number n = parseChecked(QString::fromLatin1(c.text))->numberValueForDictionary(day);
        EXPECT_EQ(n.kind(), c.expected.kind()) << c.text;
        // A double holds 32-bit integers and floats exactly, so one comparison serves the rows of
        // each kind without losing digits.
        EXPECT_EQ(n.doubleValue(), c.expected.doubleValue()) << c.text;
        EXPECT_EQ(day.dayIndex(), 0) << c.text;
    }
    EvaluationDictionary noDay;
    // The last-day bound evaluates to 2147483647, so the run starts at 2147483645. The bound's own
    // run starts at 1 - 2147483647 + 1 = -2147483645, and the two add up to 0.
    EXPECT_EQ(parseChecked("SMA(Close(0), 3, Sum(1, 2147483647, 1))")->firstDayOfRequiredDataForDictionary(noDay), 0);
}

TEST(RangeOperators, TheDayIndexIsRestoredAfterAnEvaluation)
{
    const marketdata::PriceDataSet set = closeSet({1, 2, 3, 4, 5, 6});
    // Covers folded runs over a price field and over a generic subject, a boundary kind, a range
    // nested in a range and an integer subject, since each could move the day index in its own
    // way.
    for (const char* text : {"SMA(Close(0), 3, 0)", "Sum(Add(Close(0), 1), 3, -1)", "ROC(Close(0), 3, 0)",
                             "RangeMax(SMA(Close(0), 2, 0), 2, 0)", "Sum(Volume(0), 3, 0)"}) {
        ExpressionPtr e = parseChecked(QString::fromLatin1(text));
        EvaluationDictionary day(&set, 4);
        e->numberValueForDictionary(day);
        EXPECT_TRUE(day.hasDayIndex()) << text;
        EXPECT_EQ(day.dayIndex(), 4) << text;
    }
    // Without a day index the evaluated day is 0, and the dictionary stays without one.
    for (const char* text : {"Sum(Close(3), 3, 0)", "Sum(Add(Close(3), 0), 3, 0)", "Mom(Close(3), 3, 0)"}) {
        // From day 0 the run covers days -2 to 0, and Close(3) shifts the reads to days 1 to 3,
        // inside the set. The sum is 2 + 3 + 4 = 9.
        EvaluationDictionary noDay(&set);
        const Number at0 = parseChecked(QString::fromLatin1(text))->numberValueForDictionary(noDay);
        EXPECT_NE(at0.floatValue(), 0.0f) << text;
        EXPECT_FALSE(noDay.hasDayIndex()) << text;
    }
    EvaluationDictionary noDay(&set);
    EXPECT_EQ(parseChecked("Sum(Close(3), 3, 0)")->floatValueForDictionary(noDay), 9.0f);
}

TEST(RangeOperators, SubjectFailuresPassThroughUnchanged)
{
    const marketdata::PriceDataSet set = closeSet({4, 5, 6});
    ExpressionPtr e = parseChecked("SMA(Divide(1, Sub(Close(0), 5)), 3, 0)");
    EvaluationDictionary day(&set, 2);
    expectRaises([&] { e->floatValueForDictionary(day); }, expr::ExceptionName::DivideByZeroError, DivideByZeroReason);
    // The dictionary stays usable: the next evaluation sets its day and succeeds.
    day.setDayIndex(1);
    // From day 1 the run covers days -1 to 1, and its oldest day lies before the set. That day is
    // read first, so the range error comes before the zero divisor on day 1.
    expectRaises([&] { e->floatValueForDictionary(day); }, qv::ExceptionName::Range);
    // A day index without a price set is an internal inconsistency, not a range error: there is no
    // set whose days could be exceeded.
    EvaluationDictionary noSet;
    noSet.setDayIndex(2);
    expectRaises([&] { parseChecked("SMA(Close(0), 3, 0)")->floatValueForDictionary(noSet); }, InternalInconsistency::Name);
}

TEST(RangeOperators, ARunWithoutDaysRaisesBeforeEvaluatingAnything)
{
    const marketdata::PriceDataSet set = closeSet({1, 2, 3});
    for (int32_t days : {0, -3}) {
        // One kind that folds over the run and one that reads only its ends, so the empty-run
        // check is covered for both ways of evaluating.
        for (const ExpressionKind* kind : {&SimpleMovingAverage::staticKind(), &RateOfChange::staticKind()}) {
            // The subject would raise the range error if it were evaluated.
            ExpressionPtr e = node(*kind, {closeNode(1000), integer(days), integer(0)});
            EvaluationDictionary day(&set, 2);
            expectRaises([&] { e->floatValueForDictionary(day); }, expr::ExceptionName::BadlyFormedExpression, EmptyRunReason);
            EXPECT_EQ(day.dayIndex(), 2);
        }
    }
}

TEST(RangeOperators, TheSlotsAreCheckedByTheTwoPasses)
{
    const marketdata::PriceDataSet set = closeSet({1, 2, 3});
    // An empty row means that the tree must pass both passes. typesValid tells which pass is to
    // refuse a failing tree: false for the type pass, true for the value pass.
    struct Case { const char* text; bool typesValid; FailureRow row; };
    const QString badValue = QStringLiteral("Subexpression number 2 in an expression of type '%1' is invalid. The subexpression's value is not valid.");
    // For these kinds the count must lie between 2 and 100000: 1 and 100001 are refused, and both
    // limits are accepted. The count is known only by evaluating the slot, so this is left to the
    // value pass, while a slot that is not constant or has the wrong type already fails the type
    // pass.
    const Case cases[] = {
        {"SMA(Close(0), 1, 0)", true, {"SimpleMovingAverage", badValue.arg("Simple Moving Average (SMA)"), ""}},
        {"Sum(Close(0), 100001, 0)", true, {"SumOperator", badValue.arg("Sum"), ""}},
        {"RangeMax(Close(0), 2, 0)", true, {}},
        {"RangeMin(Close(0), 100000, 0)", true, {}},
        {"SMA(Close(0), Close(0), 0)", false,
         {"SimpleMovingAverage", "Subexpression number 2 in an expression of type 'Simple Moving Average (SMA)' is invalid. The subexpression is not constant.", ""}},
        {"Mom(Close(0), 3, Close(0))", false,
         {"Momentum", "Subexpression number 3 in an expression of type 'Momentum' is invalid. The subexpression is not constant.", ""}},
        {"ROC(GT(1, 2), 3, 0)", false,
         {"RateOfChange", "Subexpression number 1 in an expression of type 'Rate of Change (ROC)' is invalid. The subexpression has the wrong numeric type.", ""}},
        {"PROC(Close(0), 2.5, 0)", false,
         {"PercentageRateOfChange", "Subexpression number 2 in an expression of type 'Percent Rate of Change' is invalid. The subexpression has the wrong numeric type.", ""}},
    };
    for (const Case& c : cases) {
        ExpressionPtr e = parse(QString::fromLatin1(c.text));
        ASSERT_TRUE(e) << c.text;
        Table failures = Table::failureTable();
        bool valid = e->validateExpressionTreeTypesWithFailureTable(failures);
        EXPECT_EQ(valid, c.typesValid) << c.text;
        // The value pass runs only on a tree whose types passed. From here on valid holds the
        // result of the last pass that ran, and both passes write to the same failure table.
        if (valid) {
            EvaluationDictionary day(&set, 2);
            valid = e->validateExpressionTreeValuesForDictionary(day, failures);
        }
        const std::vector<FailureRow> rows = failureRows(failures);
        EXPECT_EQ(valid, c.row.className.isEmpty()) << c.text;
        if (c.row.className.isEmpty()) continue;
        // The row count is asserted because rows[0] is read next, and one bad slot must be
        // reported exactly once.
        ASSERT_EQ(rows.size(), 1u) << c.text;
        EXPECT_EQ(rows[0].className, c.row.className) << c.text;
        EXPECT_EQ(rows[0].reason, c.row.reason) << c.text;
    }
}
