/*
 * Runs the two checking passes over expression trees and compares the rows they leave in a failure
 * table. The type pass looks at argument counts, constancy and numeric types and needs no day. The
 * value pass gets a dictionary with a day, computes the arguments that have limits, and holds them
 * against intervals first and relationships second. In both, a fault deep in the tree gives a
 * single row for that node and none for its parents. The last test covers how constancy and the
 * needed days are gathered from the leaves upwards.
 */
#include "ExpressionTestSupport.h"
#include "expressions/AdditionOperator.h"
#include "expressions/ExpressionKindFor.h"
#include "expressions/GreaterOrEqualRelationship.h"
#include "expressions/Literal.h"
#include "expressions/Range.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::expr;
using namespace qv::test;

namespace qv::test {

// Two bounded periods, the second at least the first, as indicators with a fast and a slow
// period have them.
class BoundedTestKind final : public BranchExpression {
    QV_EXPRESSION_KIND(BoundedTestKind, BranchExpression)
    using BranchExpression::BranchExpression;

    // There are no keywords, so the tests build this kind in code and not from a text.
    static DescriptionRecord userDescriptionDictionary()
    {
        DescriptionRecord r;
        r.name = QStringLiteral("Bounded Test");
        return r;
    }
    static const ParameterDescriptions& parameterDescriptions()
    {
        // Both slots want a constant integer from 2 to 100000, with both ends allowed. The array
        // is static because a reference to it is returned.
        static const ParameterDescriptions slots{
            ParameterDescription(IntegerType, Range::intRangeWithLowerBound(2, 100000), true, "Fast", ""),
            ParameterDescription(IntegerType, Range::intRangeWithLowerBound(2, 100000), true, "Slow", ""),
        };
        return slots;
    }
    static const ParameterRelationships& parameterRelationships()
    {
        // The slots are counted from zero and the left side comes first, so {1, 0} reads as Slow
        // at least Fast: 12 and 26 pass, 26 and 12 fail, 2 and 2 pass.
        static const ParameterRelationships relationships{
            ParameterRelationship({1, 0}, GreaterOrEqualRelationship::relationship()),
        };
        return relationships;
    }
    bool hasFloatValue() const override { return true; }
    // Reads neither argument, so an exception in a value test comes from the pass checking the
    // arguments and not from this kind's own evaluation.
    float floatValueForDictionary(EvaluationDictionary&) override { return 0.0f; }
};

QV_DEFINE_EXPRESSION_KIND(BoundedTestKind);

}  // namespace qv::test

namespace {

const QString WrongCountExplanation = QStringLiteral(
    "Each expression expects a set number of subexpressions. Check the Expression Library to "
    "determine the number and type of subexpressions expected by each expression.");

// Also holds the pass to its contract: it returns true exactly when it added no row. A new table
// for each call keeps rows of earlier trees out of the result.
std::vector<FailureRow> typeRows(const Expression& e)
{
    Table failures = Table::failureTable();
    const bool ok = e.validateExpressionTreeTypesWithFailureTable(failures);
    EXPECT_EQ(ok, failures.numberOfRows() == 0);
    return failureRows(failures);
}

// Keeps the same contract as typeRows. An exception from computing an argument is not caught here
// and reaches the test.
std::vector<FailureRow> valueRows(Expression& e, EvaluationDictionary& d)
{
    Table failures = Table::failureTable();
    const bool ok = e.validateExpressionTreeValuesForDictionary(d, failures);
    EXPECT_EQ(ok, failures.numberOfRows() == 0);
    return failureRows(failures);
}

// Building the node checks nothing, so arguments that break the limits get as far as the pass
// under test.
ExpressionPtr bounded(ExpressionPtr fast, ExpressionPtr slow)
{
    return BranchExpression::branchExpressionWithSubExpressions<BoundedTestKind>({std::move(fast), std::move(slow)});
}

}  // namespace

TEST(TypePass, WrongNumberOfSubexpressionsNamesKindAndDisplayName)
{
    // A node with three arguments can be built for a kind that takes two; the count is first
    // looked at in the type pass.
    auto add = BranchExpression::branchExpressionWithSubExpressions<AdditionOperator>(
        {Literal::literalWithInt(1), Literal::literalWithInt(2), Literal::literalWithInt(3)});
    const std::vector<FailureRow> expected{
        {"AdditionOperator",
         "Wrong number of subexpressions encountered in an expression of the type 'Addition Operator'.",
         WrongCountExplanation}};
    EXPECT_EQ(typeRows(*add), expected);
}

TEST(TypePass, SlotRowsNameTheDeepestFailingNode)
{
    const QString notConstant = QStringLiteral("The subexpression is not constant.");
    const QString wrongType = QStringLiteral("The subexpression has the wrong numeric type.");
    struct Case { const char* text; const char* className; int slot; const char* displayName; QString slotReason; };
    // Slots are numbered from 1 in the messages. Constancy is checked before type: in
    // Close(Close(0)) the inner price is neither constant nor an integer, and the row says not
    // constant, while Close(1.5) is constant and so gets as far as the wrong type. In And(1, 2)
    // both slots are wrong and only the first is reported.
    const Case cases[] = {
        {"Close(Close(0))", "ClosePrice", 1, "Close-of-Trade Price", notConstant},
        {"Close(1.5)", "ClosePrice", 1, "Close-of-Trade Price", wrongType},
        {"Volume(Open(0))", "Volume", 1, "Volume", notConstant},
        {"Add(GT(1, 2), 1)", "AdditionOperator", 1, "Addition Operator", wrongType},
        {"Divide(1, true)", "DivideOperator", 2, "Division Operator", wrongType},
        {"GT(GT(1, 2), 0)", "GreaterThanOperator", 1, "Greater-Than Operator", wrongType},
        {"LE(1, LT(1, 2))", "LessOrEqualOperator", 2, "Less or Equal Operator", wrongType},
        {"And(1, 2)", "AndOperator", 1, "And Operator", wrongType},
        {"Not(Close(0))", "NotOperator", 1, "Not", wrongType},
        {"Round(false)", "RoundFunction", 1, "Round", wrongType},
        {"BToN(2)", "BooleanToNumberFunction", 1, "Boolean To Number", wrongType},
        {"Choose(true, GT(1, 2), 0)", "ChooseFunction", 2, "Choose", wrongType},
        {"if(1, 2, 3)", "ChooseFunction", 1, "Choose", wrongType},
        // Both the argument and its parent are wrong: only the argument's row.
        {"Add(Close(Close(0)), GT(1, 2))", "ClosePrice", 1, "Close-of-Trade Price", notConstant},
        {"Not(Add(1, Or(1, true)))", "OrOperator", 1, "Or Operator", wrongType},
    };
    for (const Case& c : cases) {
        ExpressionPtr e = parse(QString::fromLatin1(c.text));
        ASSERT_TRUE(e) << c.text;
        const std::vector<FailureRow> rows = typeRows(*e);
        // Exactly one row: a second would mean that a parent or a later slot had reported too. It
        // is fatal because the first row is read next.
        ASSERT_EQ(rows.size(), 1u) << c.text;
        EXPECT_EQ(rows[0].className, QString::fromLatin1(c.className)) << c.text;
        EXPECT_EQ(rows[0].reason, QStringLiteral("Subexpression number %1 in an expression of type '%2' is invalid. %3")
                                      .arg(QString::number(c.slot), QString::fromLatin1(c.displayName), c.slotReason))
            << c.text;
        EXPECT_FALSE(rows[0].explanation.isEmpty());
    }
    // These must pass. Add(1, 1) and Round(2.5) serve as day indexes, so a computed constant
    // counts as constant and as an integer; an integer may stand where a float is wanted; and the
    // two options of if may differ in numeric type.
    for (const char* ok : {"Close(Add(1, 1))", "Close(Round(2.5))", "Add(Volume(0), 1.5)", "if(true, 1, 2.5)",
                           "And(Not(false), Or(GT(Close(0), 1), Eq(Volume(-1), 0)))"}) {
        ExpressionPtr e = parse(QString::fromLatin1(ok));
        ASSERT_TRUE(e);
        EXPECT_TRUE(typeRows(*e).empty()) << ok;
    }
}

TEST(ValuePass, IntervalsThenRelationships)
{
    const marketdata::PriceDataSet set = makePriceDataSet(10);
    EvaluationDictionary d(&set, 5);
    auto lit = [](int v) { return Literal::literalWithInt(v); };

    // The first of these is an ordinary pair. The next two sit on the limits: 2 and 2 are the
    // lowest values and equal, and 100000 is the highest value allowed.
    EXPECT_TRUE(valueRows(*bounded(lit(12), lit(26)), d).empty());
    EXPECT_TRUE(valueRows(*bounded(lit(2), lit(2)), d).empty());
    EXPECT_TRUE(valueRows(*bounded(lit(2), lit(100000)), d).empty());

    const QString slotValue = QStringLiteral("Subexpression number %1 in an expression of type 'Bounded Test' "
                                             "is invalid. The subexpression's value is not valid.");
    // Only the interval is broken here: 100001 is one above the limit, while the second value is
    // still at least the first.
    std::vector<FailureRow> rows = valueRows(*bounded(lit(12), lit(100001)), d);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].className, QStringLiteral("BoundedTestKind"));
    EXPECT_EQ(rows[0].reason, slotValue.arg(2));
    EXPECT_TRUE(rows[0].explanation.startsWith("Some subexpressions must be constrained"));

    // Both slots out of range and the relationship broken: the first slot is reported.
    rows = valueRows(*bounded(lit(1), lit(0)), d);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].reason, slotValue.arg(1));

    // Both values lie inside their intervals, so the pass gets as far as the relationship, which
    // fails because 12 is less than 26.
    rows = valueRows(*bounded(lit(26), lit(12)), d);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].className, QStringLiteral("BoundedTestKind"));
    EXPECT_EQ(rows[0].reason, QStringLiteral("Subexpressions in an expression of type 'Bounded Test' are invalid. "
                                             "The subexpressions have an invalid relationship to one another."));
    EXPECT_TRUE(rows[0].explanation.startsWith("Subexpressions can be required to have particular relationships"));

    // The deepest failing node reports; its parents add nothing.
    auto add = BranchExpression::branchExpressionWithSubExpressions<AdditionOperator>(
        {bounded(lit(26), lit(12)), Literal::literalWithFloat(1.0f)});
    // The addition sets no limits on its own slots; the row comes from the bounded node inside it.
    rows = valueRows(*add, d);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].className, QStringLiteral("BoundedTestKind"));

    // Computed constant arguments are evaluated; their exceptions pass to the caller.
    EXPECT_TRUE(valueRows(*bounded(parse("Add(1, 1)"), parse("Round(2.5)")), d).empty());
    // A division by zero inside a limited slot leaves the pass as an exception. It is not turned
    // into a failure row, so callers of the value pass must be ready for both.
    expectRaises([&] { valueRows(*bounded(parse("Round(Divide(1, 0))"), lit(3)), d); }, "DivideByZeroError");

    // Kinds without constraints or relationships evaluate nothing in the value pass.
    EXPECT_TRUE(valueRows(*parse("Add(Divide(1, 0), Close(1000))"), d).empty());
}

TEST(BranchExpression, ConstancyAndRequiredDaysFoldOverTheTree)
{
    // No data and no day are given: the results are offsets from whatever day is evaluated later,
    // so the tree alone must be enough to find them.
    EvaluationDictionary noDay;
    struct Case { const char* text; bool constant; int32_t first, last; };
    // The first day is the smallest offset among the arguments and the last day the largest:
    // Sub(Close(-3), Close(2)) needs -3 to 2. Constants drop out, so Add(Close(-3), 1) needs only
    // -3, and a tree of constants alone stays TIME_INDEPENDENT. Close(Add(1, 1)) shows that a day
    // argument is computed first, giving 2.
    const Case cases[] = {
        {"Add(1, Mult(2, 3.5))", true, TIME_INDEPENDENT, TIME_INDEPENDENT},
        {"Close(0)", false, 0, 0},
        {"High(-2)", false, -2, -2},
        {"Close(Add(1, 1))", false, 2, 2},
        {"Sub(Close(-3), Close(2))", false, -3, 2},
        {"Add(Close(-3), 1)", false, -3, -3},
        {"GT(Volume(-1), Volume(0))", false, -1, 0},
        {"And(GT(Close(0), Open(0)), LT(Volume(0), Volume(-1)))", false, -1, 0},
        // Both options count, although a day evaluates only one of them.
        {"Choose(GT(Close(-1), 0), Open(-4), High(2))", false, -4, 2},
        {"if(true, 1, Low(-7))", false, -7, -7},
        {"Not(Or(GT(Low(5), 1), Eq(Round(Open(-9)), 2)))", false, -9, 5},
        {"Choose(true, 1, 2)", true, TIME_INDEPENDENT, TIME_INDEPENDENT},
    };
    for (const Case& c : cases) {
        ExpressionPtr e = parseChecked(QString::fromLatin1(c.text));
        ASSERT_TRUE(e) << c.text;
        EXPECT_EQ(e->isConstant(), c.constant) << c.text;
        EXPECT_EQ(e->firstDayOfRequiredDataForDictionary(noDay), c.first) << c.text;
        EXPECT_EQ(e->lastDayOfRequiredDataForDictionary(noDay), c.last) << c.text;
    }
}
