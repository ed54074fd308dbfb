/*
 * Builds the request address for daily quotes and turns the comma-separated reply into bars. The
 * base class asks for the address, loads it and hands the bytes back for parsing. Parsing decodes
 * the text, skips past the header's "Volume", reads the rest line by line through a helper, scales
 * prices and volume when both adjustments are on, and finally fills the set in reverse order. A
 * bad line is skipped and remembered rather than ending the parse, and that memory decides the
 * answer only when no bar was gained.
 */
#include "YahooDataSetFactory.h"

#include "DataSourceClass.h"
#include "foundation/Scanner.h"

#include <cmath>

namespace qv::marketdata {

namespace {

class YahooClass final : public PlainDataSourceClass<YahooDataSetFactory> {
public:
    YahooClass() : PlainDataSourceClass(QStringLiteral("YahooDataSetFactory")) {}
    bool canAdjustForSplitsAndDividends() const override { return true; }
};

// One day line: date, open, high, low, close, volume, adjusted close. Answers whether all seven
// were read; rest tells whether text follows them on the line.
struct DayLine {
    CalendarDate date;
    double open = 0, high = 0, low = 0, close = 0, adjustedClose = 0;
    int64_t volume = 0;
    bool rest = false;
};

bool readDayLine(const QString& line, DayLine& day)
{
    Scanner scanner(line);
    QString dateField;
    if (!scanner.scanUpToString(QStringLiteral(","), &dateField)) return false;
    // The date had to stop at the first comma; from here on commas are skipped like blanks, so the
    // number scans step over the separators by themselves. An empty field is therefore not seen as
    // such: the later numbers move up and the line fails for want of a seventh field.
    scanner.setCharactersToBeSkipped(CharacterSet::whitespaceAndNewlines().united(CharacterSet::fromCharacters(",")));
    const QTimeZone zone = defaultTimeZone();
    day.date = dateFromDayMonthAbbreviationText(dateField, zone);
    // The free-form reading is only a fallback for dates that are not in the
    // day-month-abbreviation form.
    if (!day.date.isValid()) day.date = dateFromFreeFormText(dateField, zone);
    if (!day.date.isValid()) return false;
    if (!scanner.scanDouble(&day.open) || !scanner.scanDouble(&day.high) || !scanner.scanDouble(&day.low)
        || !scanner.scanDouble(&day.close) || !scanner.scanLongLong(&day.volume)
        || !scanner.scanDouble(&day.adjustedClose))
        return false;
    day.rest = !scanner.isAtEnd();
    return true;
}

}  // namespace

const DataSourceClass& YahooDataSetFactory::dataSourceClass()
{
    static const YahooClass cls;
    return cls;
}

std::optional<QUrl> YahooDataSetFactory::URLForStartDate(const DateBound& startDate, const DateBound& endDate,
                                                         const Stock& stock, QString& failureReason)
{
    (void)failureReason;
    const QDate start = requiredStart(startDate).date();
    const QDate end = endOrAWeekFromNow(endDate).date();
    const QString ticker = encoded(stock.tickerString());
    // Months go out counted from zero while days and years are plain: a start of 3 January 2005
    // becomes a=0, b=03, c=2005, and a December end gives d=11.
    return strictURL(baseAddress(QuotesServiceBaseAddressKey, DefaultQuotesServiceBaseAddress)
                     + QStringLiteral("table.csv?s=") + ticker
                     + QStringLiteral("&a=") + QString::number(start.month() - 1)
                     + QStringLiteral("&b=") + twoDigits(start.day())
                     + QStringLiteral("&c=") + QString::number(start.year()).rightJustified(4, QLatin1Char('0'))
                     + QStringLiteral("&d=") + QString::number(end.month() - 1)
                     + QStringLiteral("&e=") + twoDigits(end.day())
                     + QStringLiteral("&f=") + QString::number(end.year()).rightJustified(4, QLatin1Char('0'))
                     + QStringLiteral("&g=d&q=q&y=0&z=") + ticker + QStringLiteral("&x=.csv"));
}

bool YahooDataSetFactory::addData(const QByteArray& data, PriceDataSet& set, const DateBound&, const DateBound&,
                                  const Stock&)
{
    const std::optional<QString> text = decodeReply(data);
    // The set is still empty here, so reporting a failed line makes the answer NO.
    if (!text) return parseAnswer(set, true);

    // Past the header: something must come before its "Volume".
    Scanner header(*text);
    if (!header.scanUpToString(QStringLiteral("Volume")) || !header.scanString(QStringLiteral("Volume")))
        return parseAnswer(set, true);

    // Line by line, so a line that lacks fields never takes them from the next one. The rest of
    // the header line is the first line; with the usual header it fails.
    const bool both = adjustsForSplits() && adjustsForDividends();
    // As the usual header leaves a failed first line, a reply with that header and no day lines is
    // answered NO instead of passing as an empty success.
    bool lineFailed = false;
    std::vector<PriceDataEntry> newestFirst;
    const QStringView body = QStringView(*text).mid(header.scanLocation());
    for (const QStringView line : body.split(QLatin1Char('\n'))) {
        // Blank lines, such as the one after a final newline, do not count as failures.
        if (line.trimmed().isEmpty()) continue;
        DayLine day;
        if (!readDayLine(line.toString(), day)) {
            lineFailed = true;
            continue;
        }
        lineFailed = lineFailed || day.rest;
        double factor = 1.0;
        // Prices are multiplied by the factor and the volume is divided by it. With close 100,
        // adjusted close 50 and volume 1000 the factor is 0.5, so an open of 102 becomes 51 and
        // the volume 2000. A zero close or a factor that is not finite and positive leaves the bar
        // unadjusted, which also keeps the volume division away from zero.
        if (both && day.close > 0.0) {
            const double f = day.adjustedClose / day.close;
            if (std::isfinite(f) && f > 0.0) factor = f;
        }
        newestFirst.emplace_back(day.date, static_cast<float>(day.open * factor), static_cast<float>(day.high * factor),
                                 static_cast<float>(day.low * factor), static_cast<float>(day.close * factor),
                                 volumeFromDouble(std::trunc(static_cast<double>(day.volume) / factor)));
    }
    // The service lists the newest day first; the set holds the oldest first.
    for (auto bar = newestFirst.rbegin(); bar != newestFirst.rend(); ++bar) set.addDataEntry(std::move(*bar));
    return parseAnswer(set, lineFailed);
}

}  // namespace qv::marketdata
