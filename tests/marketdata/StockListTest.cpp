/*
 * Checks that a stock list splits its text into tickers, that stocks and labels keep the right
 * characters, and that a list comes back equal from an archive. The tests build a list from a name
 * and a text, then compare the stocks it gives. A small helper turns those stocks into plain
 * strings, so that order, case and duplicates all count in the comparison. The tests share no
 * state.
 */
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "marketdata/StockList.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::marketdata;

namespace {
QStringList tickers(const StockList& list)
{
    QStringList out;
    for (const Stock& s : list.stocks()) out << s.tickerString();
    return out;
}
}  // namespace

TEST(StockList, ParsesTickers)
{
    struct Case { QString text; QStringList expected; };
    // Commas, semicolons, colons, blanks, tabs and line ends all separate, and a run of them
    // counts once, so no empty ticker appears. Case and duplicates are kept, and "^", ".", "/" and
    // "-" belong to the ticker.
    const Case cases[] = {
        {QStringLiteral("AAA, BBB;CCC:DDD"), {"AAA", "BBB", "CCC", "DDD"}},
        {QStringLiteral("AAA,,BBB"), {"AAA", "BBB"}},
        {QStringLiteral(" ,;: \n\r\t,"), {}},
        {QStringLiteral(""), {}},
        {QString(), {}},
        {QStringLiteral("abc ABC abc"), {"abc", "ABC", "abc"}},
        {QStringLiteral("^XYZ ABC.B BRK/A X-Y"), {"^XYZ", "ABC.B", "BRK/A", "X-Y"}},
        {QStringLiteral("AAA\tBBB\nCCC\r\nDDD  "), {"AAA", "BBB", "CCC", "DDD"}},
        {QStringLiteral(";;AAA"), {"AAA"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tickers(StockList(QStringLiteral("L"), c.text)), c.expected) << c.text.toStdString();
}

TEST(StockList, StocksCompareCaseSensitivelyByTicker)
{
    const QList<Stock> s = StockList(QStringLiteral("L"), QStringLiteral("abc ABC abc")).stocks();
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0], s[2]);
    EXPECT_NE(s[0], s[1]);
    // Equal stocks must hash alike, or hashed containers would hold the same stock twice.
    EXPECT_EQ(qHash(s[0]), qHash(s[2]));
    EXPECT_LT(s[1], s[0]);  // "A" sorts before "a"
    EXPECT_EQ(Stock::stockWithTicker(QStringLiteral("IBM")).tickerString(), QStringLiteral("IBM"));
    // A text of separators only leaves the stock without a ticker, not with an empty one.
    EXPECT_FALSE(Stock::stockWithTicker(QStringLiteral(" , ")).ticker().has_value());
}

TEST(StockList, NewListAndLabelKinds)
{
    const StockList fresh;
    EXPECT_EQ(fresh.name(), QStringLiteral("Untitled Stock List"));
    EXPECT_TRUE(fresh.stocks().isEmpty());
    // Characters that don't fit are skipped at the start, and the first one after that ends the
    // label: "..ab1-c" gives "ab1", not "ab1c".
    EXPECT_EQ(Label::initWithString(QStringLiteral("..ab1-c"), Label::Kind::Alphanumeric)->labelAsString(),
              QStringLiteral("ab1"));
    EXPECT_EQ(Label::initWithString(QStringLiteral("12ab1"), Label::Kind::Letter)->labelAsString(),
              QStringLiteral("ab"));
    EXPECT_FALSE(Label::initWithString(QStringLiteral("  ;")).has_value());
}

TEST(StockList, ArchivesAsTwoUnkeyedValues)
{
    const StockList list(QStringLiteral("Tech"), QStringLiteral("AAPL, MSFT"));
    KeyedArchiver archiver;
    archiver.topLevel().encodeObject(QStringLiteral("ListKey"), list);
    const QByteArray xml = archiver.finishEncoding();
    // Values without a key are stored by position, so decoding must take them in the order of
    // encoding.
    EXPECT_TRUE(xml.contains("<key>$0</key>"));
    EXPECT_TRUE(xml.contains("<key>$1</key>"));
    EXPECT_FALSE(xml.contains("ClassVersionKey"));

    KeyedUnarchiver u(xml);
    // The class must be registered before decoding, because the unarchiver builds the object
    // through this function.
    u.registerClass(StockList::ClassName, [](ArchiveDecoder& c) {
        return QVariant::fromValue(std::make_shared<StockList>(StockList::initWithCoder(c)));
    });
    const auto back = u.topLevel().decodeObject(QStringLiteral("ListKey")).value<std::shared_ptr<StockList>>();
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, list);
    EXPECT_EQ(tickers(*back), QStringList({"AAPL", "MSFT"}));
}
