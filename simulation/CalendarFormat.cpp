/*
 * Expands percent fields in one pass over the format, using fixed English month names rather than
 * the locale's.
 */
#include "CalendarFormat.h"

namespace qv::sim {

namespace {
QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}
}  // namespace

QString formatCalendarDate(const QString& format, const CalendarDate& date)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate day = date.date();
    QString text;
    for (qsizetype i = 0; i < format.size(); ++i) {
        // A percent sign that ends the format has no field after it and is written as it stands.
        if (format[i] != u'%' || i + 1 == format.size()) {
            text += format[i];
            continue;
        }
        const QChar field = format[++i];
        // An invalid QDate has month 0, so "%b" checks validity before indexing the table and
        // writes nothing. The double remainder keeps "%y" non-negative: 2024 gives 24 and -5 gives
        // 95.
        if (field == u'd') text += twoDigits(day.day());
        else if (field == u'e') text += QString::number(day.day());
        else if (field == u'm') text += twoDigits(day.month());
        else if (field == u'b') text += QLatin1String(day.isValid() ? months[day.month() - 1] : "");
        else if (field == u'y') text += twoDigits(((day.year() % 100) + 100) % 100);
        else if (field == u'Y') text += QString::number(day.year());
        else if (field == u'%') text += u'%';
        else text += u'%' + QString(field);
    }
    return text;
}

}  // namespace qv::sim
