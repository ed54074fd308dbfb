/*
 * Exercises a table with fixed columns and dictionary rows: cell access, bounds, moving rows,
 * copying and archiving. An empty cell shows in two ways, as a null marker inside the row's
 * dictionary and as an invalid QVariant when read by column. Rows that lack a column are filled up
 * with the marker, so a row has a key for each column. The archive tests register the readers for
 * both stored classes on an unarchiver before they decode anything from it.
 */
#include "expressions/Table.h"
#include "foundation/Exception.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "marketdata/StockList.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::expr;

namespace {
// An empty reason means that only the name is compared. An exception of another type is not caught
// here and fails the test by leaving it.
void expectRaises(const std::function<void()>& f, const QString& name, const QString& reason = {})
{
    try {
        f();
        ADD_FAILURE() << "expected " << name.toStdString();
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), name);
        if (!reason.isEmpty()) { EXPECT_EQ(e.reason(), reason); }
    }
}

void registerClasses(KeyedUnarchiver& u)
{
    // A Table is handed out by value and a StockList in a shared pointer, so a caller must ask the
    // decoded QVariant for exactly that type.
    u.registerClass(Table::ClassName, [](ArchiveDecoder& c) { return QVariant::fromValue(Table::initWithCoder(c)); });
    u.registerClass(marketdata::StockList::ClassName, [](ArchiveDecoder& c) {
        return QVariant::fromValue(std::make_shared<marketdata::StockList>(marketdata::StockList::initWithCoder(c)));
    });
}
}  // namespace

TEST(Table, RowsKeepExactlyTheColumns)
{
    Table t({"a", "b"});
    // The missing b is filled with the null marker, and zzz is dropped because it is not a column.
    t.addRowWithDictionary({{"a", 1}, {"zzz", 2}});
    EXPECT_FALSE(t.valueForColumnIdentifier("b", 0).isValid());
    EXPECT_TRUE(isNullMarker(t.rowAtIndex(0).value("b")));
    EXPECT_FALSE(t.rowAtIndex(0).contains("zzz"));
    EXPECT_EQ(t.valueForColumnIdentifier("a", 0).toInt(), 1);
    // Writing an invalid QVariant stores the marker and does not remove the key, so the row keeps
    // its full set of columns.
    t.setValue(QVariant(), "a", 0);
    EXPECT_TRUE(isNullMarker(t.rowAtIndex(0).value("a")));
}

TEST(Table, Failures)
{
    Table t({"a"});
    // With one row, index 1 is the first bad one for reading, replacing and removing. Inserting is
    // tried one further on, at 2.
    t.addRow();
    expectRaises([&] { t.valueForColumnIdentifier("a", 1); }, "NSRangeException", "Range exception accessing Table row");
    expectRaises([&] { t.valueForColumnIdentifier("x", 0); }, "InvalidIdentifier",
                 "Invalid identifier used to access Table object");
    expectRaises([&] { t.setValue(1, "a", 3); }, "NSRangeException", "Range exception while setting a value in Table");
    expectRaises([&] { t.setValue(1, "x", 0); }, "InvalidIdentifier",
                 "An invalid column identifier was used in an attempt to set a Table");
    expectRaises([&] { t.rowAtIndex(-1); }, "NSRangeException");
    expectRaises([&] { t.setRowAtIndex(1, {}); }, "NSRangeException");
    expectRaises([&] { t.insertRowAtIndex(2); }, "NSRangeException");
    expectRaises([&] { t.removeRowAtIndex(1); }, "NSRangeException");
}

TEST(Table, MovingRows)
{
    struct Case { qsizetype from, to; QList<int> order; };
    // The target is a position counted before the move, and the row lands in front of the row that
    // stood there: 0 to 2 puts row 0 before row 2, giving 1, 0, 2, 3. A target of 4, the row
    // count, means the end. Moving 1 to 1 changes nothing and still returns true.
    const Case cases[] = {{0, 2, {1, 0, 2, 3}}, {3, 1, {0, 3, 1, 2}}, {1, 1, {0, 1, 2, 3}}, {0, 4, {1, 2, 3, 0}}};
    for (const Case& c : cases) {
        Table t({"n"});
        // Each row holds its starting index, so the column read afterwards spells out the new
        // order.
        for (int i = 0; i < 4; ++i) t.addRowWithDictionary({{"n", i}});
        EXPECT_TRUE(t.moveObjectAtIndex(c.from, c.to));
        QList<int> order;
        for (qsizetype i = 0; i < t.numberOfRows(); ++i) order << t.valueForColumnIdentifier("n", i).toInt();
        EXPECT_EQ(order, c.order) << c.from << "->" << c.to;
    }
}

TEST(Table, CopiesAreIndependentAndReasonsJoin)
{
    Table t = Table::failureTable();
    EXPECT_EQ(t.columnIdentifiers().size(), 5);
    EXPECT_EQ(t.concatenatedFailureReasons(), QString());
    t.addRowWithDictionary({{FailureReasonString, "A"}});
    t.addRowWithDictionary({{FailureReasonString, "B"}, {FailureClassString, "Add"}});
    // A line break follows each reason, the last one included; the row's other columns are left
    // out.
    EXPECT_EQ(t.concatenatedFailureReasons(), QStringLiteral("A\nB\n"));
    Table copy = t;
    copy.addRow();
    copy.rowAtIndex(0).insert(FailureReasonString, "changed");
    // The copy has three rows by now, and the original must still have two and its first reason
    // unchanged.
    EXPECT_EQ(t.numberOfRows(), 2);
    EXPECT_EQ(t.valueForColumnIdentifier(FailureReasonString, 0).toString(), QStringLiteral("A"));
}

TEST(Table, ArchiveRoundTripKeepsColumnOrderAndEmptyCells)
{
    // The names are out of alphabetical order, so a round trip that sorted them would give a, m, z
    // and fail.
    Table t({"z", "a", "m"});
    t.addRowWithDictionary({{"z", "x"}, {"m", 2.5}});
    t.addRow();
    KeyedArchiver archiver;
    archiver.topLevel().encodeObject(QStringLiteral("T"), t);
    const QByteArray xml = archiver.finishEncoding();
    EXPECT_TRUE(xml.contains("<key>ClassVersionKey</key>"));
    // Empty cells are written as the string NSNull and must come back as empty cells, not as that
    // text.
    EXPECT_TRUE(xml.contains("<string>NSNull</string>"));
    KeyedUnarchiver u(xml);
    registerClasses(u);
    const Table back = u.topLevel().decodeValueOfType<Table>(QStringLiteral("T")).value();
    EXPECT_EQ(back.columnIdentifiers(), QStringList({"z", "a", "m"}));
    EXPECT_EQ(back, t);
    EXPECT_FALSE(back.valueForColumnIdentifier("a", 0).isValid());
}

TEST(Table, ReadsTheHandWrittenFixtureInBothForms)
{
    const QByteArray xml = test::readFixture(QStringLiteral("stocklist-and-tables.plist"));
    ASSERT_FALSE(xml.isEmpty());
    KeyedUnarchiver u(xml);
    registerClasses(u);
    const auto list = u.topLevel().decodeObject("StockListKey").value<std::shared_ptr<marketdata::StockList>>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->name(), QStringLiteral("Tech"));
    EXPECT_EQ(list->stocks().size(), 3);

    // The signal cell is empty in this form, which has to read back as an invalid value.
    const Table keyed = u.topLevel().decodeValueOfType<Table>("TableKey").value();
    EXPECT_EQ(keyed.columnIdentifiers(), QStringList({"stock", "signal"}));
    ASSERT_EQ(keyed.numberOfRows(), 1);
    EXPECT_EQ(keyed.valueForColumnIdentifier("stock", 0).toString(), QStringLiteral("AAPL"));
    EXPECT_FALSE(keyed.valueForColumnIdentifier("signal", 0).isValid());

    // The second stored form must give the same columns in the same order.
    const Table old = u.topLevel().decodeValueOfType<Table>("OldTableKey").value();
    EXPECT_EQ(old.columnIdentifiers(), QStringList({"stock", "signal"}));
    EXPECT_EQ(old.valueForColumnIdentifier("stock", 0).toString(), QStringLiteral("MSFT"));
    EXPECT_EQ(old.valueForColumnIdentifier("signal", 0).toDouble(), 2.5);

    // Asking for a Table where a StockList is stored raises instead of giving an empty optional.
    EXPECT_THROW(u.topLevel().decodeValueOfType<Table>("StockListKey"), Exception);
}

TEST(Table, RefusesATableWhoseRowsAreNotDictionaries)
{
    QByteArray xml = test::readFixture(QStringLiteral("stocklist-and-tables.plist"));
    // Make the keyed table's rows array point at the column identifiers' strings.
    xml.replace("<key>NS.objects</key><array><dict><key>CF$UID</key><integer>13</integer>",
                "<key>NS.objects</key><array><dict><key>CF$UID</key><integer>8</integer>");
    KeyedUnarchiver u(xml);
    registerClasses(u);
    // The replacement above needs the fixture's exact text. If the fixture's layout or numbering
    // changes, nothing is replaced, the table decodes and this line fails.
    EXPECT_THROW(u.topLevel().decodeValueOfType<Table>("TableKey"), Exception);
}
