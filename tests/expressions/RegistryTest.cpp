/*
 * Checks three ways to reach an expression kind: by class name in the shared registry, by keyword
 * in a factory, and through the static kind objects, which answer questions without a node. Two
 * kinds are defined here for the tests; the registry knows one of them by name without a test
 * having registered it, while a factory learns of them only through addKeyword. Tests that add or
 * count keywords build a factory of their own, because a keyword added to the shared one would
 * stay for the tests that run later. The built-in list is held against a plist resource, which
 * fixes its members and their order.
 */
#include "ExpressionTestSupport.h"
#include "expressions/ClosePrice.h"
#include "expressions/ComparisonOperator.h"
#include "expressions/DataSetExpression.h"
#include "expressions/ExpressionFactory.h"
#include "expressions/ExpressionKindFor.h"
#include "expressions/ExpressionKindRegistry.h"
#include "expressions/FloatConstant.h"
#include "expressions/GreaterThanOperator.h"
#include "expressions/LessThanOperator.h"
#include "expressions/PriceExpression.h"
#include "expressions/Volume.h"
#include "foundation/Exception.h"
#include "foundation/PlistXml.h"
#include "tests/common/TestSupport.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

using namespace qv;
using namespace qv::expr;
using namespace qv::test;

namespace qv::test {

// A kind as a plug-in would bring it: keywords that clash with built-in ones in all but case.
class PluginTestKind final : public BranchExpression {
    QV_EXPRESSION_KIND(PluginTestKind, BranchExpression)
    using BranchExpression::BranchExpression;

    static DescriptionRecord userDescriptionDictionary()
    {
        DescriptionRecord r;
        r.name = QStringLiteral("Plug-in Test");
        // Compared in lower case, CLOSE is the close that ClosePrice already holds, while
        // plugintwice is free.
        r.keywords = {QStringLiteral("PluginTwice"), QStringLiteral("CLOSE")};
        return r;
    }
    static const ParameterDescriptions& parameterDescriptions()
    {
        // Static, because the caller gets a reference that must outlive the call. The one slot
        // takes a float, has no interval to keep to and need not be constant, so Close(0) fits it.
        static const ParameterDescriptions slots{ParameterDescription(FloatType, nullptr, false, "x", "")};
        return slots;
    }
    // True whatever the argument is; that the argument itself has a float value is left to the
    // type pass and the slot's FloatType.
    bool hasFloatValue() const override { return true; }
    float floatValueForDictionary(EvaluationDictionary& d) override
    {
        // The factor of two makes the result differ from the argument's own value, so a test can
        // tell that this kind was evaluated and not just the expression inside it.
        return 2.0f * subExpression(0)->floatValueForDictionary(d);
    }
};
QV_DEFINE_EXPRESSION_KIND(PluginTestKind);

// A registered kind that is neither a literal nor a branch kind.
class LeafTestKind final : public Expression {
    QV_EXPRESSION_KIND(LeafTestKind, Expression)
    bool isConstant() const override { return true; }
    // A constant needs no day of data, so both ends answer TIME_INDEPENDENT instead of an offset
    // in days.
    int32_t firstDayOfRequiredDataForDictionary(EvaluationDictionary&) override { return TIME_INDEPENDENT; }
    int32_t lastDayOfRequiredDataForDictionary(EvaluationDictionary&) override { return TIME_INDEPENDENT; }
    // Returns true and adds no row, which keeps the rule that the result is true exactly when the
    // failure table gains nothing.
    bool validateExpressionTreeTypesWithFailureTable(Table&) const override { return true; }
};
QV_DEFINE_EXPRESSION_KIND(LeafTestKind);

}  // namespace qv::test

namespace {

// Gives the names in the order of the plist array, which the caller compares position by position.
// A missing array gives an empty list, and the caller's first assertion then stops the test.
QStringList resourceClassNames()
{
    QFile file(fixturePath(QStringLiteral("../../resources/ExpressionClasses.plist")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    // The tree has to stay alive through the loop: the array is a node inside it, not a copy.
    const PlistTree tree = parsePlistXml(file.readAll());
    plist_t array = plist_dict_get_item(tree.get(), "ExpressionClassNames");
    QStringList names;
    // libplist returns null for a key that is not there, so the array is tested before its size is
    // asked for.
    for (uint32_t i = 0; array && i < plist_array_get_size(array); ++i) {
        char* text = nullptr;
        // libplist hands out a heap copy that the caller must free, and QString has made its own
        // copy by then. For an item that is not a string, text stays null, which gives a null
        // QString and a harmless free.
        plist_get_string_val(plist_array_get_item(array, i), &text);
        names.append(QString::fromUtf8(text));
        std::free(text);
    }
    return names;
}

}  // namespace

// Goes through the resource and the factory's list in step. The lookup by name must give the very
// same object as the list, not just an equal one.
TEST(Registry, EveryNameInTheResourceIsAConcreteKind)
{
    const QStringList names = resourceClassNames();
    ASSERT_FALSE(names.isEmpty());
    const QList<const ExpressionKind*>& builtins = ExpressionFactory::builtinExpressionClasses();
    // Fatal, because the loop uses positions in names to index builtins and would read past the
    // end of a shorter list.
    ASSERT_EQ(builtins.size(), names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        const ExpressionKind* kind = ExpressionKindRegistry::shared().kindNamed(names[i]);
        ASSERT_TRUE(kind) << names[i].toStdString();
        EXPECT_EQ(builtins[i], kind);
        EXPECT_EQ(kind->className(), names[i]);
        EXPECT_TRUE(kind->isConcrete()) << names[i].toStdString();
        // Parsing a kind that is neither raises InvalidType, so a built-in of a third sort could
        // be listed but not used in a text.
        EXPECT_TRUE(kind->isBranchKind() || kind->isLiteralKind()) << names[i].toStdString();
        EXPECT_FALSE(kind->userDescriptionDictionary().keywords.isEmpty()) << names[i].toStdString();
        // Only branch kinds are asked for a count, as slots are theirs alone: FloatConstant raises
        // when asked for its parameter descriptions.
        if (kind->isBranchKind()) { EXPECT_GE(kind->numberOfParameters(), 1u) << names[i].toStdString(); }
    }
    // An unknown name gives null and no exception, so callers must test the result.
    EXPECT_EQ(ExpressionKindRegistry::shared().kindNamed("NoSuchExpression"), nullptr);
}

// The set swallows duplicates while count does not, so the two agree only if no keyword equals
// another in lower case. Two kinds with Close and CLOSE would leave the set one short.
TEST(Registry, BuiltInKeywordsAreDistinctIgnoringCase)
{
    QSet<QString> lowered;
    int count = 0;
    for (const ExpressionKind* kind : ExpressionFactory::builtinExpressionClasses()) {
        for (const QString& keyword : kind->userDescriptionDictionary().keywords) {
            ++count;
            lowered.insert(keyword.toLower());
        }
    }
    EXPECT_EQ(lowered.size(), count);
    ExpressionFactory fresh;
    // An equal size shows that no built-in keyword was lost when the new factory filled its
    // dictionary.
    EXPECT_EQ(fresh._classForKeywordDictionary().size(), count);
    EXPECT_EQ(fresh.availableExpressionClasses().size(), ExpressionFactory::builtinExpressionClasses().size());
    // Keys are held in lower case, so a direct lookup in this dictionary must lower its text
    // first.
    for (auto it = fresh._classForKeywordDictionary().begin(); it != fresh._classForKeywordDictionary().end(); ++it)
        EXPECT_EQ(it.key(), it.key().toLower());
}

// Checks both directions: the listed kinds have no keywords beyond these, and each listed keyword
// leads to its kind. A new keyword for one of these kinds therefore needs a new entry here.
TEST(Registry, KeywordsNameTheirKinds)
{
    // The entries are lowered before use, so btoN stands for the key bton.
    const std::map<QString, QString> expected = {
        {"float", "FloatConstant"}, {"f", "FloatConstant"}, {"integer", "IntegerConstant"},
        {"i", "IntegerConstant"}, {"bool", "BooleanConstant"}, {"b", "BooleanConstant"},
        {"close", "ClosePrice"}, {"c", "ClosePrice"}, {"open", "OpenPrice"}, {"o", "OpenPrice"},
        {"high", "HighPrice"}, {"h", "HighPrice"}, {"low", "LowPrice"}, {"l", "LowPrice"},
        {"volume", "Volume"}, {"v", "Volume"}, {"add", "AdditionOperator"},
        {"subtract", "SubtractOperator"}, {"sub", "SubtractOperator"},
        {"multiply", "MultiplyOperator"}, {"mult", "MultiplyOperator"},
        {"divide", "DivideOperator"}, {"div", "DivideOperator"}, {"max", "MaxOperator"},
        {"min", "MinOperator"}, {"greaterthan", "GreaterThanOperator"}, {"gt", "GreaterThanOperator"},
        {"greaterorequal", "GreaterOrEqualOperator"}, {"ge", "GreaterOrEqualOperator"},
        {"lessorequal", "LessOrEqualOperator"}, {"le", "LessOrEqualOperator"},
        {"lessthan", "LessThanOperator"}, {"lt", "LessThanOperator"}, {"equals", "EqualsOperator"},
        {"eq", "EqualsOperator"}, {"and", "AndOperator"}, {"or", "OrOperator"}, {"not", "NotOperator"},
        {"round", "RoundFunction"}, {"booleantonumber", "BooleanToNumberFunction"},
        {"btoN", "BooleanToNumberFunction"}, {"choose", "ChooseFunction"}, {"if", "ChooseFunction"},
    };
    ExpressionFactory fresh;
    const auto& registry = fresh._classForKeywordDictionary();
    // No other keyword names one of these kinds; later kinds bring keywords of their own.
    QSet<QString> kinds, keywords;
    for (const auto& [keyword, className] : expected) {
        kinds.insert(className);
        keywords.insert(keyword.toLower());
    }
    for (auto it = registry.begin(); it != registry.end(); ++it) {
        if (kinds.contains(it.value()->className())) { EXPECT_TRUE(keywords.contains(it.key())) << it.key().toStdString(); }
    }
    for (const auto& [keyword, className] : expected) {
        // The null default turns a missing keyword into a failed assertion that names it.
        const ExpressionKind* kind = registry.value(keyword.toLower(), nullptr);
        ASSERT_TRUE(kind) << keyword.toStdString();
        EXPECT_EQ(kind->className(), className) << keyword.toStdString();
    }
}

TEST(Registry, PluginKeywordsThatClashInCaseAreRefused)
{
    ExpressionFactory factory;
    const ExpressionKind& plugin = PluginTestKind::staticKind();
    EXPECT_EQ(ExpressionKindRegistry::shared().kindNamed("PluginTestKind"), &plugin);
    // close and gt belong to built-in kinds. A refused call returns false and leaves the first
    // holder in place, as the lookup of close shows afterwards.
    EXPECT_FALSE(factory.addKeyword("CLOSE", plugin));
    EXPECT_FALSE(factory.addKeyword("Gt", plugin));
    EXPECT_EQ(factory._classForKeywordDictionary().value("close"), &ClosePrice::staticKind());
    EXPECT_TRUE(factory.addKeyword("PluginTwice", plugin));
    // Refused even though the same kind already holds the keyword: a second registration is not
    // treated as a harmless repeat.
    EXPECT_FALSE(factory.addKeyword("plugintwice", plugin));

    const marketdata::PriceDataSet set = makePriceDataSet(3);
    EvaluationDictionary d(&set, 1);
    Table failures = Table::failureTable();
    // The keyword was added as PluginTwice and is found from capitals, so the parser ignores case
    // for added keywords too.
    ExpressionPtr e = factory.createExpressionFromString("PLUGINTWICE(Close(0))", failures);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->className(), QStringLiteral("PluginTestKind"));
    EXPECT_TRUE(e->validateExpressionTreeTypesWithFailureTable(failures));
    // Twice the close of day 1, which is 12 in this series.
    EXPECT_EQ(e->floatValueForDictionary(d), 24.0f);
    // One more than the built-ins: the kind counts from its one accepted keyword, and the refused
    // ones add nothing.
    EXPECT_EQ(factory.availableExpressionClasses().size(), ExpressionFactory::builtinExpressionClasses().size() + 1);

    // The shared factory is not touched by another factory's registrations.
    EXPECT_FALSE(ExpressionFactory::sharedExpressionFactory()._classForKeywordDictionary().contains("plugintwice"));
}

// addKeyword accepts such a kind without complaint. The trouble shows only when a text uses it,
// and then as an exception, not as a row in the failure table.
TEST(Registry, AKindThatIsNeitherLiteralNorBranchRaisesWhenParsed)
{
    ExpressionFactory factory;
    ASSERT_TRUE(factory.addKeyword("Leaf", LeafTestKind::staticKind()));
    Table failures = Table::failureTable();
    expectRaises([&] { factory.createExpressionFromString("leaf(1)", failures); }, "InvalidType",
                 "In ExpressionFactory, an expression was neither a Literal nor a BranchExpression");
}

TEST(Registry, ClassLevelInformationNeedsNoNode)
{
    const ExpressionKind& close = ClosePrice::staticKind();
    EXPECT_EQ(close.superKind(), &PriceExpression::staticKind());
    // The question is answered along the chain of super kinds, which for ClosePrice includes
    // PriceExpression and DataSetExpression and ends at Expression, whose own super kind is null.
    EXPECT_TRUE(close.isKindOfKind(DataSetExpression::staticKind()));
    EXPECT_TRUE(close.isKindOfKind(Expression::staticKind()));
    EXPECT_FALSE(close.isKindOfKind(ComparisonOperator::staticKind()));
    EXPECT_EQ(Expression::staticKind().superKind(), nullptr);
    // Fatal, since the first description is read right after it.
    ASSERT_EQ(close.numberOfParameters(), 1u);
    const ParameterDescription& day = close.parameterDescriptions()[0];
    EXPECT_EQ(day.name(), QStringLiteral("Day index"));
    EXPECT_EQ(day.numericType(), IntegerType);
    EXPECT_TRUE(day.isConstant());
    EXPECT_TRUE(close.parameterRelationships().empty());
    // The data accessors share one slot array, the comparisons another.
    EXPECT_EQ(&close.parameterDescriptions(), &Volume::staticKind().parameterDescriptions());
    // Addresses are compared here, not contents: two arrays with equal slots would not pass.
    EXPECT_EQ(&GreaterThanOperator::staticKind().parameterDescriptions(),
              &LessThanOperator::staticKind().parameterDescriptions());
    EXPECT_EQ(GreaterThanOperator::staticKind().userDescriptionDictionary().categories,
              (QStringList{"Arithmetic", "Comparative Operator"}));
    EXPECT_EQ(FloatConstant::staticKind().numericType(), FloatType);
    // The kind decides the type of the literal, not the number given to it: the integer 3 comes
    // out as F:3, not as I:3.
    EXPECT_EQ(treeText(*FloatConstant::staticKind().literalWithObject(Number::numberWithInt(3))), QStringLiteral("F:3"));
    EXPECT_EQ(treeText(*close.branchExpressionWithSubExpressions({Literal::literalWithInt(-2)})),
              QStringLiteral("ClosePrice(I:-2)"));

    // Questions a kind cannot answer are internal errors.
    expectRaises([] { FloatConstant::staticKind().parameterDescriptions(); }, InternalInconsistency::Name);
    expectRaises([] { ClosePrice::staticKind().numericType(); }, InternalInconsistency::Name);
    // ComparisonOperator is abstract, so asking it for a node is an error whatever arguments are
    // passed.
    expectRaises([] { ComparisonOperator::staticKind().branchExpressionWithSubExpressions({}); },
                 InternalInconsistency::Name);
    expectRaises([] { BranchExpression::staticKind().parameterDescriptions(); }, InternalInconsistency::Name);
    EXPECT_FALSE(ComparisonOperator::staticKind().isConcrete());
    EXPECT_FALSE(Literal::staticKind().isConcrete());
}
