#include "CalendarDate.h"

#include <cstdio>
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

int dayText(const CalendarDate& date, char* out)
{
    const QDate day = date.date();
    const int year = day.year();
    int n = 0;
    if (year < 0 || year > 9999) {
        n = std::snprintf(out, 16, "%d", year);
    } else {
        for (int divisor = 1000; divisor > 0; divisor /= 10) out[n++] = char('0' + (year / divisor) % 10);
    }
    const int month = day.month(), dayOfMonth = day.day();
    out[n++] = '-';
    out[n++] = char('0' + month / 10);
    out[n++] = char('0' + month % 10);
    out[n++] = '-';
    out[n++] = char('0' + dayOfMonth / 10);
    out[n++] = char('0' + dayOfMonth % 10);
    return n;
}

QString dayText(const CalendarDate& date)
{
    char buffer[32];
    return QString::fromLatin1(buffer, dayText(date, buffer));
}

namespace {
char16_t unit(char c)
{
    return static_cast<char16_t>(static_cast<unsigned char>(c));
}
char16_t unit(QChar c)
{
    return c.unicode();
}

template <class Text>
CalendarDate parseDayText(const Text& text, const QTimeZone& zone)
{
    int parts[3] = {0, 0, 0};
    int part = 0;
    bool digits = false;
    for (const auto ch : text) {
        const char16_t c = unit(ch);
        if (c >= u'0' && c <= u'9') {
            parts[part] = parts[part] * 10 + (c - u'0');
            digits = true;
            if (parts[part] > 99999) return {};
        } else if (c == u'-' && digits && part < 2) {
            ++part;
            digits = false;
        } else {
            return {};
        }
    }
    if (part != 2 || !digits) return {};
    const QDate day(parts[0], parts[1], parts[2]);
    return day.isValid() ? day.startOfDay(zone) : CalendarDate();
}
}  // namespace

CalendarDate dateFromDayText(QUtf8StringView text, const QTimeZone& zone)
{
    return parseDayText(text, zone);
}

CalendarDate dateFromDayText(QStringView text, const QTimeZone& zone)
{
    return parseDayText(text, zone);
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
