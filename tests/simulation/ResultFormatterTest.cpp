/*
 * Checks how result values become display text and colour. A table of rows sends each value
 * through a formatter of its kind, then single checks cover the limits and the text given without
 * a formatter. The last test calls the date and money functions directly, using dates that carry
 * their own zone.
 */
#include "foundation/Archivable.h"
#include "simulation/CalendarFormat.h"
#include "simulation/MoneyFormat.h"
#include "simulation/ResultFormatter.h"

#include <QDateTime>
#include <QTimeZone>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace qv;
using namespace qv::sim;
using K = ResultFormatter::Kind;

TEST(ResultFormatter, ShowsValuesAfterItsPattern)
{
    struct Row {
        K kind;
        QVariant value;
        const char* text;
        std::optional<TextColor> color;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Exact zero prints as "0.00", while other amounts below one drop the leading zero, so 0.5
    // gives ".50". Extreme percentages do the same after rounding to one decimal: 0.25 gives
    // ".3%". Share and percentage changes are coloured by sign, with none at zero, but a
    // performance percentage only when negative.
    const Row rows[] = {
        {K::Money, 1234.5f, "1,234.50", {}},
        {K::Money, 0.5f, ".50", {}},
        {K::Money, 0.0f, "0.00", {}},
        {K::Money, -1234.5f, "-1,234.50", {}},  // a loss keeps its sign
        {K::Money, 1234567.0f, "1,234,567.00", {}},
        {K::Money, inf, "inf", {}},
        {K::Money, -inf, "-inf", {}},
        {K::Money, std::nanf(""), "nan", {}},
        {K::Integer, 0u, "0", {}},
        {K::Integer, 1234567u, "1,234,567", {}},
        {K::Volume, 0u, "0", {}},
        {K::Volume, 987654321u, "987,654,321", {}},
        {K::ShareChange, 1500, "1,500", ResultFormatter::green()},
        {K::ShareChange, -60, "-60", ResultFormatter::red()},
        {K::ShareChange, 0, "", {}},
        {K::ShareChange, QStringLiteral(""), "", {}},
        {K::ExtremePercentage, 12.5f, "12.5%", {}},
        {K::ExtremePercentage, 0.0f, "0.0%", {}},
        {K::ExtremePercentage, 0.25f, ".3%", {}},
        {K::ExtremePercentage, 5.26315784f, "5.3%", {}},
        {K::ChangePercentage, 5.0f, "5.0%", ResultFormatter::green()},
        {K::ChangePercentage, 0.0f, "0.0%", {}},
        {K::ChangePercentage, -100.0f, "-100.0%", ResultFormatter::red()},
        {K::ChangePercentage, QStringLiteral(""), "", {}},
        {K::PerformancePercentage, 50.0f, "50.0%", {}},
        {K::PerformancePercentage, 0.04f, "0.0%", {}},
        {K::PerformancePercentage, -5.0f, "-5.0%", ResultFormatter::red()},
        {K::Date, QVariant(QDateTime(QDate(2007, 3, 5), QTime(0, 0), QTimeZone("Europe/Berlin"))), "03/05/07", {}},
        {K::Date, nullMarker(), "", {}},
        {K::Money, nullMarker(), "", {}},
        {K::Money, QVariant(), "", {}},
    };
    for (const Row& r : rows) {
        const ResultFormatter formatter(r.kind);
        // The rows share these checks, so the message adds the pattern and expected text to tell
        // which row failed.
        EXPECT_EQ(formatter.stringForObjectValue(r.value), QLatin1String(r.text)) << formatter.format().toStdString() << ' ' << r.text;
        EXPECT_EQ(formatter.textColorForObjectValue(r.value), r.color) << formatter.format().toStdString() << ' ' << r.text;
    }
    // The limits do not clamp the text: Money has a minimum of 0, yet -1234.5 above still prints
    // as "-1,234.50".
    EXPECT_EQ(ResultFormatter(K::Money).minimum(), 0.0);
    EXPECT_EQ(ResultFormatter(K::ExtremePercentage).maximum(), 100.0);
    EXPECT_EQ(ResultFormatter(K::Integer).minimum(), std::nullopt);
    // With no formatter the value's own string is used, and the null marker gives an empty one.
    EXPECT_EQ(resultText(QVariant(2), nullptr), QStringLiteral("2"));
    EXPECT_EQ(resultText(nullMarker(), nullptr), QString());
    EXPECT_EQ(resultText(QStringLiteral("Hold"), nullptr), QStringLiteral("Hold"));
}

TEST(CalendarFormat, WritesEnglishFieldsInTheDatesOwnZone)
{
    // 23:30 in New York on 4 March is already 5 March in Berlin, but the date reads in its own zone.
    const QDateTime late(QDate(2007, 3, 4), QTime(23, 30), QTimeZone("America/New_York"));
    EXPECT_EQ(formatCalendarDate(QStringLiteral("%e %b %y"), late), QStringLiteral("4 Mar 07"));
    EXPECT_EQ(formatCalendarDate(QStringLiteral("%e %b %y"), QDateTime(QDate(2006, 11, 12), QTime(0, 0), QTimeZone::utc())),
              QStringLiteral("12 Nov 06"));
    // %m and %d pad to two digits, unlike %e above, and %y keeps both digits of 2000 as 00.
    EXPECT_EQ(formatCalendarDate(QStringLiteral("%m/%d/%y %Y %%"), QDateTime(QDate(2000, 1, 9), QTime(0, 0), QTimeZone::utc())),
              QStringLiteral("01/09/00 2000 %"));
    // 0.004 is not zero, so it misses the "0.00" text and rounds to ".00".
    EXPECT_EQ(formatMoney(0.004), QStringLiteral(".00"));
}
