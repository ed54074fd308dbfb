// The adapter: windows, required days, the day index, failures, integer outputs, volumes, the
// whole-history functions and program start.

#include "../ExpressionTestSupport.h"
#include "IndicatorTestSupport.h"
#include "expressions/ClosePrice.h"
#include "expressions/Literal.h"
#include "expressions/OpenPrice.h"
#include "expressions/indicators/ExponentialMovingAverage.h"
#include "expressions/indicators/TALibFunction.h"
#include "expressions/indicators/TALibStartup.h"
#include "foundation/CalendarDate.h"
#include "foundation/Exception.h"
#include "foundation/Log.h"

#include <quorvane/talib.h>

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::expr;
using namespace qv::test;

namespace {

// The expression Close(0) built directly, for trees that must not go through the parser and its
// checks.
ExpressionPtr close0()
{
    return std::make_shared<ClosePrice>(SubExpressions{Literal::literalWithInt(0)});
}
ExpressionPtr integer(int32_t v)
{
    return Literal::literalWithInt(v);
}

// Indicators built in code, as no parsed text can make them: each gets one thing wrong.
class UnknownFunction final : public TALibFunction {
public:
    using TALibFunction::TALibFunction;
    // The name is looked up in the library when the indicator is evaluated, and that lookup has to
    // fail by name.
    const char* TALibFunctionName() const override { return "NO_SUCH_FUNCTION"; }
};

// EMA takes a period, but this class gives no source for it, so the number of options supplied is
// one too low.
class MissingOption final : public TALibFunction {
public:
    using TALibFunction::TALibFunction;
    const char* TALibFunctionName() const override { return "EMA"; }
    std::span<const int32_t> subjectSlots() const override { return SubjectInFirstSlot; }
};

// CORREL compares two series, and only the first slot is declared as a subject. The option source
// is present, so the subject count is the one thing wrong.
class MissingSubject final : public TALibFunction {
public:
    using TALibFunction::TALibFunction;
    const char* TALibFunctionName() const override { return "CORREL"; }
    std::span<const int32_t> subjectSlots() const override { return SubjectInFirstSlot; }
    std::span<const TAOptionSource> optionSources() const override { return OptionFromSecondSlot; }
};

// EMA has a single output, number 0, so index 1 lies just past the end. Subject and option are
// declared correctly, which lets the call get as far as the output check.
class MissingOutput final : public TALibFunction {
public:
    using TALibFunction::TALibFunction;
    const char* TALibFunctionName() const override { return "EMA"; }
    int32_t outputIndex() const override { return 1; }
    std::span<const int32_t> subjectSlots() const override { return SubjectInFirstSlot; }
    std::span<const TAOptionSource> optionSources() const override { return OptionFromSecondSlot; }
};

// Runs f and requires an InternalInconsistency with exactly this text, raised from
// TALibFunction.cpp. The file check makes sure that the adapter itself noticed the problem and not
// some code below it. An exception of another type isn't caught here and fails the calling test.
void expectInconsistency(const std::function<void()>& f, const QString& text)
{
    try {
        f();
        ADD_FAILURE() << "expected " << text.toStdString();
    } catch (const InternalInconsistency& e) {
        EXPECT_EQ(e.text(), text);
        EXPECT_TRUE(e.file().endsWith(QStringLiteral("TALibFunction.cpp"))) << e.file().toStdString();
    }
}

// Parses a new tree and makes a new dictionary on each call, so two values compared in a test
// can't influence each other through state kept in a tree.
float value(const QString& text, const marketdata::PriceDataSet& set, int32_t day)
{
    EvaluationDictionary dictionary(&set, day);
    return parseChecked(text)->floatValueForDictionary(dictionary);
}

}  // namespace

TEST(TALibAdapter, ProgramStartSetsTwentyUnstableDaysForEveryFunction)
{
    // The test environment started the library as the program does.
    EXPECT_EQ(TA_GetUnstablePeriod(TA_FUNC_UNST_EMA), 20u);
    EXPECT_EQ(TA_GetUnstablePeriod(TA_FUNC_UNST_HT_TRENDMODE), 20u);
    EvaluationDictionary none;
    auto ema = std::make_shared<ExponentialMovingAverage>(SubExpressions{close0(), integer(10), integer(0)});
    // A period of 10 needs 9 earlier days, and the 20 unstable days bring the lookback to 29. The
    // dictionary is empty, so the lookback depends on the constant arguments alone.
    EXPECT_EQ(ema->lookbackForDictionary(none), 29);
    EXPECT_EQ(NSStringFromTAReturnCode(TA_BAD_PARAM).left(22), QStringLiteral("TA-Lib Error 2(TA_BAD_"));

    QStringList lines;
    // Starting the library a second time must succeed and log nothing. The sink refers to the
    // local list, so the previous one has to be put back before the test returns.
    const Log::Sink previous = Log::setSink([&](const QString& line) { lines.append(line); });
    EXPECT_TRUE(startTALib());
    EXPECT_TRUE(lines.isEmpty());
    Log::setSink(previous);
}

TEST(TALibAdapter, RequiredDaysAreTheWindowOfTheDayIndex)
{
    struct Case {
        const char* text;
        // Both ends are counted from the evaluated day, so -29 is 29 days before it and 5 is five
        // days after.
        int32_t first, last;
    };
    // In the nested row the lookbacks add up: RSI needs 14 + 20 = 34 days and the EMA inside it 4
    // + 20 = 24, together -58. For EMA(Close(-3), 10, 2) the window runs from -27 to 2, and the
    // subject's offset of -3 moves it to -30 and -1. For OBV(Close(4), -22) the volume is read on
    // day -22 and the close on day -18, so the range has to cover both.
    const Case cases[] = {
        {"EMA(Close(0), 10, 0)", -29, 0},    // lookback 9 + 20 unstable days
        {"RSI(Close(0), 14, -1)", -35, -1},  // the window ends on the day before
        {"EMA(Close(-3), 10, 2)", -30, -1},  // the subject's own offset shifts both ends
        {"PCorrel(Close(0), Close(5), 10, 0)", -9, 5},
        {"WMA(5, 10, 0)", -9, 0},  // a constant subject still needs its window
        {"AvgPrice(-1)", -1, -1},
        {"TR(0)", -1, 0},
        {"OBV(Close(0), 0)", 0, 0},
        // The volumes are read on the days of the window whatever days the subject reads.
        {"OBV(Close(4), -22)", -22, -18},
        {"OBV(Close(-2), 1)", -1, 1},
        {"SAR(0.02, 0.2, 0)", -1, 0},
        {"RSI(EMA(Close(0), 5, 0), 14, 0)", -58, 0},
        // The deviation may read prices; the query reads none and the band needs the same days.
        {"BBand(Close(0), Div(Close(0), 10), 20, 0)", -19, 0},
    };
    for (const Case& c : cases) {
        ExpressionPtr e = parseChecked(QString::fromLatin1(c.text));
        ASSERT_TRUE(e) << c.text;
        // Neither a price data set nor a day is given, as the required days have to be known
        // before there is anything to evaluate.
        EvaluationDictionary none;
        EXPECT_EQ(e->firstDayOfRequiredDataForDictionary(none), c.first) << c.text;
        EXPECT_EQ(e->lastDayOfRequiredDataForDictionary(none), c.last) << c.text;
    }
}

TEST(TALibAdapter, DayIndexArgumentShiftsTheWindow)
{
    const marketdata::PriceDataSet set = randomBars(200, 3);
    // Starts at day 60 so that the RSI window, which reaches 35 days back, lies inside the set for
    // each tested day.
    for (int day = 60; day < 200; day += 17) {
        EXPECT_EQ(value("RSI(Close(0), 14, -1)", set, day), value("RSI(Close(0), 14, 0)", set, day - 1)) << day;
        // The first cast makes the whole sum a double, so the expected value is rounded to a float
        // only once, at the end.
        EXPECT_EQ(value("AvgPrice(-1)", set, day),
                  float((double(set.entries()[day - 1].open) + set.entries()[day - 1].high +
                         set.entries()[day - 1].low + set.entries()[day - 1].close) /
                        4))
            << day;
    }
}

TEST(TALibAdapter, TheDictionaryKeepsItsDayIndex)
{
    const marketdata::PriceDataSet set = randomBars(100, 4);
    // Two indicators under one operator, one with a window and one over the whole history, so both
    // ways of evaluating have to restore the day.
    ExpressionPtr e = parseChecked(QStringLiteral("Add(EMA(Close(0), 10, 0), OBV(Close(0), 0))"));
    EvaluationDictionary day(&set, 50);
    e->floatValueForDictionary(day);
    EXPECT_TRUE(day.hasDayIndex());
    EXPECT_EQ(day.dayIndex(), 50);

    // Without a day index the evaluated day is 0, and the dictionary stays without one.
    EvaluationDictionary noDay(&set);
    // The true range needs the day before as well. With the evaluated day taken as 0, TR(1) reads
    // bars 0 and 1, while TR(0) would reach before the first bar.
    parseChecked(QStringLiteral("TR(1)"))->floatValueForDictionary(noDay);
    EXPECT_FALSE(noDay.hasDayIndex());
}

TEST(TALibAdapter, ValidationRefusesWhatTheClassesForbid)
{
    const marketdata::PriceDataSet set = makePriceDataSet(100);
    const QString notValid = QStringLiteral("The subexpression's value is not valid.");
    struct Case {
        const char* text;
        const char* className;  // empty: valid
        // Slots are counted from 1 here, as in the failure text: the period of EMA(Close(0), 1, 0)
        // is number 2. A relationship row concerns several arguments together, such as a fast
        // period above the slow one, so no single slot is named.
        int slot;               // 0 for a relationship row
    };
    // Refused rows stand next to accepted ones to pin down the limits: TRIX refuses a period of 1
    // and takes 2, while ATR and PCorrel take 1. In the BBand row built from Mult, 1e30 times 1e30
    // is beyond the float range, and the difference of two infinities is not a number. The last
    // row shows that a deviation may depend on prices.
    const Case cases[] = {
        {"EMA(Close(0), 1, 0)", "ExponentialMovingAverage", 2},
        {"TRIX(Close(0), 1, 0)", "TRIXOscillator", 2},
        {"TRIX(Close(0), 2, 0)", "", 0},
        {"PCorrel(Close(0), Open(0), 1, 0)", "", 0},
        {"MAMA(Close(0), 0.99, 0.05, 0)", "MAMAMovingAverage", 2},
        {"APO(Close(0), 26, 12, 0)", "AbsolutePriceOscillator", 0},
        {"APO(Close(0), 12, 26, 0)", "", 0},
        {"ADOsc(10, 3, 0)", "ChaikinADOscillator", 0},
        {"UltOsc(7, 14, 28, 0)", "", 0},
        {"UltOsc(14, 7, 28, 0)", "UltimateOscillator", 0},
        {"UltOsc(7, 28, 14, 0)", "UltimateOscillator", 0},
        {"ATR(1, 0)", "", 0},
        {"ADX(1, 0)", "AverageDirectionalMovementIndex", 1},
        {"CCI(4, 0)", "CommodityChannelIndex", 1},
        {"SAR(0, 0.2, 0)", "ParabolicSAR", 1},
        {"SAR(0.02, 0.2, 0)", "", 0},
        // Beyond what the library accepts as a real option.
        {"SAR(100000000000000000000000000000000000000.0, 0.2, 0)", "ParabolicSAR", 1},
        {"BBand(Close(0), Sub(0, 100000000000000000000000000000000000000.0), 20, 0)", "BollingerBand", 2},
        {"BBand(Close(0), Sub(Mult(1.0e30, 1.0e30), Mult(1.0e30, 1.0e30)), 20, 0)", "BollingerBand", 2},
        {"BBand(Close(0), Div(Close(0), 4), 20, 0)", "", 0},
    };
    for (const Case& c : cases) {
        ExpressionPtr e = parseChecked(QString::fromLatin1(c.text));
        ASSERT_TRUE(e) << c.text;
        // The last of the 100 days, so the texts have their history and a refusal comes from the
        // argument values.
        EvaluationDictionary day(&set, 99);
        Table failures = Table::failureTable();
        const bool valid = e->validateExpressionTreeValuesForDictionary(day, failures);
        EXPECT_EQ(valid, *c.className == 0) << c.text;
        if (valid) continue;
        // Looks at the first failure only. Later rows of the table aren't checked.
        const FailureRow row = failureRows(failures).front();
        EXPECT_EQ(row.className, QString::fromLatin1(c.className)) << c.text;
        if (c.slot > 0) {
            EXPECT_TRUE(row.reason.startsWith(QStringLiteral("Subexpression number %1 ").arg(c.slot))) << c.text;
            EXPECT_TRUE(row.reason.endsWith(notValid)) << c.text;
        } else {
            EXPECT_TRUE(row.reason.startsWith(QStringLiteral("Subexpressions in an expression of type"))) << c.text;
        }
    }
}

TEST(TALibAdapter, IndicatorsReadingPricesAreNeverConstant)
{
    Table failures = Table::failureTable();
    // The ATR stands in the period slot, where a constant is required. Parsing succeeds, and it is
    // the type check that refuses the tree, which is why parse is used here and not parseChecked.
    ExpressionPtr e = parse(QStringLiteral("EMA(Close(0), ATR(14, 0), 0)"));
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->validateExpressionTreeTypesWithFailureTable(failures));
    EXPECT_TRUE(failureRows(failures).front().reason.endsWith(QStringLiteral("The subexpression is not constant.")));
    // A new table, because front() would otherwise return the row left by the EMA check.
    failures = Table::failureTable();
    EXPECT_FALSE(parse(QStringLiteral("SMA(Close(0), ATR(14, 0), 0)"))->validateExpressionTreeTypesWithFailureTable(failures));
    EXPECT_TRUE(failureRows(failures).front().reason.endsWith(QStringLiteral("The subexpression is not constant.")));
    // OBV reads volumes from the price data even when its subject is the constant 5, so it changes
    // from day to day. EMA reads nothing but its subject, so with constant arguments it is
    // constant itself.
    EXPECT_FALSE(parseChecked(QStringLiteral("OBV(5, 0)"))->isConstant());
    EXPECT_TRUE(parseChecked(QStringLiteral("EMA(5, 10, 0)"))->isConstant());
}

TEST(TALibAdapter, FailuresAreNamedAndLeaveNoUndefinedBehaviour)
{
    const marketdata::PriceDataSet set = makePriceDataSet(100);
    EvaluationDictionary day(&set, 60);
    // Each failure has to look the same with and without caches, so the whole list runs once in
    // each mode.
    for (const bool cached : {true, false}) {
        TALibFunction::setUsesCaches(cached);
        expectInconsistency(
            [&] {
                UnknownFunction({close0(), integer(0)}).floatValueForDictionary(day);
            },
            QStringLiteral("TA_GetFuncHandle failed."));
        expectInconsistency(
            [&] {
                MissingOption({close0(), integer(10), integer(0)}).floatValueForDictionary(day);
            },
            QStringLiteral("Wrong number of input options."));
        expectInconsistency(
            [&] {
                MissingSubject({close0(), integer(10), integer(0)}).floatValueForDictionary(day);
            },
            QStringLiteral("Wrong number of subject expressions."));
        expectInconsistency(
            [&] {
                MissingOutput({close0(), integer(10), integer(0)}).floatValueForDictionary(day);
            },
            QStringLiteral("Output index is invalid."));
        // A period the library refuses, in a tree built without validation.
        expectInconsistency(
            [&] {
                // Validation would have refused a period of 1. Built directly, the tree reaches
                // the library with it, and the refusal has to come back as an exception and not as
                // a value.
                ExponentialMovingAverage({close0(), integer(1), integer(0)}).floatValueForDictionary(day);
            },
            QStringLiteral("TA-Lib refused the input options."));
        EvaluationDictionary none;
        // Asking for the required days of the same refused period must not raise. The answer falls
        // back to 0, the evaluated day itself.
        EXPECT_EQ(
            ExponentialMovingAverage({close0(), integer(1), integer(0)}).firstDayOfRequiredDataForDictionary(none), 0);
        // A window that begins before the first day.
        EvaluationDictionary early(&set, 5);
        // The lookback of 29 counted back from day 5 gives index -24, the first one read and the
        // one named in the message.
        expectRaises([&] { parseChecked(QStringLiteral("EMA(Close(0), 10, 0)"))->floatValueForDictionary(early); },
                     QStringLiteral("NSRangeException"),
                     QStringLiteral("Index -24 beyond bounds of the price data set (100 entries)"));
        EvaluationDictionary late(&set, 99);
        // Day 99 is the last of the 100 entries, so a day index of 1 asks for entry 100, just past
        // the end.
        expectRaises([&] { parseChecked(QStringLiteral("ChaikinAD(1)"))->floatValueForDictionary(late); },
                     QStringLiteral("NSRangeException"),
                     QStringLiteral("Index 100 beyond bounds of the price data set (100 entries)"));
        // A day so far away that no day index names it.
        expectRaises([&] { parseChecked(QStringLiteral("WMA(5, 10, -2147483648)"))->floatValueForDictionary(early); },
                     QStringLiteral("NSRangeException"));
        // No price data set at all.
        EvaluationDictionary noSet;
        expectRaises([&] { parseChecked(QStringLiteral("TR(0)"))->floatValueForDictionary(noSet); },
                     InternalInconsistency::Name);
    }
    // The switch is static and outlives this test, so caching is turned on again for the tests
    // that follow.
    TALibFunction::setUsesCaches(true);
    expectRaises(
        [&] {
            EvaluationDictionary d(&set, 0);
            // Type 0 asks for a series of 32-bit integers, which a float-valued close can't
            // supply.
            TALibFunction::TADataOfExpression(*close0(), 0, MakeIntRange(0, 3), d);
        },
        InternalInconsistency::Name);
    expectRaises(
        [&] {
            EvaluationDictionary d(&set, 0);
            // Types 0 and 1 are used in the next test for integers and doubles. The value 2 is
            // neither, and it raises an exception of its own kind.
            TALibFunction::TADataOfExpression(*close0(), 2, MakeIntRange(0, 3), d);
        },
        QStringLiteral("InvalidType"), QStringLiteral("Invalid type of TA data."));
}

TEST(TALibAdapter, SeriesOfAnExpressionOverARunOfDays)
{
    const marketdata::PriceDataSet set = makePriceDataSet(10);
    EvaluationDictionary day(&set, 5);
    // The range is a start and a length, counted from the dictionary's day: start -2 and length 3
    // at day 5 mean days 3, 4 and 5. The closes of this set are 11 plus the day, which gives 14,
    // 15 and 16.
    const TAData closes = TALibFunction::TADataOfExpression(*close0(), 1, MakeIntRange(-2, 3), day);
    EXPECT_EQ(std::get<std::vector<double>>(closes), (std::vector<double>{14.0, 15.0, 16.0}));
    // Start 0 and length 2 give days 5 and 6. Volumes in this set are 1000 plus the day and come
    // back as integers, since type 0 was asked for.
    const TAData volumes = TALibFunction::TADataOfExpression(*parse("Volume(0)"), 0, MakeIntRange(0, 2), day);
    EXPECT_EQ(std::get<std::vector<int32_t>>(volumes), (std::vector<int32_t>{1005, 1006}));
    EXPECT_EQ(day.dayIndex(), 5);
}

TEST(TALibAdapter, VolumesReachTheLibraryExactly)
{
    // Closes rise every day, so the balance adds every volume: above 2^24 a float would round
    // them, above 2^31 a 32-bit integer would turn negative.
    marketdata::PriceDataSet set;
    // The running sums are 16777217, 33554436, 3033554436 and 3033554441, so the third day is the
    // first whose balance no longer fits a signed 32-bit integer.
    const uint32_t volumes[] = {16777217u, 16777219u, 3000000000u, 5u};
    for (int d = 0; d < 4; ++d)
        set.addDataEntry(marketdata::PriceDataEntry(midnight(2020, 1, 2 + d), 10.0f + d, 11.0f + d, 9.0f + d, 10.5f + d,
                                                    volumes[d]));
    for (const bool cached : {true, false}) {
        TALibFunction::setUsesCaches(cached);
        ExpressionPtr obv = parseChecked(QStringLiteral("OBV(Close(0), 0)"));
        EvaluationDictionary day(&set, 1);
        EXPECT_EQ(obv->integerValueForDictionary(day), 33554436);
        // The same tree and dictionary move on to the next day. In the cached round this also
        // shows that nothing kept from day 1 is returned for day 2.
        day.setDayIndex(2);
        // The balance of 3033554436 is too large for the integer result, which stops at the
        // largest 32-bit value instead of wrapping round. The float result on the next line still
        // carries the full sum.
        EXPECT_EQ(obv->integerValueForDictionary(day), 2147483647);
        EXPECT_EQ(obv->floatValueForDictionary(day), float(3033554436.0));
        day.setDayIndex(3);
        EXPECT_EQ(obv->floatValueForDictionary(day), float(3033554441.0));
    }
    TALibFunction::setUsesCaches(true);
}

TEST(TALibAdapter, WholeHistoryBeginsWhereTheSubjectHasItsDays)
{
    // Closes and volumes rise every day: the balance is the sum of the volumes from the first
    // day the subject can be evaluated on.
    const marketdata::PriceDataSet set = makePriceDataSet(10);
    for (const bool cached : {true, false}) {
        TALibFunction::setUsesCaches(cached);
        // Volumes are 1000 plus the day, so the balance on day 3 is the sum over days 0 to 3.
        EXPECT_EQ(value("OBV(Close(0), 0)", set, 3), 1000.0f + 1001 + 1002 + 1003);
        // Close(-1) has no value on day 0, so the history begins on day 1 and the volume of 1000
        // drops out of the sum.
        EXPECT_EQ(value("OBV(Close(-1), 0)", set, 3), 1001.0f + 1002 + 1003);
        // The day index moves the end of the history and not its beginning: evaluated on day 3
        // with -1, the sum stops at day 2.
        EXPECT_EQ(value("OBV(Close(0), -1)", set, 3), 1000.0f + 1001 + 1002);
        // At the end of the set there is no such allowance. Close(1) on day 9 needs entry 10, and
        // that raises instead of shortening the history.
        expectRaises([&] { value("OBV(Close(1), 0)", set, 9); }, QStringLiteral("NSRangeException"),
                     QStringLiteral("Index 10 beyond bounds of the price data set (10 entries)"));
    }
    TALibFunction::setUsesCaches(true);
}

TEST(TALibAdapter, IntegerOutputsAndMultipleOutputs)
{
    const marketdata::PriceDataSet set = randomBars(300, 5);
    ExpressionPtr mode = parseChecked(QStringLiteral("TrendMode(Close(0), 0)"));
    // The integer type is known from the tree alone, before any day is evaluated.
    EXPECT_EQ(mode->mostSpecificNumericType(), IntegerType);
    // A range operator over an integer-valued indicator is integer-valued too.
    EXPECT_EQ(parseChecked(QStringLiteral("Sum(OBV(Close(0), 0), 5, 0)"))->mostSpecificNumericType(), IntegerType);
    EXPECT_EQ(parseChecked(QStringLiteral("RangeMax(TrendMode(Close(0), 0), 5, 0)"))->mostSpecificNumericType(), IntegerType);
    // Starting at day 100 leaves enough bars in front for the longest window used in the loop, and
    // steps of 7 keep the number of parsed trees small.
    for (int day = 100; day < 300; day += 7) {
        EvaluationDictionary d(&set, day);
        const int32_t m = mode->integerValueForDictionary(d);
        EXPECT_TRUE(m == 0 || m == 1);
        // The integer and float results must describe the same output, so the float is the exact
        // conversion of a 0 or a 1.
        EXPECT_EQ(mode->floatValueForDictionary(d), float(m));
        // The two Aroon lines are the two outputs of one call; the oscillator is their difference.
        EXPECT_FLOAT_EQ(value("AroonOsc(14, 0)", set, day),
                        value("AroonUp(14, 0)", set, day) - value("AroonDown(14, 0)", set, day));
        // Both texts go to the same function and differ only in the output they select. Equal
        // values would suggest that one output index is being used for both.
        EXPECT_NE(value("MAMA(Close(0), 0.5, 0.05, 0)", set, day), value("FAMA(Close(0), 0.5, 0.05, 0)", set, day));
        // Bands at plus and minus the same deviation lie symmetric around their middle.
        const float upper = value("BBand(Close(0), 2, 20, 0)", set, day);
        const float lower = value("BBand(Close(0), -2, 20, 0)", set, day);
        // A deviation of 0 yields the middle line itself. The values are separately rounded
        // floats, so they are compared within a tolerance.
        EXPECT_NEAR(upper - value("BBand(Close(0), 0, 20, 0)", set, day),
                    value("BBand(Close(0), 0, 20, 0)", set, day) - lower, 1e-3);
        // The bands lie two deviations above and two below the middle, so the distance between
        // them is four times the standard deviation over the same 20 days.
        EXPECT_NEAR(upper - lower, 4 * value("StdDev(Close(0), 20, 0)", set, day), 1e-3);
    }
}
