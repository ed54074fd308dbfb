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

// The current date and time, in the default zone. Tests can fix it.
class Clock {
public:
    using Source = std::function<QDateTime()>;
    static CalendarDate now();
    // Installs a source of "now" (an empty one restores the system clock); returns the old one.
    static Source setSource(Source source);
};

}  // namespace qv
