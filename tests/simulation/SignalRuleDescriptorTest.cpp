/*
 * Tests the editable trading rule and the trading limits. The rule tests check that choosing a
 * price type rewrites the expression, that observers of derived properties are told, and that
 * texts and numeric codes convert both ways or throw. Both types are also written to an archive by
 * one helper and read back through a factory registered under the class name, with the limits read
 * from an unkeyed layout as well.
 */
#include "foundation/Exception.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "simulation/SignalRuleDescriptor.h"
#include "simulation/TradingSpecs.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::sim;

namespace {
template <class T> QByteArray archive(const T& object)
{
    KeyedArchiver a;
    a.topLevel().encodeObject(QStringLiteral("root"), object);
    return a.finishEncoding();
}

SignalRuleDescriptorPtr readRule(const QByteArray& xml)
{
    KeyedUnarchiver u(xml);
    // The factory must be registered before decoding, because the unarchiver needs it to build an
    // object of this class name. If the root held another type, value() would give a null pointer,
    // which the caller asserts against.
    u.registerClass(SignalRuleDescriptor::ClassName, [](ArchiveDecoder& c) {
        return QVariant::fromValue(SignalRuleDescriptor::initWithCoder(c));
    });
    return u.decodeRootObject().value<SignalRuleDescriptorPtr>();
}
}  // namespace

TEST(SignalRuleDescriptor, PriceTypesSetTheirExpressionText)
{
    SignalRuleDescriptor d;
    EXPECT_EQ(d.signalType(), QStringLiteral("Buy"));
    EXPECT_EQ(d.orderType(), QStringLiteral("Market Open"));
    EXPECT_EQ(d.priceExpressionString(), QStringLiteral("close(-1)"));
    d.setPriceType("1% less than previous close");
    EXPECT_EQ(d.priceExpressionString(), QStringLiteral("multiply( close(-1), 0.99 )"));
    // Custom brings no expression of its own, so choosing it keeps the text of the previous
    // choice.
    d.setPriceType("Custom...");
    EXPECT_TRUE(d.priceTypeIsCustom());
    EXPECT_EQ(d.priceExpressionString(), QStringLiteral("multiply( close(-1), 0.99 )"));
    d.setPriceExpressionString("close(-3)");
    EXPECT_EQ(d.priceType(), QStringLiteral("Custom..."));
    EXPECT_FALSE(d.orderTypeHasPrice());
    d.setOrderType("Stop Order");
    EXPECT_TRUE(d.orderTypeHasPrice());
}

TEST(SignalRuleDescriptor, DerivedPropertiesNotifyTheirObservers)
{
    SignalRuleDescriptor d;
    QStringList seen;
    // Nothing sets orderTypeHasPrice directly; it follows the order type, so setOrderType must
    // notify for it too. This observer records the new value and the next one the old value, which
    // checks both sides of a change.
    d.addObserver("orderTypeHasPrice", [&](KeyValueObservable&, const auto& c) {
        seen << c.key + QStringLiteral(":") + c.newValue.toString();
    });
    d.addObserver("priceExpressionString", [&](KeyValueObservable&, const auto& c) {
        seen << c.key + QStringLiteral(":") + c.oldValue.toString();
    });
    d.setOrderType("Limit Order");
    d.setPriceType("Previous high price");
    // Comparing the whole list also shows that each observer ran exactly once, in the order of the
    // setter calls.
    EXPECT_EQ(seen, QStringList({"orderTypeHasPrice:true", "priceExpressionString:close(-1)"}));
}

TEST(SignalRuleDescriptor, Conversions)
{
    EXPECT_EQ(SignalRuleDescriptor::signalRuleSignalTypeForSignalType(2), QStringLiteral("Sell"));
    EXPECT_EQ(SignalRuleDescriptor::signalTypeForSignalRuleSignalType("Hold"), 1);
    // A limit order ignores the time, so 7 is accepted here, while a market order with time 3 is
    // rejected below. In the other direction a limit order gets time 3.
    EXPECT_EQ(SignalRuleDescriptor::signalRuleOrderTypeForOrder(2, 7), QStringLiteral("Limit Order"));
    EXPECT_EQ(SignalRuleDescriptor::signalRuleOrderTypeForOrder(1, 0), QStringLiteral("Stop Order"));
    EXPECT_EQ(SignalRuleDescriptor::signalRuleOrderTypeForOrder(0, 1), QStringLiteral("Market Close"));
    EXPECT_EQ(SignalRuleDescriptor::orderForSignalRuleOrderType("Stop Order"), 1);
    EXPECT_EQ(SignalRuleDescriptor::timeOfTradeForSignalRuleOrderType("Limit Order"), 3);
    // Wrapping each call delays it until the loop's try block, instead of throwing while the table
    // is built.
    struct Bad { std::function<void()> f; const char* reason; };
    const Bad bad[] = {
        {[] { SignalRuleDescriptor::signalRuleSignalTypeForSignalType(3); }, "Invalid case in signalRuleSignalTypeForSignalType"},
        {[] { SignalRuleDescriptor::signalTypeForSignalRuleSignalType("buy"); }, "Invalid case in signalTypeForSignalRuleSignalType"},
        {[] { SignalRuleDescriptor::signalRuleOrderTypeForOrder(0, 3); }, "Invalid type in signalRuleOrderTypeForOrder..."},
        {[] { SignalRuleDescriptor::timeOfTradeForSignalRuleOrderType(""); }, "Invalid type in timeOfTradeForSignalRuleOrderType..."},
        {[] { SignalRuleDescriptor::orderForSignalRuleOrderType("Market"); }, "Invalid type in orderForSignalRuleOrderType..."},
    };
    for (const Bad& b : bad) {
        try {
            b.f();
            // ADD_FAILURE does not return from the test, so the remaining cases still run.
            ADD_FAILURE() << b.reason;
        } catch (const Exception& e) {
            EXPECT_EQ(e.name(), QStringLiteral("InvalidType"));
            EXPECT_EQ(e.reason(), QString::fromLatin1(b.reason));
        }
    }
}

TEST(SignalRuleDescriptor, ArchiveAndCopy)
{
    // An untouched rule writes its default texts out in full, along with a class version.
    const QByteArray fresh = archive(SignalRuleDescriptor());
    for (const char* text : {"<string>Buy</string>", "<string>Market Open</string>", "<string>close(-1)</string>",
                             "<string>Previous close price</string>", "<key>ClassVersionKey</key>"})
        EXPECT_TRUE(fresh.contains(text)) << text;

    SignalRuleDescriptor stored;
    stored.setPriceType("Previous high price");
    stored.setPriceExpressionString("close(-2)");  // a listed price type wins on reading
    stored.setCommentString("note");
    // The archive holds both "Previous high price" and close(-2). Reading applies the price type,
    // so high(-1) replaces the text, and copy() ends the same way. A copy can therefore differ
    // from its source when the two disagree.
    const SignalRuleDescriptorPtr back = readRule(archive(stored));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->priceExpressionString(), QStringLiteral("high(-1)"));
    EXPECT_EQ(back->commentString(), QStringLiteral("note"));
    EXPECT_EQ(stored.copy()->priceExpressionString(), QStringLiteral("high(-1)"));

    // With the custom type there is no listed text to win, so close(-2) survives both archive and
    // copy.
    SignalRuleDescriptor custom;
    custom.setPriceType("Custom...");
    custom.setPriceExpressionString("close(-2)");
    EXPECT_TRUE(readRule(archive(custom))->sameContent(custom));
    EXPECT_TRUE(custom.copy()->sameContent(custom));
}

TEST(TradingSpecs, ArchiveInBothForms)
{
    TradingSpecs specs;
    specs.setCommission(9.95f);
    specs.setMinimumSinglePurchase(100);
    specs.setMaximumSinglePurchase(5000);
    specs.setIsMinPurchaseLimit(false);
    // Returns the specs by value, so the result does not depend on the temporary shared pointer.
    auto read = [](const QByteArray& xml) {
        KeyedUnarchiver u(xml);
        u.registerClass(TradingSpecs::ClassName, [](ArchiveDecoder& c) { return QVariant::fromValue(
            std::make_shared<TradingSpecs>(TradingSpecs::initWithCoder(c))); });
        return *u.decodeRootObject().value<std::shared_ptr<TradingSpecs>>();
    };
    EXPECT_EQ(read(archive(specs)), specs);

    // The older form: five values without keys.
    struct OldSpecs : Archivable {
        // Using the real class name makes the reader pass this data to
        // TradingSpecs::initWithCoder.
        QString archiveClassName() const override { return TradingSpecs::ClassName; }
        void encodeWithCoder(ArchiveEncoder& c) const override
        {
            // Without keys only the order tells the values apart: commission, minimum, maximum,
            // then the maximum flag before the minimum flag. The flags are 1 and 0, so reading
            // them in the wrong order would show.
            c.encodeUnkeyedFloat(5.0f);
            c.encodeUnkeyedFloat(100.0f);
            c.encodeUnkeyedFloat(2000.0f);
            c.encodeUnkeyedInt(1);
            c.encodeUnkeyedInt(0);
        }
    };
    const TradingSpecs old = read(archive(OldSpecs()));
    EXPECT_EQ(old.commission(), 5.0f);
    EXPECT_EQ(old.minimumSinglePurchase(), 100.0f);
    EXPECT_EQ(old.maximumSinglePurchase(), 2000.0f);
    EXPECT_TRUE(old.isMaxPurchaseLimit());
    EXPECT_FALSE(old.isMinPurchaseLimit());
}
