/*
 * Fetches a currency pair's daily rates in two steps. URLForStartDate checks the ticker and puts
 * both codes and both days into the query; addData cuts the table out of the page that comes back
 * and turns its lines into bars. The steps share no state: addData ignores the bounds and the
 * stock, so it does not check that a bar lies in the requested period.
 */
#include "OandaForexDataSetFactory.h"

#include "DataSourceClass.h"
#include "foundation/Scanner.h"

namespace qv::marketdata {

const DataSourceClass& OandaForexDataSetFactory::dataSourceClass()
{
    static const PlainDataSourceClass<OandaForexDataSetFactory> cls(QStringLiteral("OandaForexDataSetFactory"));
    return cls;
}

QString OandaForexDataSetFactory::invalidTickerText(const QString& ticker)
{
    return QStringLiteral("The ticker '%1' is invalid. It should include two currency symbols, separated by an "
                          "underscore.")
        .arg(ticker);
}

std::optional<QUrl> OandaForexDataSetFactory::URLForStartDate(const DateBound& startDate, const DateBound& endDate,
                                                              const Stock& stock, QString& failureReason)
{
    const QString ticker = stock.tickerString();
    const QStringList codes = ticker.split(QLatin1Char('_'));
    // Splitting keeps empty parts, so "EUR_USD_" gives three and is refused. Only the lengths are
    // checked, not whether the codes exist.
    if (codes.size() != 2 || codes[0].size() != 3 || codes[1].size() != 3) {
        failureReason = invalidTickerText(ticker);
        return std::nullopt;
    }
    // month%2Fday%2Fyear: the month without a leading zero, the day and the year with two digits.
    const auto encodedDay = [](const QDate& day) {
        // 5 March 2024 becomes 3%2F05%2F24; the slashes are written already encoded.
        return QString::number(day.month()) + QStringLiteral("%2F") + twoDigits(day.day()) + QStringLiteral("%2F")
            + twoDigits(day.year() % 100);
    };
    // Read after the ticker check, so a bad ticker gets its failure text even when the start is
    // open.
    const QDate start = requiredStart(startDate).date();
    const QDate end = endOrAWeekFromNow(endDate).date();
    return strictURL(baseAddress(ExchangeRateServiceBaseAddressKey, DefaultExchangeRateServiceBaseAddress)
                     + QStringLiteral("convert/fxhistory?lang=en&date1=") + encodedDay(start)
                     + QStringLiteral("&date=") + encodedDay(end)
                     + QStringLiteral("&date_fmt=us&exch=") + encoded(codes[0])
                     + QStringLiteral("&exch2=&expr=") + encoded(codes[1])
                     + QStringLiteral("&epxr2=&margin_fixed=0&&SUBMIT=Get+Table&format=CSV&redirected=1"));
}

bool OandaForexDataSetFactory::addData(const QByteArray& data, PriceDataSet& set, const DateBound&, const DateBound&,
                                       const Stock&)
{
    const std::optional<QString> text = decodeReply(data);
    if (!text) return parseAnswer(set, true);

    // The block after "Daily averages:" between "<PRE>" and "</PRE>" (or the end); every step must
    // read something.
    Scanner page(*text);
    QString block;
    // Scanning up to a tag stops before it, so "<PRE>" has to be read on its own or it would end
    // up in the block. An empty block counts as a failure.
    if (!page.scanUpToString(QStringLiteral("Daily averages:")) || !page.scanUpToString(QStringLiteral("<PRE>"))
        || !page.scanString(QStringLiteral("<PRE>")) || !page.scanUpToString(QStringLiteral("</PRE>"), &block))
        return parseAnswer(set, true);

    bool lineFailed = false;
    std::vector<PriceDataEntry> bars;
    const QTimeZone zone = defaultTimeZone();
    for (const QStringView line : QStringView(block).split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty()) continue;
        Scanner scanner(line.toString());
        QString dateField;
        double rate = 0;
        CalendarDate date;
        // The order matters: the date field is filled by the first scan and converted only once
        // the comma was found.
        if (!scanner.scanUpToString(QStringLiteral(","), &dateField) || !scanner.scanString(QStringLiteral(","))
            || !(date = dateFromMonthDayYearText(dateField, zone)).isValid() || !scanner.scanDouble(&rate)) {
            lineFailed = true;
            continue;
        }
        // Text left after the rate marks the reply as faulty, but the bar is still kept.
        lineFailed = lineFailed || !scanner.isAtEnd();
        const auto r = static_cast<float>(rate);
        bars.emplace_back(date, r, r, r, r, 0);
    }
    // The bars that could be read go into the set even if other lines failed; the flag reports
    // those.
    appendInDateOrder(set, std::move(bars));
    return parseAnswer(set, lineFailed);
}

}  // namespace qv::marketdata
