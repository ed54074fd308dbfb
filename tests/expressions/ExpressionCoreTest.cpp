/*
 * Checks the parts that expressions are built on: combining day indexes, the Number value type,
 * the defaults of an expression node, and literals. There is no fixture; each test makes its own
 * values, and those that need bars use five generated ones. The defaults are reached through a
 * branch node without sub-expressions, which overrides none of the value methods. Later tests
 * follow a value from a parsed tree through its most specific type into a Number or a Literal of
 * that type.
 */
#include "ExpressionTestSupport.h"
#include "expressions/BranchExpression.h"
#include "expressions/FloatConstant.h"
#include "expressions/IntegerConstant.h"
#include "expressions/Literal.h"
#include "foundation/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace qv;
using namespace qv::expr;
using namespace qv::test;

// TIME_INDEPENDENT is the lowest int32_t, so a plain maximum would already ignore it but a plain
// minimum would return it. The row {TI, -3} therefore expects -3 for both.
TEST(DayIndexes, TimeIndependentCountsOnlyWhenBothAre)
{
    constexpr int32_t TI = TIME_INDEPENDENT;
    struct Case { int32_t a, b, min, max; };
    const Case cases[] = {
        {TI, TI, TI, TI}, {TI, -3, -3, -3}, {-3, 0, -3, 0}, {2, TI, 2, 2}, {-5, -1, -5, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MinOfDayIndexes(c.a, c.b), c.min) << c.a << " " << c.b;
        EXPECT_EQ(MaxOfDayIndexes(c.a, c.b), c.max) << c.a << " " << c.b;
        // The last argument selects the maximum when true and the minimum when false.
        EXPECT_EQ(MinOrMaxOfDayIndexes(c.a, c.b, false), c.min);
        EXPECT_EQ(MinOrMaxOfDayIndexes(c.a, c.b, true), c.max);
    }
    // The value is fixed because it shares the range of ordinary day indexes: an offset of
    // -2147483648 on day 0 is indistinguishable from it.
    EXPECT_EQ(TI, -2147483647 - 1);
    EXPECT_EQ(FLOAT_PRECISION, 1e-10f);
    EXPECT_EQ(MakeIntRange(-4, 5), (IntRange{-4, 5}));
}

TEST(Number, ComparesNumericallyAcrossKinds)
{
    const Number i2 = Number::numberWithInt(2), f25 = Number::numberWithFloat(2.5f);
    EXPECT_LT(i2, f25);
    EXPECT_GT(Number::numberWithInt(3), f25);
    // Equality looks at the numeric value and not the kind, so a test that cares about the kind
    // must compare kind() separately.
    EXPECT_EQ(Number::numberWithBool(true), Number::numberWithInt(1));
    EXPECT_EQ(Number::numberWithFloat(2.0f), i2);
    // 2147483647 as a float would be 2147483648; the comparison must not round the integer.
    EXPECT_LT(Number::numberWithInt(2147483647), Number::numberWithFloat(2147483648.0f));
    // All five relations are false, equality with the other number included, so negating one of
    // them does not give its opposite.
    const Number nan = Number::numberWithFloat(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(nan < i2 || nan > i2 || nan == i2 || nan <= i2 || nan >= i2);
}

TEST(Number, ConversionsSaturateAndTextsAreDecimal)
{
    // Conversion cuts toward zero, so -5.7 gives -5 where rounding to the nearest integer would
    // give -6.
    EXPECT_EQ(Number::numberWithFloat(-5.7f).intValue(), -5);
    EXPECT_EQ(Number::numberWithFloat(3.0e9f).intValue(), 2147483647);
    EXPECT_EQ(Number::numberWithFloat(-1.0e30f).intValue(), -2147483647 - 1);
    EXPECT_EQ(Number::numberWithFloat(std::numeric_limits<float>::quiet_NaN()).intValue(), 0);
    // Truth is taken from the value itself, not from its integer part, which would be 0 for 0.5.
    EXPECT_TRUE(Number::numberWithFloat(0.5f).boolValue());
    EXPECT_FALSE(Number::numberWithInt(0).boolValue());
    EXPECT_EQ(Number::numberWithInt(100000).stringValue(), QStringLiteral("100000"));
    EXPECT_EQ(Number::numberWithFloat(2.5f).stringValue(), QStringLiteral("2.5"));
    EXPECT_EQ(Number::numberWithFloat(0.1f).stringValue(), QStringLiteral("0.1"));
    // The text has seven significant digits and is not meant to restore the float: 0.3333333 reads
    // back as the neighbour just below 1.0f / 3.0f.
    EXPECT_EQ(Number::numberWithFloat(1.0f / 3.0f).stringValue(), QStringLiteral("0.3333333"));
}

TEST(Expression, ValueTypeRequestsAndTypeCodes)
{
    // A bare branch node has no value of any type.
    auto none = std::make_shared<BranchExpression>(SubExpressions{});
    // An empty dictionary is enough, as these requests fail on the type before any bar or day is
    // needed.
    EvaluationDictionary d;
    expectRaises([&] { none->floatValueForDictionary(d); }, "InvalidValueTypeRequest",
                 "Expression does not have a valid floating point value.");
    expectRaises([&] { none->integerValueForDictionary(d); }, "InvalidValueTypeRequest",
                 "Expression does not have a valid integer value.");
    expectRaises([&] { none->booleanValueForDictionary(d); }, "InvalidValueTypeRequest",
                 "Expression does not have a valid boolean value.");
    expectRaises([&] { none->performForDictionary(d); }, "InvalidValueTypeRequest",
                 "Expression is not a 'no-valued' expression.");
    expectRaises([&] { none->mostSpecificNumericType(); }, "InvalidNumericType",
                 "Invalid type in mostSpecificNumericType");
    // The number request first asks for the most specific type, so a node without types fails with
    // that method's error and not with one about a missing value.
    expectRaises([&] { none->numberValueForDictionary(d); }, "InvalidNumericType",
                 "Invalid type in mostSpecificNumericType");
    // 4 and 0 are not type codes. They raise instead of answering false, so a wrong code cannot
    // pass for a type the node lacks.
    expectRaises([&] { none->hasNumericType(4); }, "InvalidNumericType", "Invalid type in hasNumericType");
    expectRaises([&] { none->hasNumericType(0); }, "InvalidNumericType", "Invalid type in hasNumericType");
    // Being "no-valued" is a property of its own: a node that lacks all value types does not have
    // it, which is why performForDictionary raises above.
    EXPECT_FALSE(none->hasNoValue());
    EXPECT_TRUE(none->isConstant());
}

TEST(Expression, NumberValuesFollowTheMostSpecificType)
{
    const marketdata::PriceDataSet set = makePriceDataSet(5);
    // Day 2 closes at 13 and has volume 1002.
    EvaluationDictionary d(&set, 2);
    // An integer expression can also give a float, yet the integer type is preferred: 7, Add(2, 3)
    // and Volume(0) come out as integers. Divide(7, 2) has no integer value and stays a float,
    // 3.5.
    struct Case { const char* text; Number::Kind kind; int32_t type; double value; };
    const Case cases[] = {
        {"7", Number::Kind::Integer, IntegerType, 7},
        {"Add(2, 3)", Number::Kind::Integer, IntegerType, 5},
        {"GT(Close(0), 1)", Number::Kind::Boolean, BooleanType, 1},
        {"Close(0)", Number::Kind::Float, FloatType, 13},
        {"Volume(0)", Number::Kind::Integer, IntegerType, 1002},
        {"Divide(7, 2)", Number::Kind::Float, FloatType, 3.5},
    };
    for (const Case& c : cases) {
        ExpressionPtr e = parseChecked(QString::fromLatin1(c.text));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->mostSpecificNumericType(), c.type) << c.text;
        const Number n = e->numberValueForDictionary(d);
        // The kind is checked besides the value because a boolean true and an integer 1 compare
        // equal.
        EXPECT_EQ(n.kind(), c.kind) << c.text;
        EXPECT_EQ(n.doubleValue(), c.value) << c.text;
    }
}

TEST(Expression, DefaultDescriptionRecord)
{
    // The branch kind supplies no description of its own, so these are the fallback texts a kind
    // gets when it describes nothing.
    const DescriptionRecord r = BranchExpression::staticKind().userDescriptionDictionary();
    EXPECT_EQ(r.name, QStringLiteral("No name"));
    EXPECT_TRUE(r.keywords.isEmpty());
    EXPECT_EQ(r.categories, QStringList{QStringLiteral("Uncategorized")});
    EXPECT_EQ(r.shortDescription, QStringLiteral("No description"));
    EXPECT_EQ(r.longDescription, QStringLiteral("No description"));
    const QVariantMap m = r.toDictionary();
    EXPECT_EQ(m.value(ExpressionNameKey).toString(), QStringLiteral("No name"));
    EXPECT_EQ(m.value(ExpressionCategoriesKey).toStringList(), QStringList{QStringLiteral("Uncategorized")});
    // The dictionary has five entries even though the keyword list is empty.
    EXPECT_EQ(m.size(), 5);
}

TEST(Literal, ConstructorsAndConversions)
{
    // The factory returns the base type, so the cast checks which class was really made. An
    // integer literal also answers as a float, but not as a boolean.
    std::shared_ptr<Literal> i = Literal::literalWithInt(4);
    ASSERT_TRUE(std::dynamic_pointer_cast<IntegerConstant>(i));
    EXPECT_TRUE(i->hasFloatValue());
    EXPECT_TRUE(i->hasIntegerValue());
    EXPECT_FALSE(i->hasBooleanValue());
    EvaluationDictionary none;
    EXPECT_EQ(i->floatValueForDictionary(none), 4.0f);
    EXPECT_EQ(i->firstDayOfRequiredDataForDictionary(none), TIME_INDEPENDENT);
    EXPECT_EQ(i->lastDayOfRequiredDataForDictionary(none), TIME_INDEPENDENT);
    // A literal is already its own result: the same object comes back, not a copy.
    EXPECT_EQ(i->literalForDictionary(none), i);

    const std::optional<Number> noNumber;
    struct Case { std::optional<Number> number; int32_t type; const char* tree; };
    // A conversion to integer truncates and saturates: 5.7 gives 5, -5.7 gives -5 and infinity
    // gives 2147483647. To boolean, any value here other than zero is true, 0.5 included. An
    // absent number gives the zero of the requested type instead of an error.
    const Case cases[] = {
        {Number::numberWithFloat(5.7f), IntegerType, "I:5"},
        {Number::numberWithFloat(-5.7f), IntegerType, "I:-5"},
        {Number::numberWithFloat(std::numeric_limits<float>::infinity()), IntegerType, "I:2147483647"},
        {Number::numberWithInt(3), FloatType, "F:3"},
        {Number::numberWithInt(2), BooleanType, "B:true"},
        {Number::numberWithInt(0), BooleanType, "B:false"},
        {Number::numberWithBool(true), IntegerType, "I:1"},
        {Number::numberWithFloat(0.5f), BooleanType, "B:true"},
        {noNumber, FloatType, "F:0"},
        {noNumber, IntegerType, "I:0"},
        {noNumber, BooleanType, "B:false"},
    };
    for (const Case& c : cases) {
        // The tree text names the literal's type before its value, so a right value held in a
        // wrong class fails too.
        EXPECT_EQ(treeText(*Literal::literalWithObject(c.number, c.type)), QString::fromLatin1(c.tree));
    }
    expectRaises([] { Literal::literalWithObject(Number::numberWithInt(1), 4); }, "InvalidType",
                 "Invalid numeric type.");
    expectRaises([] { Literal::classForNumericType(0); }, "InvalidType", "Invalid numeric type.");
    // Kinds are compared by address, which relies on staticKind() returning the same object each
    // time.
    EXPECT_EQ(&Literal::classForNumericType(FloatType), &FloatConstant::staticKind());
    EXPECT_EQ(&Literal::classForNumericType(IntegerType), &IntegerConstant::staticKind());
}

// A boolean is not turned into a float, nor a float into an integer. The error is the internal
// one, unlike the InvalidValueTypeRequest that a bare node raises for the same kind of request.
TEST(Literal, AskingForAValueItDoesNotHoldIsAnInternalError)
{
    EvaluationDictionary none;
    auto b = Literal::literalWithBool(true);
    expectRaises([&] { b->floatValueForDictionary(none); }, InternalInconsistency::Name);
    auto f = Literal::literalWithFloat(1.5f);
    expectRaises([&] { f->integerValueForDictionary(none); }, InternalInconsistency::Name);
}

TEST(Expression, LiteralForDictionaryHoldsTheDaysValue)
{
    const marketdata::PriceDataSet set = makePriceDataSet(5);
    // From day 3 the offset -1 leads to day 2, whose close is 13. The literal takes the tree's
    // most specific type, so the sum of two integers becomes an integer literal and the comparison
    // a boolean one.
    EvaluationDictionary d(&set, 3);
    EXPECT_EQ(treeText(*parseChecked("Add(2, 3)")->literalForDictionary(d)), QStringLiteral("I:5"));
    EXPECT_EQ(treeText(*parseChecked("Close(-1)")->literalForDictionary(d)), QStringLiteral("F:13"));
    EXPECT_EQ(treeText(*parseChecked("LT(1, 2)")->literalForDictionary(d)), QStringLiteral("B:true"));
}
