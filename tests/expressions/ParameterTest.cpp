#include "ExpressionTestSupport.h"
#include "expressions/GreaterOrEqualRelationship.h"
#include "expressions/Literal.h"
#include "expressions/ParameterDescription.h"
#include "expressions/ParameterRangeException.h"
#include "expressions/ParameterRelationship.h"
#include "expressions/Range.h"
#include "foundation/Exception.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::expr;
using namespace qv::test;

namespace {
const QString NotConstantReason = QStringLiteral("The subexpression is not constant.");
const QString WrongTypeReason = QStringLiteral("The subexpression has the wrong numeric type.");
}  // namespace

TEST(ParameterDescription, TypeCheckTestsConstancyFirst)
{
    const auto floatSlot = ParameterDescription::parameterDescriptionNumericType(FloatType, nullptr, false, "x", "help");
    const auto boolSlot = ParameterDescription::parameterDescriptionNumericType(BooleanType, nullptr, false, "b", "help");
    const auto constantInt = ParameterDescription::parameterDescriptionNumericType(IntegerType, nullptr, true, "n", "help");
    EXPECT_EQ(floatSlot.name(), QStringLiteral("x"));
    EXPECT_EQ(floatSlot.userDescription(), QStringLiteral("help"));

    struct Case { const ParameterDescription* slot; const char* text; QString reason; };
    const Case cases[] = {
        {&floatSlot, "3", {}},
        {&floatSlot, "2.5", {}},
        {&floatSlot, "Close(0)", {}},
        {&floatSlot, "GT(1, 2)", WrongTypeReason},
        {&boolSlot, "1", WrongTypeReason},
        {&boolSlot, "true", {}},
        {&constantInt, "Add(1, 1)", {}},
        {&constantInt, "1.5", WrongTypeReason},
        // Not constant and not an integer: constancy is reported.
        {&constantInt, "Close(0)", NotConstantReason},
        {&constantInt, "Volume(0)", NotConstantReason},
    };
    for (const Case& c : cases) {
        ExpressionPtr e = parse(QString::fromLatin1(c.text));
        ASSERT_TRUE(e);
        QString reason = QStringLiteral("stale"), explanation = QStringLiteral("stale");
        EXPECT_EQ(c.slot->expressionHasValidType(*e, reason, explanation), c.reason.isEmpty()) << c.text;
        EXPECT_EQ(reason, c.reason) << c.text;
        if (c.reason == NotConstantReason) {
            EXPECT_TRUE(explanation.startsWith("Certain subexpressions are required to have a constant value."));
        } else if (c.reason == WrongTypeReason) {
            EXPECT_TRUE(explanation.startsWith("Each subexpression has a particular numeric type."));
        } else {
            EXPECT_TRUE(explanation.isEmpty());
        }
    }
}

TEST(ParameterDescription, ValueCheckEvaluatesOnlyConstrainedSlots)
{
    EvaluationDictionary none;
    const auto free = ParameterDescription::parameterDescriptionNumericType(FloatType, nullptr, false, "x", "");
    const auto bounded = ParameterDescription::parameterDescriptionNumericType(
        IntegerType, Range::intRangeWithLowerBound(2, 100000), true, "Period", "");
    QString reason, explanation;
    // Would raise if it were evaluated.
    EXPECT_TRUE(free.expressionHasValidValue(*parse("Divide(1, 0)"), none, reason, explanation));
    EXPECT_TRUE(bounded.expressionHasValidValue(*parse("2"), none, reason, explanation));
    EXPECT_FALSE(bounded.expressionHasValidValue(*parse("Sub(2, 1)"), none, reason, explanation));
    EXPECT_EQ(reason, QStringLiteral("The subexpression's value is not valid."));
    EXPECT_TRUE(explanation.startsWith("Some subexpressions must be constrained to a certain range of values."));
    expectRaises([&] { bounded.expressionHasValidValue(*parse("Round(Divide(1, 0))"), none, reason, explanation); },
                 "DivideByZeroError");
}

TEST(Range, BoundsAndTexts)
{
    const auto r = Range::intRangeWithLowerBound(2, 100000);
    struct Case { Number n; bool inside; };
    const Case cases[] = {
        {Number::numberWithInt(2), true},         {Number::numberWithInt(100000), true},
        {Number::numberWithInt(1), false},        {Number::numberWithInt(100001), false},
        {Number::numberWithFloat(1.9999f), false}, {Number::numberWithFloat(2.0f), true},
    };
    for (const Case& c : cases) EXPECT_EQ(r->numberIsConstrained(c.n), c.inside) << c.n.doubleValue();
    EXPECT_EQ(r->constraintDescription(), QStringLiteral("2 to 100000"));
    EXPECT_EQ(r->description(), QStringLiteral("[2, 100000]"));

    // Numeric across kinds: a float inside an integer interval.
    EXPECT_TRUE(Range::intRangeWithLowerBound(2, 3)->numberIsConstrained(Number::numberWithFloat(2.5f)));

    const auto open = Range::rangeWithLowerBound(Number::numberWithFloat(0.5f), Number::numberWithInt(1), false, false);
    EXPECT_FALSE(open->numberIsConstrained(Number::numberWithFloat(0.5f)));
    EXPECT_FALSE(open->numberIsConstrained(Number::numberWithInt(1)));
    EXPECT_TRUE(open->numberIsConstrained(Number::numberWithFloat(0.75f)));
    EXPECT_EQ(open->description(), QStringLiteral("(0.5, 1)"));
    EXPECT_EQ(open->constraintDescription(), QStringLiteral("0.5 to 1"));
    EXPECT_EQ(Range::floatRangeWithLowerBound(0.0f, 0.95f)->description(), QStringLiteral("[0, 0.95]"));
}

TEST(ParameterRelationship, GreaterOrEqualOverTwoSlots)
{
    EvaluationDictionary none;
    const auto rel = ParameterRelationship::parameterRelationshipWithParameterIndexes(
        {1, 2}, GreaterOrEqualRelationship::relationship());
    QString reason = QStringLiteral("untouched"), explanation = QStringLiteral("untouched");
    const SubExpressions obey{parse("0"), parse("26"), parse("12")};
    EXPECT_TRUE(rel.parameterExpressionsHaveValidRelationship(obey, none, reason, explanation));
    EXPECT_EQ(reason, QStringLiteral("untouched"));
    const SubExpressions equal{parse("0"), parse("12"), parse("12.0")};
    EXPECT_TRUE(rel.parameterExpressionsHaveValidRelationship(equal, none, reason, explanation));
    const SubExpressions refuse{parse("0"), parse("12"), parse("26")};
    EXPECT_FALSE(rel.parameterExpressionsHaveValidRelationship(refuse, none, reason, explanation));
    EXPECT_EQ(reason, QStringLiteral("The subexpressions have an invalid relationship to one another."));
    EXPECT_TRUE(explanation.startsWith("Subexpressions can be required to have particular relationships"));
    EXPECT_EQ(GreaterOrEqualRelationship().relationshipDescription(),
              QStringLiteral("The first number must be greater than or equal to the second number."));

    expectRaises([] { GreaterOrEqualRelationship().numbersObeyRelationship({Number::numberWithInt(1)}); },
                 InternalInconsistency::Name);
    const auto beyond = ParameterRelationship::parameterRelationshipWithParameterIndexes(
        {0, 3}, GreaterOrEqualRelationship::relationship());
    expectRaises([&] { beyond.parameterExpressionsHaveValidRelationship(obey, none, reason, explanation); },
                 InternalInconsistency::Name);
}

TEST(ParameterRangeException, RaisesOutsideTheRangeWithATextFilledInOnePass)
{
    ValidateIntRange("SMA", "period", 2, 100000, 2);
    ValidateFloatRange("SAR", "step", 0.0f, 1.0f, 0.5f);
    try {
        ValidateIntRange("F%2", "p%1", 2, 100000, 1);
        ADD_FAILURE() << "expected a range exception";
    } catch (const ParameterRangeException& e) {
        EXPECT_EQ(e.name(), QStringLiteral("BadlyFormedExpression"));
        EXPECT_EQ(e.reason(), QStringLiteral("The value of the p%1 parameter in the function F%2 falls "
                                             "outside the allowed range."));
        EXPECT_EQ(e.allowedRange().description(), QStringLiteral("[2, 100000]"));
    }
    expectRaises([] { ValidateFloatRange("SAR", "step", 0.0f, 1.0f, 1.5f); }, "BadlyFormedExpression");
}
