#pragma once

#include "foundation/CalendarDate.h"

#include <QString>

namespace qv::sim {

// Writes a calendar date's fields, read in the date's own time zone, after a calendar format:
// "%d" two-digit day, "%e" day without a leading zero, "%m" two-digit month, "%b" English
// abbreviated month name, "%y" two-digit year, "%Y" full year, "%%" a percent sign; any other
// character stands as it is. The same text in every locale.
QString formatCalendarDate(const QString& format, const CalendarDate& date);

}  // namespace qv::sim
