/*
 * Checks the editable form of a strategy: compiling it into a runnable one, undoing edits,
 * reporting changes of its rule list, deep copying and archiving. Small helpers build descriptors
 * from texts, flatten a failure table into comparable lines and take an object to archive bytes
 * and back. In the undo tests an UndoManager is attached to the descriptor, and a rule's edits are
 * recorded only while the descriptor holds that rule. The archive tests give one reader a current
 * archive, a hand-made version 1 archive and one that lacks a version.
 */
#include "expressions/Table.h"
#include "foundation/Exception.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "foundation/UndoManager.h"
#include "simulation/ArchiveClasses.h"
#include "simulation/TradeStrategyDescriptor.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::sim;
using expr::Table;

namespace {
SignalRuleDescriptorPtr ruleDescriptor(const char* type, const char* order, const char* expression,
                                       const char* priceType = "Previous close price", const char* price = nullptr)
{
    auto r = std::make_shared<SignalRuleDescriptor>();
    r->setSignalType(type);
    r->setOrderType(order);
    r->setExpressionString(expression);
    r->setPriceType(priceType);
    // Has to follow setPriceType, because choosing a price type can rewrite the expression:
    // "Previous low price" turns it into low(-1). A null price keeps what the type left, while an
    // empty string is set as given.
    if (price) r->setPriceExpressionString(price);
    return r;
}

// No undo manager is attached yet, so a test that attaches one afterwards starts without the
// set-up steps on its undo stack.
TradeStrategyDescriptorPtr strategy(std::initializer_list<SignalRuleDescriptorPtr> rules)
{
    auto d = TradeStrategyDescriptor::create();
    d->setName("S");
    d->setSignalRuleDescriptors(rules);
    return d;
}

// Turns each row into class|action|reason with empty text for a cell that has no value. A progress
// row thus reads |text| and a row with only a reason reads ||text.
QStringList rows(const Table& t)
{
    QStringList out;
    for (qsizetype i = 0; i < t.numberOfRows(); ++i) {
        QStringList fields;
        for (const QString& c : {expr::FailureClassString, expr::FailureActionReportString, expr::FailureReasonString}) {
            const QVariant v = t.valueForColumnIdentifier(c, i);
            fields << (v.isValid() ? v.toString() : QString());
        }
        out << fields.join(u'|');
    }
    return out;
}

QByteArray archive(const Archivable& object)
{
    KeyedArchiver a;
    a.topLevel().encodeObject(QStringLiteral("root"), object);
    return a.finishEncoding();
}

// The classes must be registered before decoding, since the unarchiver has to map the class names
// in the data to types. A root object of another type would come back as a null pointer.
TradeStrategyDescriptorPtr read(const QByteArray& xml)
{
    KeyedUnarchiver u(xml);
    registerArchiveClasses(u);
    return u.decodeRootObject().value<TradeStrategyDescriptorPtr>();
}
}  // namespace

TEST(StrategyCompilation, ReportsEveryFailingRule)
{
    struct Case {
        const char* what;
        TradeStrategyDescriptorPtr descriptor;
        bool compiles;
        QStringList rows;
    };
    // Each rule adds a heading row and a row for its signal expression, and buy and sell rules
    // whose signal expression passes add one for the price expression. A failed signal expression
    // skips the price step, but the next rule is still processed, so one run reports the faults of
    // several rules. Hold rules do not process their price, which is why an empty custom price
    // does no harm there.
    const Case cases[] = {
        {"no rules", strategy({}), true, {}},
        {"second price expression boolean",
         strategy({ruleDescriptor("Buy", "Market Open", "GT(Close(0), Open(0))"),
                   ruleDescriptor("Buy", "Limit Order", "true", "Custom...", "GT(1, 2)")}),
         false,
         {"|Processing rule 1 ...|", "|Processing signal expression ...|", "|Processing order price expression ...|",
          "|Processing rule 2 ...|", "|Processing signal expression ...|", "|Processing order price expression ...|",
          "||Price expression has no floating point value"}},
        {"two bad rules",
         strategy({ruleDescriptor("Buy", "Market Open", "Close(0)"), ruleDescriptor("Sell", "Market Open", "Nope(1)")}),
         false,
         {"|Processing rule 1 ...|", "|Processing signal expression ...|", "||Signal rule was not boolean",
          "|Processing rule 2 ...|", "|Processing signal expression ...|", "||An invalid expression keyword was found."}},
        {"custom market price that does not parse",
         strategy({ruleDescriptor("Buy", "Market Open", "true", "Custom...", "")}), false,
         {"|Processing rule 1 ...|", "|Processing signal expression ...|", "|Processing order price expression ...|",
          "||An expression keyword was expected, but not found."}},
        {"hold rule ignores its price", strategy({ruleDescriptor("Hold", "Market Open", "true", "Custom...", "")}), true,
         {"|Processing rule 1 ...|", "|Processing signal expression ...|"}},
        {"type pass row names the kind", strategy({ruleDescriptor("Sell", "Stop Order", "GT(true, 1)")}), false,
         {"|Processing rule 1 ...|", "|Processing signal expression ...|", "GreaterThanOperator||"}},
    };
    for (const Case& c : cases) {
        // A fresh table for each case, because compilation adds rows to the one it is given.
        Table t = Table::failureTable();
        const auto compiled = c.descriptor->createTradeStrategyWithFailureTable(t);
        // Success is told by the returned pointer and not by an empty table, as a strategy that
        // compiles leaves its progress rows behind. One failing rule is enough for a null result.
        EXPECT_EQ(compiled != nullptr, c.compiles) << c.what;
        QStringList got = rows(t);
        // Type-pass reasons depend on the kind; compare their class column only.
        for (QString& line : got)
            if (line.startsWith(u"GreaterThanOperator")) line = QStringLiteral("GreaterThanOperator||");
        EXPECT_EQ(got.join(u'\n').toStdString(), c.rows.join(u'\n').toStdString()) << c.what;
        // A null result has no rules to count. On success there is one compiled rule for each
        // descriptor.
        if (compiled) { EXPECT_EQ(compiled->signalRules().size(), c.descriptor->numberOfSignalRules()) << c.what; }
    }
}

TEST(StrategyCompilation, TextsOutsideTheListsRaise)
{
    Table t = Table::failureTable();
    // The setter takes the unknown text without complaint. It is the compilation that raises,
    // instead of adding a failure row as it does for a faulty expression.
    const auto d = strategy({ruleDescriptor("Purchase", "Market Open", "true")});
    EXPECT_THROW(d->createTradeStrategyWithFailureTable(t), Exception);
}

TEST(StrategyDescriptor, UndoAndRedoOfRuleEdits)
{
    UndoManager undo;
    auto d = strategy({});
    // Attached only after the empty rule list was set, so the insertion below is the first
    // recorded step.
    d->setUndoManager(&undo);
    auto r = std::make_shared<SignalRuleDescriptor>();
    // Each edit gets its own group, so that one undo call reverts exactly one named edit.
    undo.beginUndoGrouping();
    d->insertObjectInSignalRuleDescriptorsAtIndex(r, 0);
    undo.endUndoGrouping();
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Insert Signal Rule"));

    undo.beginUndoGrouping();
    r->setPriceType("Previous low price");  // also changes the price expression: two inverse steps
    undo.endUndoGrouping();
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Signal Rule Edit"));
    // One call must revert both inverse steps of the group. The price type goes back to its
    // earlier text and the expression from low(-1) to close(-1).
    undo.undo();
    EXPECT_EQ(r->priceType(), QStringLiteral("Previous close price"));
    EXPECT_EQ(r->priceExpressionString(), QStringLiteral("close(-1)"));
    EXPECT_EQ(undo.redoActionName(), QStringLiteral("Signal Rule Edit"));
    undo.redo();
    EXPECT_EQ(r->priceExpressionString(), QStringLiteral("low(-1)"));

    undo.beginUndoGrouping();
    // The undo stack now holds the insertion, the redone price edit and this deletion, in that
    // order.
    d->removeObjectFromSignalRuleDescriptorsAtIndex(0);
    undo.endUndoGrouping();
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Delete Signal Rule"));
    undo.undo();
    ASSERT_EQ(d->numberOfSignalRules(), 1u);
    // Compares pointers: undoing the deletion must bring back the same rule object and not an
    // equal copy, as the older steps on the stack still refer to it.
    EXPECT_EQ(d->objectInSignalRuleDescriptorsAtIndex(0), r);
    undo.undo();  // low(-1) back to close(-1)
    undo.undo();  // the insertion
    EXPECT_EQ(d->numberOfSignalRules(), 0u);
    // Three undo calls have emptied the stack, so the first redo is the insertion, again with the
    // same object.
    undo.redo();
    EXPECT_EQ(d->numberOfSignalRules(), 1u);
    EXPECT_EQ(d->objectInSignalRuleDescriptorsAtIndex(0), r);

    // A rule taken out of the strategy no longer records its edits.
    undo.removeAllActions();
    d->removeObjectFromSignalRuleDescriptorsAtIndex(0);
    // The removal is itself an undoable step. Clearing it here makes the check below speak of the
    // comment edit alone.
    undo.removeAllActions();
    r->setCommentString("x");
    EXPECT_FALSE(undo.canUndo());
}

TEST(StrategyDescriptor, TheRuleListIsObservable)
{
    UndoManager undo;
    auto d = strategy({});
    d->setUndoManager(&undo);
    const auto a = ruleDescriptor("Buy", "Market Open", "true");
    const auto b = ruleDescriptor("Sell", "Market Close", "false");

    // Each report as kind, places, count before and count after.
    QStringList reports;
    // Turns the kind of change into the short word used in the reports.
    const auto kind = [](TradeStrategyDescriptor::RuleListChange::Kind k) {
        using K = TradeStrategyDescriptor::RuleListChange::Kind;
        return k == K::Setting ? "set" : k == K::Insertion ? "insert" : "remove";
    };
    d->addObserver(TradeStrategyDescriptor::SignalRuleDescriptorsKeyPath,
                   [&](KeyValueObservable&, const KeyValueObservable::Change& c) {
                       // The details of a change are available from the descriptor only while its
                       // observers are being told. The change object itself carries the complete
                       // lists before and after.
                       const auto* change = d->ruleListChange();
                       ASSERT_NE(change, nullptr);
                       QStringList places;
                       for (size_t i : change->indexes) places << QString::number(i);
                       reports << QStringLiteral("%1 [%2] %3->%4")
                                      .arg(QString::fromLatin1(kind(change->kind)), places.join(u','))
                                      .arg(c.oldValue.value<TradeStrategyDescriptor::RuleList>().size())
                                      .arg(c.newValue.value<TradeStrategyDescriptor::RuleList>().size());
                   });
    // Closes an undo group around each edit, so the undo and redo below act on the last removal
    // alone.
    auto step = [&](auto&& f) {
        undo.beginUndoGrouping();
        f();
        undo.endUndoGrouping();
    };
    // The second insertion at place 0 pushes a to place 1, so the list is b, a and the removal at
    // 1 takes a out. Undo and redo then have to report an insertion and a removal at that same
    // place.
    step([&] { d->insertObjectInSignalRuleDescriptorsAtIndex(a, 0); });
    step([&] { d->insertObjectInSignalRuleDescriptorsAtIndex(b, 0); });
    step([&] { d->removeObjectFromSignalRuleDescriptorsAtIndex(1); });
    undo.undo();
    undo.redo();
    // Replacing the list is reported as one setting without places, however many rules differ. The
    // setter and setValueForKey must give the same kind of report.
    d->setSignalRuleDescriptors({a, b, a});
    d->setValueForKey(TradeStrategyDescriptor::SignalRuleDescriptorsKeyPath,
                      QVariant::fromValue(TradeStrategyDescriptor::RuleList{b}));
    EXPECT_EQ(reports, QStringList({"insert [0] 0->1", "insert [0] 1->2", "remove [1] 2->1", "insert [1] 1->2",
                                    "remove [1] 2->1", "set [] 1->3", "set [] 3->1"}));
    // Outside a notification there is no current change, so code that needs the details has to
    // read them inside its observer.
    EXPECT_EQ(d->ruleListChange(), nullptr);
    EXPECT_EQ(d->valueForKey(TradeStrategyDescriptor::SignalRuleDescriptorsKeyPath).value<TradeStrategyDescriptor::RuleList>(),
              TradeStrategyDescriptor::RuleList{b});
}

TEST(StrategyDescriptor, ARuleInTwoPlacesIsObservedWhileOneRemains)
{
    UndoManager undo;
    auto d = strategy({});
    d->setUndoManager(&undo);
    const auto r = ruleDescriptor("Buy", "Market Open", "true");
    d->insertObjectInSignalRuleDescriptorsAtIndex(r, 0);
    d->insertObjectInSignalRuleDescriptorsAtIndex(r, 1);
    // Tells whether an edit of the rule is recorded. The stack is cleared first, so insertions and
    // removals made before the call cannot pass for the edit, and the text grows each time so that
    // it really changes.
    const auto editRecordsUndo = [&] {
        undo.removeAllActions();
        r->setCommentString(r->commentString() + u'x');
        return undo.canUndo();
    };
    EXPECT_TRUE(editRecordsUndo());
    // One observation for both places: one edit is one undo step.
    undo.undo();
    EXPECT_FALSE(undo.canUndo());

    d->removeObjectFromSignalRuleDescriptorsAtIndex(0);
    // One place still holds the rule, so its edits must go on being recorded. Ending the
    // observation at the first removal would lose them; it may end only when the last place goes.
    EXPECT_TRUE(editRecordsUndo());
    d->removeObjectFromSignalRuleDescriptorsAtIndex(0);
    EXPECT_FALSE(editRecordsUndo());

    // The same through setting the list.
    d->setSignalRuleDescriptors({r, r});
    // The rule is in both the old and the new list. Dropping the old entries must not leave the
    // remaining one unobserved.
    d->setSignalRuleDescriptors({r});
    EXPECT_TRUE(editRecordsUndo());
    d->setSignalRuleDescriptors({});
    EXPECT_FALSE(editRecordsUndo());
}

TEST(StrategyDescriptor, CopiesAreDeep)
{
    auto d = strategy({ruleDescriptor("Sell", "Stop Order", "true", "Custom...", "Low(-2)")});
    d->setNotes("n");
    const auto c = d->copy();
    EXPECT_EQ(c->name(), QStringLiteral("S"));
    EXPECT_EQ(c->notes(), QStringLiteral("n"));
    ASSERT_EQ(c->numberOfSignalRules(), 1u);
    // The copy has to hold rule objects of its own with equal content. Copying just the pointers
    // would let the edit below reach the source descriptor too.
    EXPECT_NE(c->objectInSignalRuleDescriptorsAtIndex(0), d->objectInSignalRuleDescriptorsAtIndex(0));
    EXPECT_TRUE(c->objectInSignalRuleDescriptorsAtIndex(0)->sameContent(*d->objectInSignalRuleDescriptorsAtIndex(0)));
    c->objectInSignalRuleDescriptorsAtIndex(0)->setExpressionString("false");
    EXPECT_EQ(d->objectInSignalRuleDescriptorsAtIndex(0)->expressionString(), QStringLiteral("true"));
}

TEST(StrategyDescriptor, ArchiveRoundTrip)
{
    auto d = strategy({ruleDescriptor("Buy", "Limit Order", "LT(Close(0), Open(0))"),
                       ruleDescriptor("Sell", "Market Close", "true", "Custom...", "Close(-3)")});
    d->setDescriptionForUser("desc");
    const QByteArray xml = archive(*d);
    EXPECT_TRUE(xml.contains("<key>SignalRuleDescriptorsKey</key>"));
    const auto back = read(xml);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name(), QStringLiteral("S"));
    EXPECT_EQ(back->descriptionForUser(), QStringLiteral("desc"));
    ASSERT_EQ(back->numberOfSignalRules(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_TRUE(back->objectInSignalRuleDescriptorsAtIndex(i)->sameContent(*d->objectInSignalRuleDescriptorsAtIndex(i)));
    // Archiving the decoded strategy must give the same bytes, which also covers values that are
    // not compared one by one above.
    EXPECT_EQ(archive(*back), xml);
}

TEST(StrategyDescriptor, ConvertsVersionOneRuleTables)
{
    // A version-1 strategy as older files hold it: its rules in a table, the second in the older
    // unkeyed table form too would be read the same way.
    struct VersionOne : Archivable {
        Table table{{"transaction type", "order type", "time of day", "signal expression", "relative price percentage", "comment"}};
        QString archiveClassName() const override { return TradeStrategyDescriptor::ClassName; }
        void encodeWithCoder(ArchiveEncoder& c) const override
        {
            // Marks the archive as version 1, whose rules lie in a table of numeric codes instead
            // of under SignalRuleDescriptorsKey.
            c.encodeInt("ClassVersionKey", 1);
            c.encodeObject("NameKey", QStringLiteral("Old"));
            c.encodeObject("DescriptionForUserKey", QStringLiteral(""));
            c.encodeObject("NotesKey", QStringLiteral(""));
            c.encodeObject("SignalRulesTableKey", table);
        }
    } old;
    old.table.addRowWithDictionary({{"transaction type", 0}, {"order type", 2}, {"time of day", 0},
                                    {"signal expression", "LT( close(0), open(0) )"}, {"relative price percentage", 2}, {"comment", "dip"}});
    // This row and the next leave out the comment, which must come back as empty text.
    old.table.addRowWithDictionary({{"transaction type", 2}, {"order type", 1}, {"time of day", 0},
                                    {"signal expression", "x"}, {"relative price percentage", 3}});
    old.table.addRowWithDictionary({{"transaction type", 0}, {"order type", 1}, {"time of day", 0},
                                    {"signal expression", "y"}, {"relative price percentage", 2}});
    old.table.addRowWithDictionary({{"transaction type", 1}, {"order type", 0}, {"time of day", 1},
                                    {"signal expression", "z"}, {"relative price percentage", 0}, {"comment", "h"}});

    // With a decimal comma the factor would read 0,980000, and the comma would split it into two
    // arguments of multiply.
    test::ScopedNumericLocale german("de_DE.UTF-8");  // the price texts must not depend on the locale
    const auto d = read(archive(old));
    ASSERT_TRUE(d);
    ASSERT_EQ(d->numberOfSignalRules(), 4u);
    struct Expected { const char* type; const char* order; const char* expression; const char* comment; const char* price; };
    // The percentage becomes a factor on the previous close, and its direction depends on side and
    // order type. The buy limit at 2 gives 1 - 0.02 = 0.98, the sell stop at 3 gives 0.97 and the
    // buy stop at 2 gives 1.02. In the hold row order type 0 with time of day 1 becomes Market
    // Close.
    const Expected expected[] = {
        {"Buy", "Limit Order", "LT( close(0), open(0) )", "dip", "multiply( close(-1), 0.980000 )"},
        {"Sell", "Stop Order", "x", "", "multiply( close(-1), 0.970000 )"},
        {"Buy", "Stop Order", "y", "", "multiply( close(-1), 1.020000 )"},
        {"Hold", "Market Close", "z", "h", "multiply( close(-1), 1.000000 )"},
    };
    for (size_t i = 0; i < 4; ++i) {
        const SignalRuleDescriptor& r = *d->objectInSignalRuleDescriptorsAtIndex(i);
        EXPECT_EQ(r.signalType(), QString::fromLatin1(expected[i].type));
        EXPECT_EQ(r.orderType(), QString::fromLatin1(expected[i].order));
        EXPECT_EQ(r.expressionString(), QString::fromLatin1(expected[i].expression));
        EXPECT_EQ(r.commentString(), QString::fromLatin1(expected[i].comment));
        // A computed price is not one of the preset choices, so each converted rule has to be
        // marked as custom for its expression to count.
        EXPECT_EQ(r.priceType(), QStringLiteral("Custom..."));
        EXPECT_EQ(r.priceExpressionString(), QString::fromLatin1(expected[i].price));
    }
    // Saving a converted strategy writes the current form only, so the old table does not survive
    // a round trip.
    const QByteArray again = archive(*d);
    EXPECT_TRUE(again.contains("<key>SignalRuleDescriptorsKey</key>"));
    EXPECT_FALSE(again.contains("SignalRulesTableKey"));
}

TEST(StrategyDescriptor, AnArchiveWithoutVersionGivesNothing)
{
    struct NoVersion : Archivable {
        QString archiveClassName() const override { return TradeStrategyDescriptor::ClassName; }
        void encodeWithCoder(ArchiveEncoder& c) const override { c.encodeObject("NameKey", QStringLiteral("X")); }
    };
    // Without a version the reader still returns an object, but it ignores even the name that is
    // present and leaves the rule list empty.
    const auto d = read(archive(NoVersion()));
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->name().isNull());
    EXPECT_EQ(d->numberOfSignalRules(), 0u);
}
