#include "CalendarDate.h"

#include <mutex>

namespace qv {

namespace {
struct ZoneState {
    std::mutex mutex;
    QTimeZone zone = QTimeZone::systemTimeZone();
    Clock::Source clock;
};
ZoneState& state()
{
    static ZoneState s;
    return s;
}
}  // namespace

QTimeZone defaultTimeZone()
{
    std::lock_guard lock(state().mutex);
    return state().zone;
}

void setDefaultTimeZone(const QTimeZone& zone)
{
    std::lock_guard lock(state().mutex);
    state().zone = zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

CalendarDate dailyDate(const CalendarDate& date)
{
    return date.date().startOfDay(defaultTimeZone());
}

DateBound dailyBound(const DateBound& bound)
{
    if (!bound) return std::nullopt;
    return dailyDate(*bound);
}

CalendarDate distantFuture()
{
    return QDateTime(QDate(4001, 1, 1), QTime(0, 0), QTimeZone::utc());
}

CalendarDate distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
}

CalendarDate midnight(QDate day)
{
    return day.startOfDay(defaultTimeZone());
}

CalendarDate midnight(int year, int month, int day)
{
    return midnight(QDate(year, month, day));
}

CalendarDate Clock::now()
{
    Source source;
    QTimeZone zone;
    {
        std::lock_guard lock(state().mutex);
        source = state().clock;
        zone = state().zone;
    }
    const QDateTime t = source ? source() : QDateTime::currentDateTimeUtc();
    return t.toTimeZone(zone);
}

Clock::Source Clock::setSource(Source source)
{
    std::lock_guard lock(state().mutex);
    Source old = std::move(state().clock);
    state().clock = std::move(source);
    return old;
}

}  // namespace qv
