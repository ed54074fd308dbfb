#include "ExpressionTestSupport.h"
#include "expressions/ExpressionFactory.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::expr;
using namespace qv::test;

namespace {

// Row texts of the parser, with %1 standing for the token, the text so far or the rest.
const FailureRow KeywordExpected{
    {}, "An expression keyword was expected, but not found.",
    "A keyword was expected after this text:\n%1\nA complete expression may not have been entered, or an "
    "extra opening bracket may have been entered that does not belong. Try to locate any 'unbalanced' "
    "parentheses or places where you may have forgotten to enter an expression."};
const FailureRow InvalidKeyword{
    {}, "An invalid expression keyword was found.",
    "The keyword '%1' was found, but is not a valid expression keyword. Check the spelling against the "
    "keywords listed in the Expression Library."};
const FailureRow OpeningBracket{
    {}, "An opening bracket was expected, but not found.",
    "An opening bracket was expected after the keyword '%1'. Perhaps this has been left out by accident, "
    "or another character has been entered by mistake."};
const FailureRow ClosingBracket{
    {}, "A closing bracket appears to be missing or misplaced.",
    "The expression '%1' does not seem to have a closing bracket, or has too many subexpressions. Check "
    "that parentheses in the expression are balanced, and that the correct number of subexpressions "
    "have been used, by referring to the Expression Library."};
const FailureRow Comma{
    {}, "A comma seems to be missing.",
    "A comma was not found where one was expected, after this text\n%1\nThis may also be caused by an "
    "expression having too few subexpressions."};
const FailureRow ExtraCharacters{
    {}, "Extra characters were found after the first expression.",
    "The characters '%1' do not form part of the expression. You may have tried to enter two expressions "
    "in one spot, or maybe you accidentally typed some extra characters. In any case, you may only enter "
    "one expression at a time, and the extra characters must be removed for the expression to be valid."};
const FailureRow NestedTooDeeply{
    {}, "The expression is nested too deeply.",
    "An expression may be nested at most 1000 levels deep. Simplify the expression."};

// The row with its argument put in place by plain text replacement, so that the expected text
// does not depend on the way the parser fills its templates.
FailureRow row(const FailureRow& templ, const QString& argument = {})
{
    FailureRow r = templ;
    r.explanation.replace(QStringLiteral("%1"), argument);
    return r;
}

struct ParseCase {
    QString text;
    QString tree;                   // the tree when the text parses
    std::vector<FailureRow> rows;   // the rows when it does not
};

QString nested(int depth)
{
    return QStringLiteral("Not(").repeated(depth) + QStringLiteral("true") + QStringLiteral(")").repeated(depth);
}

}  // namespace

TEST(Parser, TextsGiveTreesOrRows)
{
    const QString close0 = QStringLiteral("ClosePrice(I:0)");
    const std::vector<ParseCase> cases = {
        // Keywords in any case, white space between all parts.
        {"close(0)", close0, {}},
        {"CLOSE(0)", close0, {}},
        {"Close ( 0 )", close0, {}},
        {" \n\tc(\n0\n)\t\n", close0, {}},
        {"Add(Close(-1), 2.5)", "AdditionOperator(ClosePrice(I:-1), F:2.5)", {}},
        {"if(GT(c(0), o(0)), v(0), 0)",
         "ChooseFunction(GreaterThanOperator(ClosePrice(I:0), OpenPrice(I:0)), Volume(I:0), I:0)", {}},
        {"Not(And(true, FALSE))", "NotOperator(AndOperator(B:true, B:false))", {}},
        // Bare numbers and the two words.
        {"true", "B:true", {}},
        {"TRUE", "B:true", {}},
        {"True", "B:true", {}},
        {"falsehood", "B:false", {}},
        {"12abc", "I:12", {}},
        {"1e5", "I:1", {}},
        {"1.5e2", "F:150", {}},
        {"-3", "I:-3", {}},
        {"+4", "I:4", {}},
        {".5", "F:0.5", {}},
        {"5.", "F:5", {}},
        {"-.25", "F:-0.25", {}},
        {"100000000000", "I:2147483647", {}},
        {"-100000000000", "I:-2147483648", {}},
        {"100000000000.0", "F:99999997952", {}},
        {"1 2", "I:1", {}},
        // Literal keywords convert the number between their brackets to their type.
        {"Float()", "F:0", {}},
        {"Float(true)", "F:1", {}},
        {"F(7)", "F:7", {}},
        {"Integer(2.9)", "I:2", {}},
        {"I(-2.9)", "I:-2", {}},
        {"Integer(99999999999)", "I:2147483647", {}},
        {"Float(99999999999)", "F:2147483648", {}},
        {"Bool(5)", "B:true", {}},
        {"B(0)", "B:false", {}},
        {"Bool()", "B:false", {}},
        {"Close(I(3))", "ClosePrice(I:3)", {}},
        // Empty texts.
        {"", {}, {row(KeywordExpected, "")}},
        {" \n\t ", {}, {row(KeywordExpected, "")}},
        {"(", {}, {row(KeywordExpected, "")}},
        {",", {}, {row(KeywordExpected, "")}},
        // The text so far stops before white space that a failed read skipped.
        {"Add(1, ", {}, {row(KeywordExpected, "Add(1,")}},
        {"Add(1, )", {}, {row(KeywordExpected, "Add(1,")}},
        {"Add((1), 2)", {}, {row(KeywordExpected, "Add(")}},
        {"Not()", {}, {row(KeywordExpected, "Not(")}},
        // Keywords without brackets and unknown words.
        {"Close", {}, {row(OpeningBracket, "Close")}},
        {"Close 0", {}, {row(InvalidKeyword, "Close 0"), row(OpeningBracket, "Close 0")}},
        {"Foo", {}, {row(InvalidKeyword, "Foo"), row(OpeningBracket, "Foo")}},
        {"Foo(1)", {}, {row(InvalidKeyword, "Foo")}},
        {"Foo \n (1)", {}, {row(InvalidKeyword, "Foo")}},
        {"Cl ose(0)", {}, {row(InvalidKeyword, "Cl ose")}},
        {"-Close(0)", {}, {row(InvalidKeyword, "-Close")}},
        {"Add(1, Foo)", {}, {row(InvalidKeyword, "Foo"), row(OpeningBracket, "Foo")}},
        // Argument counts.
        {"Add(1)", {}, {row(Comma, "Add(1")}},
        {"Add(1 2)", {}, {row(Comma, "Add(1 2")}},
        {"Choose(true, 1)", {}, {row(Comma, "Choose(true, 1")}},
        {"Add(1, 2, 3)", {}, {row(ClosingBracket, "Add")}},
        {"Add(1, 2", {}, {row(ClosingBracket, "Add")}},
        {"add(Sub(1, 2, 3), 4)", {}, {row(ClosingBracket, "Sub")}},
        {"ADD(Sub(1, 2), 4", {}, {row(ClosingBracket, "ADD")}},
        {"Float(5abc)", {}, {row(ClosingBracket, "Float")}},
        {"Integer(1, 2)", {}, {row(ClosingBracket, "Integer")}},
        // Extra characters; the rest keeps its leading white space.
        {"Close(0) x", {}, {row(ExtraCharacters, " x")}},
        {"Close(0))", {}, {row(ExtraCharacters, ")")}},
        {"1, 2", {}, {row(ExtraCharacters, ", 2")}},
        {"true false", "B:true", {}},
        // The bracket after a bare number is taken with the number.
        {"5(3)", {}, {row(ExtraCharacters, "3)")}},
        {"5()", {}, {row(ExtraCharacters, ")")}},
        // User text is never a template.
        {"Foo%1%2(1)", {}, {row(InvalidKeyword, "Foo%1%2")}},
        {"Foo%1(1)", {}, {row(InvalidKeyword, "Foo%1")}},
        {"%@%d%s%n", {}, {row(InvalidKeyword, "%@%d%s%n"), row(OpeningBracket, "%@%d%s%n")}},
        {"Close(0) %1%2%3", {}, {row(ExtraCharacters, " %1%2%3")}},
        {"Add(1 %1 %2)", {}, {row(Comma, "Add(1 %1 %2")}},
        {"Sub%1(1, 2", {}, {row(InvalidKeyword, "Sub%1")}},
        // Nesting.
        {nested(1000), {}, {}},
        {nested(1001), {}, {NestedTooDeeply}},
        {nested(100000), {}, {NestedTooDeeply}},
        {"Add(1, " + nested(1000) + ")", {}, {NestedTooDeeply}},
    };
    for (const ParseCase& c : cases) {
        const std::string label = c.text.left(60).toStdString();
        Table failures = Table::failureTable();
        ExpressionPtr e = ExpressionFactory::sharedExpressionFactory().createExpressionFromString(c.text, failures);
        EXPECT_EQ(failureRows(failures), c.rows) << label;
        EXPECT_EQ(bool(e), c.rows.empty()) << label;
        if (e && !c.tree.isEmpty()) { EXPECT_EQ(treeText(*e), c.tree) << label; }
    }
}

TEST(Parser, DeepTreesWithinTheLimitWork)
{
    ExpressionPtr e = parseChecked(nested(1000));
    ASSERT_TRUE(e);
    EvaluationDictionary none;
    EXPECT_TRUE(e->booleanValueForDictionary(none));  // an even number of negations
    EXPECT_TRUE(e->isConstant());
    ExpressionPtr sums = parseChecked(QStringLiteral("Add(1, ").repeated(1000) + "1" + QStringLiteral(")").repeated(1000));
    ASSERT_TRUE(sums);
    EXPECT_EQ(sums->integerValueForDictionary(none), 1001);
}
