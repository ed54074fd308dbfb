/*
 * Tests the in-memory price set: trimming to date bounds, access by index, the answers of an empty
 * set and the revision number. The tests build their sets afresh, mostly with fiveDays(), whose
 * prices and volumes derive from the day, and compare what is left by day of the month. The clock
 * is replaced in one place to pin the date of a new entry and is put back right after.
 */
#include "foundation/Exception.h"
#include "marketdata/PriceDataSet.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace qv;
using namespace qv::marketdata;

namespace {
// The bars lie on 3 to 7 January, so index i holds day i + 3; day 7 has open 7, high 8, low 6,
// close 7 and volume 700.
PriceDataSet fiveDays()
{
    PriceDataSet set(Stock(QStringLiteral("AAA")), midnight(2005, 1, 1), midnight(2005, 1, 31));
    for (int d = 3; d <= 7; ++d)
        set.addDataEntry(PriceDataEntry(midnight(2005, 1, d), float(d), float(d + 1), float(d - 1), float(d), d * 100));
    return set;
}
QList<int> days(const PriceDataSet& s)
{
    QList<int> out;
    for (const auto& e : s.entries()) out << e.date.date().day();
    return out;
}
}  // namespace

TEST(PriceDataSet, Trimming)
{
    struct Case { const char* what; DateBound start, end; QList<int> kept; };
    // Bounds are inclusive and compared as moments, not as calendar days. In the last case 06:00
    // UTC on 5 January is later than the bar's midnight of that day, so bar 5 goes and 6 and 7
    // stay.
    const Case cases[] = {
        {"two null markers", std::nullopt, std::nullopt, {3, 4, 5, 6, 7}},
        {"bounds on bars stay", midnight(2005, 1, 4), midnight(2005, 1, 6), {4, 5, 6}},
        {"open start", std::nullopt, midnight(2005, 1, 5), {3, 4, 5}},
        {"open end", midnight(2005, 1, 6), std::nullopt, {6, 7}},
        {"start after end", midnight(2005, 1, 6), midnight(2005, 1, 4), {}},
        {"bound in another zone", QDateTime(QDate(2005, 1, 5), QTime(6, 0), QTimeZone::utc()), std::nullopt, {6, 7}},
    };
    for (const Case& c : cases) {
        PriceDataSet s = fiveDays();
        s.removeDatesBeforeDateAndAfterDate(c.start, c.end);
        EXPECT_EQ(days(s), c.kept) << c.what;
    }
}

TEST(PriceDataSet, IndexAccessFailsCleanlyAtTheCount)
{
    PriceDataSet s = fiveDays();
    EXPECT_EQ(s.dataEntryAtIndex(4).volume, 700u);
    try {
        // With five bars the last valid index is 4, so the count itself must already throw.
        s.dataEntryAtIndex(5);
        FAIL() << "expected an exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), QStringLiteral("NSRangeException"));
    }
    EXPECT_THROW(s.removeEntryAtIndex(5), Exception);
    // Position 5 would be right behind the last bar; 6 would leave a gap.
    EXPECT_THROW(s.insertDataEntry(PriceDataEntry(), 6), Exception);
    s.insertDataEntry(PriceDataEntry(midnight(2005, 1, 2), 1, 1, 1, 1, 1), 0);
    EXPECT_EQ(days(s).first(), 2);
    s.removeEntryAtIndex(0);
    EXPECT_EQ(days(s), QList<int>({3, 4, 5, 6, 7}));
}

TEST(PriceDataSet, EmptySetAndNewEntry)
{
    const PriceDataSet empty;
    EXPECT_EQ(empty.numberOfEntries(), 0u);
    // Without bars the range is inverted, the first date lying after the last.
    EXPECT_EQ(empty.firstDateInSet(), distantFuture());
    EXPECT_EQ(empty.lastDateInSet(), distantPast());
    EXPECT_TRUE(empty.calendarDates().isEmpty());
    EXPECT_THROW(empty.dataEntryAtIndex(0), Exception);

    const QDateTime fixed(QDate(2006, 7, 1), QTime(10, 11, 12), QTimeZone::utc());
    // A default entry takes its date from the clock, so the clock is fixed while one is made and
    // restored before the checks.
    Clock::Source old = Clock::setSource([fixed] { return fixed; });
    const PriceDataEntry fresh;
    Clock::setSource(old);
    EXPECT_EQ(fresh.date, fixed);
    EXPECT_EQ(fresh.open + fresh.high + fresh.low + fresh.close, 0.0f);
    EXPECT_EQ(fresh.volume, 0u);

    const PriceDataSet five = fiveDays();
    EXPECT_EQ(five.firstDateInSet(), midnight(2005, 1, 3));
    EXPECT_EQ(five.lastDateInSet(), midnight(2005, 1, 7));
    EXPECT_EQ(five.calendarDates().size(), 5);
}

// Caches of values computed over the bars key on the revision: it must change with the bars and
// never repeat between sets.
TEST(PriceDataSet, RevisionChangesWithTheBarsAndIsNeverReused)
{
    PriceDataSet a;
    PriceDataSet b;
    EXPECT_NE(a.revision(), b.revision());
    const PriceDataSet copy = a;
    // A copy has the same bars, so values cached for the original hold for it too.
    EXPECT_EQ(copy.revision(), a.revision());
    std::set<uint64_t> seen{a.revision(), b.revision()};
    const auto changed = [&](const char* what) {
        // insert() reports false for a number seen before, so this also catches a return to an
        // older revision or to that of b.
        EXPECT_TRUE(seen.insert(a.revision()).second) << what;
    };
    a.addDataEntry(PriceDataEntry(midnight(2020, 1, 2), 1, 2, 0.5f, 1.5f, 10));
    changed("add");
    a.insertDataEntry(PriceDataEntry(midnight(2020, 1, 1), 1, 2, 0.5f, 1.5f, 10), 0);
    changed("insert");
    // The non-const accessor hands out a reference through which the bar can change, so the access
    // has to count as a change.
    a.dataEntryAtIndex(0).close = 3;
    changed("mutable access");
    a.removeEntryAtIndex(0);
    changed("remove");
    // Two open bounds remove nothing, yet the trim must still give a new revision.
    a.removeDatesBeforeDateAndAfterDate(std::nullopt, std::nullopt);
    changed("trim");
    const uint64_t before = a.revision();
    // as_const picks the const overload, which cannot alter a bar and so must leave the revision
    // alone.
    std::as_const(a).dataEntryAtIndex(0);
    a.numberOfEntries();
    EXPECT_EQ(a.revision(), before);
}
