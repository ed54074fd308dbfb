/*
 * Checks how a moment is reduced to its calendar day, how the clock is replaced, and how a day is
 * written as text and read back. The dailyDate tests set a ScopedTimeZone first, because the
 * result is expected in that zone even when the input carries another. Day, time and zone are
 * asserted apart, so a right moment in a wrong zone still fails.
 */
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
    // Clocks went from 00:00 straight to 01:00 on this day, so its first existing moment is 01:00.
    EXPECT_EQ(d.time(), QTime(1, 0));
    // Reducing twice must change nothing, even where the day starts at 01:00.
    EXPECT_EQ(dailyDate(d), d);
}

TEST(DailyDate, NullMarkerStaysNull)
{
    EXPECT_FALSE(dailyBound(std::nullopt).has_value());
}

TEST(Clock, CanBeFixedForTests)
{
    const QDateTime fixed(QDate(2006, 7, 1), QTime(10, 0), QTimeZone::utc());
    // setSource hands back the source it replaces; it is kept so that the fixed clock does not
    // reach later tests.
    Clock::Source old = Clock::setSource([fixed] { return fixed; });
    EXPECT_EQ(Clock::now(), fixed);
    // The source answers in UTC, yet now() is expected in the default zone.
    EXPECT_EQ(Clock::now().timeZone(), defaultTimeZone());
    Clock::setSource(old);
    EXPECT_NE(Clock::now(), fixed);
}

TEST(DayText, WritesTheDayTheDateShowsAndReadsItBackAsMidnight)
{
    const QTimeZone ny("America/New_York");
    struct Written {
        CalendarDate date;
        const char* text;
    };
    const Written written[] = {
        {QDateTime(QDate(2005, 1, 3), QTime(0, 0), ny), "2005-01-03"},
        {QDateTime(QDate(2005, 1, 5), QTime(23, 30), QTimeZone("Asia/Tokyo")), "2005-01-05"},
        {QDateTime(QDate(12, 11, 9), QTime(12, 0), QTimeZone::utc()), "0012-11-09"},
        {QDateTime(QDate(12345, 6, 7), QTime(12, 0), QTimeZone::utc()), "12345-06-07"},
    };
    for (const Written& w : written) {
        EXPECT_EQ(dayText(w.date), QString::fromLatin1(w.text));
        char buffer[32];
        // This overload returns the length written, so the bytes are taken by count and not up to
        // a terminator.
        EXPECT_EQ(QByteArray(buffer, dayText(w.date, buffer)), QByteArray(w.text));
    }

    struct Read {
        const char* text;
        QDate day;  // invalid: the text is no day
    };
    // Months and days of one digit are accepted; a slash, a sign, a trailing space or an
    // impossible day is not.
    const Read read[] = {
        {"2005-01-03", QDate(2005, 1, 3)}, {"2018-11-04", QDate(2018, 11, 4)}, {"0012-11-09", QDate(12, 11, 9)},
        {"2005-02-30", QDate()},           {"2005-1-3", QDate(2005, 1, 3)},    {"2005/01/03", QDate()},
        {"2005-01-03 ", QDate()},          {"-2005-01-03", QDate()},           {"2005-01-", QDate()},
        {"", QDate()},                     {"9999999-01-01", QDate()},
    };
    const QTimeZone saoPaulo("America/Sao_Paulo");
    for (const Read& r : read) {
        for (const CalendarDate& d : {dateFromDayText(QUtf8StringView(r.text), saoPaulo),
                                      dateFromDayText(QStringView(QString::fromLatin1(r.text)), saoPaulo)}) {
            EXPECT_EQ(d.isValid(), r.day.isValid()) << r.text;
            if (!r.day.isValid()) continue;
            // For 2018-11-04, which has no midnight in this zone, startOfDay gives 01:00.
            EXPECT_EQ(d, r.day.startOfDay(saoPaulo)) << r.text;
            EXPECT_EQ(d.timeZone(), saoPaulo) << r.text;
        }
    }
}
