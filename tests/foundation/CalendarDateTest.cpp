#include "foundation/CalendarDate.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(DailyDate, LateEveningGivesMidnightOfTheSameDay)
{
    test::ScopedTimeZone zone("America/New_York");
    const QTimeZone ny("America/New_York");
    const CalendarDate d = dailyDate(QDateTime(QDate(2005, 3, 15), QTime(23, 59, 59), ny));
    EXPECT_EQ(d.date(), QDate(2005, 3, 15));
    EXPECT_EQ(d.time(), QTime(0, 0));
    EXPECT_EQ(d.timeZone(), ny);
}

TEST(DailyDate, KeepsTheDayTheDateShowsInItsOwnZone)
{
    test::ScopedTimeZone zone("America/New_York");
    // 2005-03-16 01:30 in Tokyo is still the 15th in New York; the Tokyo day counts.
    const CalendarDate tokyo(QDate(2005, 3, 16), QTime(1, 30), QTimeZone("Asia/Tokyo"));
    const CalendarDate d = dailyDate(tokyo);
    EXPECT_EQ(d.date(), QDate(2005, 3, 16));
    EXPECT_EQ(d.time(), QTime(0, 0));
    EXPECT_EQ(d.timeZone(), QTimeZone("America/New_York"));
}

TEST(DailyDate, MidnightInADaylightSavingGapStillGivesAValidDate)
{
    test::ScopedTimeZone zone("America/Sao_Paulo");
    const CalendarDate noon(QDate(2018, 11, 4), QTime(12, 0), QTimeZone("America/Sao_Paulo"));
    const CalendarDate d = dailyDate(noon);
    ASSERT_TRUE(d.isValid());
    EXPECT_EQ(d.date(), QDate(2018, 11, 4));
    EXPECT_EQ(d.time(), QTime(1, 0));
    EXPECT_EQ(dailyDate(d), d);
}

TEST(DailyDate, NullMarkerStaysNull)
{
    EXPECT_FALSE(dailyBound(std::nullopt).has_value());
}

TEST(Clock, CanBeFixedForTests)
{
    const QDateTime fixed(QDate(2006, 7, 1), QTime(10, 0), QTimeZone::utc());
    Clock::Source old = Clock::setSource([fixed] { return fixed; });
    EXPECT_EQ(Clock::now(), fixed);
    EXPECT_EQ(Clock::now().timeZone(), defaultTimeZone());
    Clock::setSource(old);
    EXPECT_NE(Clock::now(), fixed);
}
