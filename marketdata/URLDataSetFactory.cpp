/*
 * Downloads price data from an address that the concrete source builds, and lets that source parse
 * the reply into a set. Each step that fails ends the request with a null set and its own text for
 * the user; a set is stored and returned only after parsing has succeeded. The remaining functions
 * are helpers for sources: decoding replies, building addresses, filling in dates and ordering
 * bars.
 */
#include "URLDataSetFactory.h"

#include "foundation/Exception.h"
#include "foundation/Log.h"
#include "foundation/UrlLoader.h"
#include "foundation/UserDefaults.h"

#include <QStringDecoder>
#include <algorithm>

namespace qv::marketdata {

QString URLDataSetFactory::invalidURLText(const QString& ticker)
{
    return QStringLiteral("The data source provided an invalid URL for the stock '%1'. Please contact the developers "
                          "of the data source to report this bug.")
        .arg(ticker);
}

QString URLDataSetFactory::notRetrievedText(const QString& ticker)
{
    return QStringLiteral("Data for the stock '%1' could not be retrieved. The ticker may not be valid, or the data "
                          "source may not be  available at this point in time. You should check the ticker you have "
                          "supplied to make sure it is available from the data source you are accessing. If the "
                          "ticker is correct, you could try accessing the data source again later.")
        .arg(ticker);
}

QString URLDataSetFactory::incorrectlyFormattedText(const QString& ticker)
{
    return QStringLiteral("Data retrieved by the data source for the stock '%1' was incorrectly formatted. Please "
                          "contact the developers of the data source to report this bug.")
        .arg(ticker);
}

std::shared_ptr<PriceDataSet> URLDataSetFactory::createPriceDataSetForStartDate(const DateBound& startDate,
                                                                                const DateBound& endDate,
                                                                                const QString& stockString,
                                                                                QString& failureString)
{
    QString reason;
    const std::optional<QUrl> url = URLForStartDate(startDate, endDate, Stock::stockWithTicker(stockString), reason);
    if (!url) {
        Log::write(QStringLiteral("Invalid URL '(null)' in createPriceDataSetForStartDate:..."));
        // A reason given by the source wins over the general text.
        failureString = reason.isEmpty() ? invalidURLText(stockString) : reason;
        return nullptr;
    }

    const std::optional<QByteArray> reply = UrlLoader::load(*url);
    // An empty reply counts as a failed download and never reaches the parser.
    if (!reply || reply->isEmpty()) {
        failureString = notRetrievedText(stockString);
        return nullptr;
    }

    auto set = std::make_shared<PriceDataSet>(Stock::stockWithTicker(stockString), startDate, endDate);
    // Entries added before the parser gave up are discarded along with the set.
    if (!addData(*reply, *set, startDate, endDate, Stock::stockWithTicker(stockString))) {
        failureString = incorrectlyFormattedText(stockString);
        return nullptr;
    }
    updatePriceDatabaseForPriceDataSets({set});
    return set;
}

std::optional<QString> URLDataSetFactory::decodeReply(const QByteArray& data)
{
    // Stateless makes a character cut off at the end of the data an error, instead of holding it
    // back for a further call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(data);
    if (decoder.hasError()) return std::nullopt;
    // A byte order mark left in place would stick to the first field.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

std::optional<QUrl> URLDataSetFactory::strictURL(const QString& text)
{
    QUrl url(text, QUrl::StrictMode);
    // Text without a scheme, such as "host/path", can be valid but is relative and cannot be
    // loaded.
    if (!url.isValid() || url.isRelative()) return std::nullopt;
    return url;
}

QString URLDataSetFactory::encoded(const QString& value)
{
    // The encoded form is pure ASCII, so Latin-1 loses nothing; "&" becomes "%26" and cannot split
    // a query.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString URLDataSetFactory::twoDigits(int n)
{
    // 7 becomes "07"; numbers of two or more digits stay as they are.
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

CalendarDate URLDataSetFactory::requiredStart(const DateBound& start)
{
    // createPriceDataSetForStartDate does not catch this, so an exception raised while the address
    // is built passes to its caller.
    if (!start) raise(ExceptionName::InvalidArgument, QStringLiteral("A download needs a start date."));
    return *start;
}

CalendarDate URLDataSetFactory::endOrAWeekFromNow(const DateBound& end)
{
    return end ? *end : Clock::now().addDays(7);
}

bool URLDataSetFactory::parseAnswer(const PriceDataSet& set, bool lineFailed)
{
    // A bad line is forgiven once some bars were read. A failure with 0 entries gives false, a
    // failure with 3 gives true, and a reply with neither failures nor entries is accepted as
    // empty.
    return !lineFailed || set.numberOfEntries() > 0;
}

void URLDataSetFactory::appendInDateOrder(PriceDataSet& set, std::vector<PriceDataEntry> bars)
{
    // The stable sort keeps bars of equal date in the order they arrived. The vector is the
    // function's own, so bars can be moved out of it.
    std::stable_sort(bars.begin(), bars.end(),
                     [](const PriceDataEntry& a, const PriceDataEntry& b) { return a.date < b.date; });
    for (PriceDataEntry& bar : bars) set.addDataEntry(std::move(bar));
}

QString URLDataSetFactory::baseAddress(const QString& key, const QString& fallback)
{
    // The setting is read on each call, so a changed address applies from the next one.
    const QString stored = UserDefaults::standardUserDefaults().stringForKey(key);
    return stored.isEmpty() ? fallback : stored;
}

}  // namespace qv::marketdata
