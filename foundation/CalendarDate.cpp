/*
 * Turns calendar days into moments and texts and back, and provides the current time. The default
 * zone and the replaceable clock source share one mutex-guarded state. The day text parser reads
 * digits and hyphens in a single pass; the looser forms are first cut into tokens, and each parser
 * then checks the token pattern it accepts. Text that does not fit, or names no real day, yields
 * an invalid date rather than an error.
 */
#include "CalendarDate.h"

#include <QList>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace qv {

namespace {
struct ZoneState {
    std::mutex mutex;
    QTimeZone zone = QTimeZone::systemTimeZone();
    Clock::Source clock;
};
// Created on first use, so code running during static initialization can already ask for the zone.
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
    // An invalid zone selects the system's, so the stored zone is not replaced by an unusable one.
    state().zone = zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

// Keeps the calendar day as the date's own zone shows it and moves it to the default zone.
// 2005-01-03 23:00 UTC becomes the start of 2005-01-03 in Tokyo, although that moment is already
// January 4 there.
CalendarDate dailyDate(const CalendarDate& date)
{
    return date.date().startOfDay(defaultTimeZone());
}

DateBound dailyBound(const DateBound& bound)
{
    // A missing bound stays missing, so an open end of a range remains open.
    if (!bound) return std::nullopt;
    return dailyDate(*bound);
}

CalendarDate distantFuture()
{
    // Fixed in UTC, so changing the default zone does not move it.
    return QDateTime(QDate(4001, 1, 1), QTime(0, 0), QTimeZone::utc());
}

CalendarDate distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
}

CalendarDate midnight(QDate day)
{
    // Where a clock change skips midnight, this is the first moment the day has. An invalid day
    // gives an invalid date.
    return day.startOfDay(defaultTimeZone());
}

CalendarDate midnight(int year, int month, int day)
{
    return midnight(QDate(year, month, day));
}

// Writes YYYY-MM-DD without a terminating zero and returns the length, which callers must use. An
// invalid date comes out as 0000-00-00, since its parts are all 0.
int dayText(const CalendarDate& date, char* out)
{
    const QDate day = date.date();
    const int year = day.year();
    int n = 0;
    if (year < 0 || year > 9999) {
        n = std::snprintf(out, 16, "%d", year);
    } else {
        // Pads to four digits: 987 gives 0, 9, 8, 7.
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
    // The longest year takes 11 characters with its sign, and month and day add 6, so 17 are
    // enough.
    char buffer[32];
    return QString::fromLatin1(buffer, dayText(date, buffer));
}

namespace {
char16_t unit(char c)
{
    // Going through unsigned char keeps a byte above 127 from being sign-extended.
    return static_cast<char16_t>(static_cast<unsigned char>(c));
}
char16_t unit(QChar c)
{
    return c.unicode();
}

// Accepts exactly three digit groups joined by single hyphens, without blanks. Padding is
// optional, so 2005-1-3 equals 2005-01-03.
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
            // Checked after each digit, so a group never exceeds 999999 and cannot overflow.
            if (parts[part] > 99999) return {};
        } else if (c == u'-' && digits && part < 2) {
            // Clearing the flag makes the next group need a digit of its own, which refuses
            // 2005--03 and a trailing hyphen.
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

namespace {

// A day text cut into numbers, words and separators. A hyphen, slash or comma with the blanks
// around it is one separator of that kind; blanks alone are a blank separator.
struct DateToken {
    enum Kind { Number, Word, Separator } kind = Number;
    int value = 0;      // a number's value
    int digits = 0;     // a number's digit count
    // Points into the caller's text, which must outlive the token.
    QStringView text;   // a word
    char16_t separator = 0;
};

bool isDateMark(QChar c)
{
    return c == u'-' || c == u'/' || c == u',';
}

// Appends the tokens of the trimmed text; false means a foreign character, a number over four
// digits or two marks in one separator. "Jan 3, 2005" gives Jan, blank, 3, comma, 2005.
bool tokenize(QStringView text, QList<DateToken>& tokens)
{
    text = text.trimmed();
    qsizetype i = 0;
    while (i < text.size()) {
        // A sixth token can still be added, so callers must check for exactly five.
        if (tokens.size() > 5) return false;  // no day text has more
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            DateToken t;
            t.kind = DateToken::Number;
            while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
                if (++t.digits > 4) return false;
                t.value = t.value * 10 + (text[i].unicode() - u'0');
                ++i;
            }
            tokens << t;
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            const qsizetype from = i;
            while (i < text.size() && ((text[i] >= u'a' && text[i] <= u'z') || (text[i] >= u'A' && text[i] <= u'Z')))
                ++i;
            DateToken t;
            t.kind = DateToken::Word;
            t.text = text.mid(from, i - from);
            tokens << t;
        } else if (isDateMark(c) || c.isSpace()) {
            DateToken t;
            t.kind = DateToken::Separator;
            t.separator = u' ';
            for (; i < text.size() && (isDateMark(text[i]) || text[i].isSpace()); ++i) {
                if (!isDateMark(text[i])) continue;
                // A second mark, as in 3--Jan, refuses the text.
                if (t.separator != u' ') return false;
                t.separator = text[i].unicode();
            }
            tokens << t;
        } else {
            return false;
        }
    }
    return true;
}

// 1 to 12 for an English month name or its three-letter abbreviation, in any case; 0 otherwise.
int monthNumber(QStringView word, bool abbreviationOnly)
{
    static const char* const names[] = {"january", "february", "march",     "april",   "may",      "june",
                                        "july",    "august",   "september", "october", "november", "december"};
    for (int m = 0; m < 12; ++m) {
        const QLatin1StringView name(names[m]);
        // May matches here even when full names are not allowed, being its own abbreviation.
        if (word.size() == 3 && word.compare(name.left(3), Qt::CaseInsensitive) == 0) return m + 1;
        if (!abbreviationOnly && word.compare(name, Qt::CaseInsensitive) == 0) return m + 1;
    }
    return 0;
}

int fullYear(const DateToken& year)
{
    // Two digits pivot at 69: 69 is 1969 and 68 is 2068. The digit count decides, so 0068 stays
    // year 68.
    if (year.digits == 2) return year.value >= 69 ? 1900 + year.value : 2000 + year.value;
    return year.value;
}

CalendarDate dayAtMidnight(int year, int month, int day, const QTimeZone& zone)
{
    if (year < 1 || year > 9999) return {};
    // The date's own validity check refuses days such as February 30.
    const QDate date(year, month, day);
    return date.isValid() ? date.startOfDay(zone) : CalendarDate();
}

bool isNumber(const DateToken& t, int minDigits, int maxDigits)
{
    return t.kind == DateToken::Number && t.digits >= minDigits && t.digits <= maxDigits;
}
bool isSeparator(const DateToken& t, char16_t c)
{
    return t.kind == DateToken::Separator && t.separator == c;
}
bool isYear(const DateToken& t)
{
    return isNumber(t, 2, 2) || isNumber(t, 4, 4);
}

}  // namespace

// Reads forms like 3-Jan-05, with an abbreviated month and a two-digit year only.
CalendarDate dateFromDayMonthAbbreviationText(QStringView text, const QTimeZone& zone)
{
    QList<DateToken> t;
    if (!tokenize(text, t) || t.size() != 5) return {};
    if (!isNumber(t[0], 1, 2) || !isSeparator(t[1], u'-') || t[2].kind != DateToken::Word
        || !isSeparator(t[3], u'-') || !isNumber(t[4], 2, 2))
        return {};
    const int month = monthNumber(t[2].text, true);
    return month ? dayAtMidnight(fullYear(t[4]), month, t[0].value, zone) : CalendarDate();
}

CalendarDate dateFromMonthDayYearText(QStringView text, const QTimeZone& zone)
{
    QList<DateToken> t;
    if (!tokenize(text, t) || t.size() != 5) return {};
    if (!isNumber(t[0], 1, 2) || !isSeparator(t[1], u'/') || !isNumber(t[2], 1, 2) || !isSeparator(t[3], u'/')
        || !isNumber(t[4], 4, 4))
        return {};
    // The month comes first: 1/3/2005 is January 3.
    return dayAtMidnight(t[4].value, t[0].value, t[2].value, zone);
}

CalendarDate dateFromFreeFormText(QStringView text, const QTimeZone& zone)
{
    QList<DateToken> t;
    if (!tokenize(text, t) || t.size() != 5) return {};
    // Both separators must be of the same kind, so 2005-01/03 is refused.
    const auto sameSeparator = [&](std::initializer_list<char16_t> allowed) {
        if (t[1].kind != DateToken::Separator || t[3].kind != DateToken::Separator) return false;
        for (char16_t c : allowed)
            if (t[1].separator == c && t[3].separator == c) return true;
        return false;
    };
    // 2005-01-03, 2005/01/03
    if (isNumber(t[0], 4, 4) && isNumber(t[2], 1, 2) && isNumber(t[4], 1, 2) && sameSeparator({u'-', u'/'}))
        return dayAtMidnight(t[0].value, t[2].value, t[4].value, zone);
    // 1/3/2005, 1/3/05
    if (isNumber(t[0], 1, 2) && isNumber(t[2], 1, 2) && isYear(t[4]) && sameSeparator({u'/'}))
        return dayAtMidnight(fullYear(t[4]), t[0].value, t[2].value, zone);
    // 3-Jan-2005, 3 January 05
    if (isNumber(t[0], 1, 2) && t[2].kind == DateToken::Word && isYear(t[4]) && sameSeparator({u'-', u' '})) {
        const int month = monthNumber(t[2].text, false);
        return month ? dayAtMidnight(fullYear(t[4]), month, t[0].value, zone) : CalendarDate();
    }
    // Jan 3, 2005; January 3 2005
    if (t[0].kind == DateToken::Word && isSeparator(t[1], u' ') && isNumber(t[2], 1, 2)
        && (isSeparator(t[3], u',') || isSeparator(t[3], u' ')) && isYear(t[4])) {
        const int month = monthNumber(t[0].text, false);
        return month ? dayAtMidnight(fullYear(t[4]), month, t[2].value, zone) : CalendarDate();
    }
    return {};
}

CalendarDate Clock::now()
{
    Source source;
    QTimeZone zone;
    {
        // Source and zone are copied under one lock, and the source is called after its release. A
        // source that itself asks for the default zone would otherwise block on the mutex.
        std::lock_guard lock(state().mutex);
        source = state().clock;
        zone = state().zone;
    }
    const QDateTime t = source ? source() : QDateTime::currentDateTimeUtc();
    return t.toTimeZone(zone);
}

// Returns the previous source so a caller can put it back; an empty source selects the system
// clock.
Clock::Source Clock::setSource(Source source)
{
    std::lock_guard lock(state().mutex);
    Source old = std::move(state().clock);
    state().clock = std::move(source);
    return old;
}

std::optional<int> fixedOffsetOfZoneName(const QString& name)
{
    // The colon and the minutes are optional: GMT+05:30, GMT+0530 and GMT+530 all give 19800
    // seconds, and UTC-3 gives -10800. A bare GMT does not match.
    static const QRegularExpression form(QStringLiteral("^(?:GMT|UTC)([+-])(\\d{1,2})(?::?(\\d{2}))?$"));
    const QRegularExpressionMatch m = form.match(name);
    if (!m.hasMatch()) return std::nullopt;
    const int hours = m.capturedView(2).toInt();
    const int minutes = m.capturedView(3).isEmpty() ? 0 : m.capturedView(3).toInt();
    if (hours > 14 || minutes > 59) return std::nullopt;
    const int seconds = hours * 3600 + minutes * 60;
    return m.capturedView(1) == u"-" ? -seconds : seconds;
}

QString fixedOffsetZoneName(int secondsAheadOfUtc)
{
    // Seconds below a full minute are dropped; -12600 is 210 minutes and becomes GMT-0330.
    const int minutes = std::abs(secondsAheadOfUtc) / 60;
    return QString::asprintf("GMT%c%02d%02d", secondsAheadOfUtc < 0 ? '-' : '+', minutes / 60, minutes % 60);
}

}  // namespace qv
