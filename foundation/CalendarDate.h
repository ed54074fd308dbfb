#pragma once

#include <QDateTime>
#include <QStringView>
#include <QUtf8StringView>
#include <QTimeZone>
#include <functional>
#include <optional>

namespace qv {

// A calendar date is a QDateTime that always carries an explicit QTimeZone: the zone in which
// its calendar fields are read.
using CalendarDate = QDateTime;

// A requested bound: a calendar date, or std::nullopt for the null marker (an open bound).
using DateBound = std::optional<CalendarDate>;

// The process-wide default time zone; initially the system's. Tests set a fixed one.
QTimeZone defaultTimeZone();
void setDefaultTimeZone(const QTimeZone& zone);

// Zones a fixed offset ahead of UTC, by the names the platform gives them ("GMT+0100",
// "GMT-0530") and the names Qt gives them ("UTC+01:00", "UTC-05"): the offset in seconds, or
// nothing for any other name.
std::optional<int> fixedOffsetOfZoneName(const QString& name);
// The platform's name of a zone a fixed offset ahead of UTC, such as "GMT-0500".
QString fixedOffsetZoneName(int secondsAheadOfUtc);

// The receiver's calendar day as it reads in its own zone, at midnight in the default zone.
// On a day whose midnight falls into a daylight-saving gap this is the first valid moment.
CalendarDate dailyDate(const CalendarDate& date);

// A bound normalised with dailyDate; the null marker stays the null marker.
DateBound dailyBound(const DateBound& bound);

// The latest and earliest representable dates.
CalendarDate distantFuture();
CalendarDate distantPast();

// A calendar date for a day at midnight in the default zone (midnight or the first valid moment).
CalendarDate midnight(int year, int month, int day);
CalendarDate midnight(QDate day);

// A calendar day written "yyyy-MM-dd", as it reads in the date's own zone: the form price files
// and the price database hold. A year outside 0 to 9999 is written in full.
QString dayText(const CalendarDate& date);
// The same into a buffer of at least 32 characters, without allocating; answers the length.
int dayText(const CalendarDate& date, char* out);
// Midnight, in the zone given, of a day written "yyyy-MM-dd" (digits and two hyphens, nothing
// else); an invalid date when the text is no such day.
CalendarDate dateFromDayText(QUtf8StringView text, const QTimeZone& zone);
CalendarDate dateFromDayText(QStringView text, const QTimeZone& zone);

// Readers of the day texts that price replies and price files hold. Each gives midnight of the
// day in the zone given, or an invalid date when the text is no such day; blanks around the text
// are ignored. Two-digit years 69 to 99 are 1969 to 1999, 00 to 68 are 2000 to 2068.
//
// Day of month, English month abbreviation and two-digit year joined by hyphens: "3-Jan-05",
// "03-jan-05".
CalendarDate dateFromDayMonthAbbreviationText(QStringView text, const QTimeZone& zone);
// Month, day of month and four-digit year joined by slashes: "1/3/2005", "01/03/2005".
CalendarDate dateFromMonthDayYearText(QStringView text, const QTimeZone& zone);
// A day written in any of the usual ways: "2005-01-03", "2005/01/03", "1/3/2005", "1/3/05",
// "3-Jan-2005", "3-Jan-05", "3 January 2005", "Jan 3, 2005", "January 3 2005". Month names are
// English, full or abbreviated, in any case; a day comes before its month only where the month
// is a name.
CalendarDate dateFromFreeFormText(QStringView text, const QTimeZone& zone);

// The current date and time, in the default zone. Tests can fix it.
class Clock {
public:
    using Source = std::function<QDateTime()>;
    static CalendarDate now();
    // Installs a source of "now" (an empty one restores the system clock); returns the old one.
    static Source setSource(Source source);
};

}  // namespace qv
