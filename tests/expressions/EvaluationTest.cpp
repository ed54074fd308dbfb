/*
 * Evaluates small expressions written as text against generated price bars and compares values and
 * raised errors. The fixture holds twenty bars and a dictionary set to day 10, and its helpers
 * parse a text and ask the tree for a boolean, integer or float value. On day d the bars have open
 * 10+d, high 12+d, low 9+d, close 11+d and volume 1000+d, so day 10 closes at 21, and expected
 * numbers follow from that. Tests that need another day, no day or no bars build their own
 * dictionary. Several tests use an expression that would raise as a probe for evaluation order or
 * for a side being skipped.
 */
#include "ExpressionTestSupport.h"
#include "expressions/ClosePrice.h"
#include "expressions/Literal.h"
#include "foundation/Exception.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qv;
using namespace qv::expr;
using namespace qv::test;

namespace {

// Passed as the expected reason, so a change of wording in the evaluator has to be repeated here.
const QString DivideByZeroReason = QStringLiteral(
    "During the evaluation of an expression, a divide-by-zero error occurred. The result of dividing "
    "a number by zero is not defined, and cannot be calculated.");

// A float that is not a number, written in the language.
const char* const NaN = "Sub(Mult(1.0e30, 1.0e30), Mult(1.0e30, 1.0e30))";

// The dictionary refers to the set instead of copying it: a bar changed through set is seen by the
// next evaluation with day. Keep set declared before day, since members are built in that order
// and day takes its address.
class Evaluation : public ::testing::Test {
protected:
    Evaluation() : set(makePriceDataSet(20)), day(&set, 10) {}

    // Each call parses a new tree, so nothing a tree might keep passes from one check to the next.
    // The three helpers ask for different value types, and the same text can give different
    // numbers through integer and floating.
    bool boolean(const QString& text) { return parseChecked(text)->booleanValueForDictionary(day); }
    int32_t integer(const QString& text) { return parseChecked(text)->integerValueForDictionary(day); }
    float floating(const QString& text) { return parseChecked(text)->floatValueForDictionary(day); }

    marketdata::PriceDataSet set;
    EvaluationDictionary day;
};

}  // namespace

TEST_F(Evaluation, DataAccessorsReadTheDayPlusTheirOffset)
{
    EXPECT_EQ(floating("Close(0)"), 21.0f);
    EXPECT_EQ(floating("Open(0)"), 20.0f);
    EXPECT_EQ(floating("High(-2)"), 20.0f);
    EXPECT_EQ(floating("Low(3)"), 22.0f);
    // Offsets may be computed: Add(1, 1) leads to day 12 and close 23, and Round(2.5) is 3, which
    // leads to day 13 and close 24.
    EXPECT_EQ(floating("Close(Add(1, 1))"), 23.0f);
    EXPECT_EQ(floating("Close(Round(2.5))"), 24.0f);
    // Offsets -10 and 9 reach days 0 and 19, the first and last bars of the set.
    EXPECT_EQ(integer("Volume(-10)"), 1000);
    EXPECT_EQ(floating("Volume(9)"), 1019.0f);

    // Without a day index the evaluated day is 0.
    EvaluationDictionary noDay(&set);
    EXPECT_EQ(parseChecked("Close(1)")->floatValueForDictionary(noDay), 12.0f);
}

TEST_F(Evaluation, VolumeAboveTheIntegerRangeSaturatesAsAnInteger)
{
    // 3000000000 fits the unsigned volume but not int32_t. Wrapped, it would become -1294967296
    // and the GT check below would turn false; the float value is not capped and holds 3.0e9
    // exactly.
    set.dataEntryAtIndex(10).setVolume(3000000000u);
    EXPECT_EQ(integer("Volume(0)"), 2147483647);
    EXPECT_EQ(floating("Volume(0)"), 3.0e9f);
    EXPECT_TRUE(boolean("GT(Volume(0), 1000000)"));
}

TEST_F(Evaluation, DaysOutsideTheSetRaiseTheRangeError)
{
    // From day 10, offset 10 gives day 20, one past the end, and -11 gives day -1.
    // Volume(2147483647) would overflow a 32-bit sum, and the product 65536 * 65536 saturates to
    // that same offset.
    for (const char* text : {"Close(10)", "Close(-11)", "Volume(2147483647)", "Open(-2147483647)",
                             // The offset collides with the sentinel, so the tree claims to need
                             // no data; evaluating it still fails cleanly.
                             "Close(-2147483648)", "Close(Mult(65536, 65536))"}) {
        expectRaises([&] { floating(QString::fromLatin1(text)); }, "NSRangeException");
    }
    // Without a day index the day counts as 0, so the first required day is the offset itself,
    // -2147483648, which is the value of TIME_INDEPENDENT.
    EvaluationDictionary noDay;
    EXPECT_EQ(parseChecked("Close(-2147483648)")->firstDayOfRequiredDataForDictionary(noDay), TIME_INDEPENDENT);

    // Day index plus offset in 64 bits.
    EvaluationDictionary late(&set, 2147483647);
    expectRaises([&] { parseChecked("Close(1)")->floatValueForDictionary(late); }, "NSRangeException");
    // The lowest int32_t is written as -2147483647 - 1 because the literal 2147483648 does not fit
    // an int. One day before it would wrap to the highest index in 32 bits.
    EvaluationDictionary early(&set, -2147483647 - 1);
    expectRaises([&] { parseChecked("Close(-1)")->floatValueForDictionary(early); }, "NSRangeException");

    // A missing set is reported as an internal inconsistency, not as a day out of range, even
    // though a day index is present.
    EvaluationDictionary noSet;
    noSet.setDayIndex(3);
    expectRaises([&] { parseChecked("Close(0)")->floatValueForDictionary(noSet); }, InternalInconsistency::Name);
}

TEST_F(Evaluation, ComparisonsAreExactOnIntegersAndTolerantOnFloats)
{
    // The exact and tolerant rows rest on float rounding: 2147483647 and 2147483646 both become
    // 2147483648.0f, and 16777217 becomes 16777216.0f. A single float operand, such as the added
    // 0.0, is enough to move the comparison from integers to floats. The tolerance is 1e-10, so
    // 1.0e-11 counts as zero and 1.0e-9 does not. In the And and Or rows the division by zero must
    // stay unevaluated, since the left side already settles the result.
    struct Case { QString text; bool value; };
    const QString nan = QString::fromLatin1(NaN);
    const Case cases[] = {
        {"GT(3, 2)", true},
        {"GT(Close(0), Close(0))", false},
        {"GE(Close(0), Close(0))", true},
        {"LE(Close(0), Close(0))", true},
        {"LT(Close(0), Close(0))", false},
        {"Eq(Close(0), Close(0))", true},
        {"Eq(2, 2.0)", true},
        {"GT(Close(0), Open(0))", true},
        {"LT(Volume(0), Volume(-1))", false},
        // Exact on integers although both sides are the same float.
        {"GT(2147483647, 2147483646)", true},
        {"GT(2147483647, 2147483646.0)", false},
        {"Eq(Add(16777217, 0), 16777216)", false},
        {"Eq(Add(16777217, 0.0), 16777216)", true},
        // A side below the tolerance counts as zero.
        {"Eq(1.0e-11, 0)", true},
        {"GT(1.0e-11, 0)", false},
        {"LT(0, 1.0e-11)", false},
        {"GE(0, 1.0e-11)", true},
        {"LE(1.0e-11, 0)", true},
        {"GT(1.0e-9, 0)", true},
        {"LT(-1.0e-9, 0)", true},
        {"Eq(1.0e-9, 0)", false},
        // Not a number makes every float test false.
        {"GT(" + nan + ", 0)", false},
        {"GE(" + nan + ", 0)", false},
        {"LE(" + nan + ", 0)", false},
        {"LT(0, " + nan + ")", false},
        {"Eq(" + nan + ", " + nan + ")", false},
        {"Not(GT(1, 2))", true},
        {"And(GT(1, 2), GT(Divide(1, 0), 0))", false},
        {"Or(GT(2, 1), GT(Divide(1, 0), 0))", true},
        {"And(true, LT(1, 2))", true},
        {"Or(false, LT(2, 1))", false},
    };
    for (const Case& c : cases) EXPECT_EQ(boolean(c.text), c.value) << c.text.toStdString();
}

TEST_F(Evaluation, ComparisonsEvaluateTheRightSideFirstArithmeticTheLeft)
{
    // Each side would raise a different error; the first side evaluated decides which.
    expectRaises([&] { boolean("GT(Divide(1, 0), Close(100))"); }, "NSRangeException");
    // The errors change sides here, so the pair of checks shows that position decides and not the
    // kind of error.
    expectRaises([&] { boolean("Eq(Close(100), Divide(1, 0))"); }, "DivideByZeroError");
    // Round and Volume are both integer-valued, so these two checks cover the integer comparison,
    // while the two above cover the float one.
    expectRaises([&] { boolean("LT(Round(Divide(1, 0)), Volume(100))"); }, "NSRangeException");
    expectRaises([&] { boolean("GE(Volume(100), Round(Divide(1, 0)))"); }, "DivideByZeroError");
    // The left side's error now wins, for floats in Add and for integers in Sub. Max follows the
    // arithmetic order too: its left side, Close(100), fails first.
    expectRaises([&] { floating("Add(Divide(1, 0), Close(100))"); }, "DivideByZeroError");
    expectRaises([&] { integer("Sub(Round(Divide(1, 0)), Volume(100))"); }, "DivideByZeroError");
    expectRaises([&] { floating("Max(Close(100), Divide(1, 0))"); }, "NSRangeException");
}

TEST_F(Evaluation, ArithmeticGivesIntegersOnlyWhenBothSidesAre)
{
    // The integer field is read only where integerValued is true; its 0 in other rows is a filler.
    // Add(16777217, 1) tells the two paths apart: the integer sum is 16777218, but as a float the
    // left side is already 16777216 and adding 1 rounds back to it. Likewise Mult(65536, 65536)
    // saturates as an integer while its float value is the full 4294967296.
    struct Case { const char* text; bool integerValued; int32_t integer; float floating; };
    const Case cases[] = {
        {"Add(2, 3)", true, 5, 5.0f},
        {"Add(2, 0.5)", false, 0, 2.5f},
        {"Sub(2, 5)", true, -3, -3.0f},
        {"Mult(4, 5)", true, 20, 20.0f},
        {"Mult(Volume(0), 2)", true, 2020, 2020.0f},
        {"Divide(7, 2)", false, 0, 3.5f},
        {"Divide(Close(0), 2)", false, 0, 10.5f},
        {"Max(3, 7)", true, 7, 7.0f},
        {"Min(3, 7)", true, 3, 3.0f},
        {"Max(Close(0), Open(0))", false, 0, 21.0f},
        {"Min(Close(0), Open(0))", false, 0, 20.0f},
        // The float value comes from the sides' float values.
        {"Add(16777217, 1)", true, 16777218, 16777216.0f},
        // Saturation instead of wrapping.
        {"Add(2147483647, 1)", true, 2147483647, 2147483648.0f},
        {"Sub(-2147483648, 1)", true, -2147483647 - 1, -2147483648.0f},
        {"Mult(65536, 65536)", true, 2147483647, 4294967296.0f},
        {"Mult(-65536, 65536)", true, -2147483647 - 1, -4294967296.0f},
        {"Add(Round(Mult(1.0e30, 1.0e30)), 1)", true, 2147483647, 2147483648.0f},
    };
    for (const Case& c : cases) {
        ExpressionPtr e = parseChecked(QString::fromLatin1(c.text));
        ASSERT_TRUE(e) << c.text;
        EXPECT_TRUE(e->hasFloatValue()) << c.text;
        EXPECT_EQ(e->hasIntegerValue(), c.integerValued) << c.text;
        if (c.integerValued) { EXPECT_EQ(e->integerValueForDictionary(day), c.integer) << c.text; }
        EXPECT_EQ(e->floatValueForDictionary(day), c.floating) << c.text;
    }
    // An overflowing float product becomes infinite and raises nothing, unlike a division by zero.
    EXPECT_TRUE(std::isinf(floating("Mult(1.0e30, 1.0e30)")));
}

TEST_F(Evaluation, ZeroDivisorsRaiseDivideByZeroError)
{
    // Negative zero counts as zero, and 0 / 0 raises too instead of giving a value that is not a
    // number.
    for (const char* text : {"Divide(1, 0)", "Divide(0, 0)", "Divide(1, -0.0)", "Div(Close(0), Sub(Close(0), Close(0)))"}) {
        expectRaises([&] { floating(QString::fromLatin1(text)); }, "DivideByZeroError", DivideByZeroReason);
    }
    // One tree is evaluated on all twenty days, so a failure on one day must not change what the
    // next evaluation does.
    ExpressionPtr e = parseChecked("Divide(Close(0), Sub(Close(0), Close(0)))");
    for (int d = 0; d < 20; ++d) {
        EvaluationDictionary each(&set, d);
        expectRaises([&] { e->floatValueForDictionary(each); }, "DivideByZeroError");
    }
    // A tiny divisor is not zero.
    EXPECT_TRUE(std::isinf(floating("Divide(1, 1.0e-45)")));
    // The divisor is not rounded to an integer or a tolerance: two integers give the plain float
    // quotient.
    EXPECT_EQ(floating("Divide(1, 3)"), 1.0f / 3.0f);
}

TEST_F(Evaluation, RoundHalvesGoUpward)
{
    // Halves go toward positive infinity, not away from zero: -2.5 gives -2 and -0.5 gives 0,
    // while -2.51 gives -3. Results beyond int32_t saturate at its limits.
    struct Case { const char* text; int32_t value; };
    const Case cases[] = {
        {"Round(2.5)", 3},   {"Round(2.49)", 2},   {"Round(-2.5)", -2}, {"Round(-2.51)", -3},
        {"Round(0.5)", 1},   {"Round(-0.5)", 0},   {"Round(7)", 7},     {"Round(-7.0)", -7},
        // An integer subject passes through without becoming a float.
        {"Round(16777217)", 16777217},
        {"Round(Divide(Close(0), 2))", 11},
        {"Round(3.0e9)", 2147483647},
        {"Round(-3.0e9)", -2147483647 - 1},
        {"Round(Mult(1.0e30, 1.0e30))", 2147483647},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(integer(QString::fromLatin1(c.text)), c.value) << c.text;
        // The float value is the rounded integer converted, so for 16777217 the expected float is
        // 16777216.
        EXPECT_EQ(floating(QString::fromLatin1(c.text)), float(c.value)) << c.text;
    }
    // A value that is not a number has no nearest integer and rounds to 0.
    EXPECT_EQ(integer(QStringLiteral("Round(%1)").arg(QString::fromLatin1(NaN))), 0);
    ExpressionPtr r = parseChecked("Round(Close(0))");
    EXPECT_TRUE(r->hasIntegerValue());
    EXPECT_TRUE(r->hasFloatValue());
    EXPECT_EQ(r->mostSpecificNumericType(), IntegerType);
}

TEST_F(Evaluation, BooleanToNumberAndChoose)
{
    EXPECT_EQ(integer("BToN(GT(2, 1))"), 1);
    EXPECT_EQ(floating("BooleanToNumber(GT(2, 1))"), 1.0f);
    EXPECT_EQ(integer("BToN(false)"), 0);

    // Both options are integers, so the choice is integer-valued as well; close 21 is above open
    // 20, which picks 1.
    ExpressionPtr ifInt = parseChecked("if(GT(Close(0), Open(0)), 1, 0)");
    EXPECT_TRUE(ifInt->hasIntegerValue());
    EXPECT_EQ(ifInt->integerValueForDictionary(day), 1);

    // The type depends on both options, not on the one chosen: 2.5 makes the node float-only, so
    // the chosen integer 1 comes back as 1.0f.
    ExpressionPtr mixed = parseChecked("Choose(true, 1, 2.5)");
    EXPECT_FALSE(mixed->hasIntegerValue());
    EXPECT_TRUE(mixed->hasFloatValue());
    EXPECT_FALSE(mixed->hasBooleanValue());
    EXPECT_EQ(mixed->floatValueForDictionary(day), 1.0f);
    EXPECT_EQ(mixed->mostSpecificNumericType(), FloatType);

    // The option not chosen is not evaluated.
    EXPECT_EQ(integer("Choose(false, Round(Divide(1, 0)), 2)"), 2);
    EXPECT_EQ(floating("Choose(false, Divide(1, 0), 2)"), 2.0f);
    EXPECT_EQ(floating("Choose(true, Close(0), Close(100))"), 21.0f);
    // The same options with the condition reversed do raise, which shows that Close(100) was
    // skipped above and not tolerated.
    expectRaises([&] { floating("Choose(false, Close(0), Close(100))"); }, "NSRangeException");
}

TEST(EvaluationDictionary, KeysKeepTheirTexts)
{
    // The key texts are fixed strings, and code that looks entries up by text depends on them.
    EXPECT_EQ(EvaluationDictionary::EEPriceDataSet, QStringLiteral("price data set"));
    EXPECT_EQ(EvaluationDictionary::EEDayIndex, QStringLiteral("day index"));
    EvaluationDictionary d;
    EXPECT_FALSE(d.hasDayIndex());
    d.setDayIndex(7);
    EXPECT_TRUE(d.hasDayIndex());
    EXPECT_EQ(d.dayIndex(), 7);
    // After removal dayIndex() reads 0 again, the same as a stored day 0, so only hasDayIndex()
    // tells the two apart.
    d.removeDayIndex();
    EXPECT_FALSE(d.hasDayIndex());
    EXPECT_EQ(d.dayIndex(), 0);
}
