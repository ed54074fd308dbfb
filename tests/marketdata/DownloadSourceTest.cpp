// The download template, the historical-quotes source and the exchange-rate source, each asked
// for one set from a local HTTP server that records the requests it gets.
#include "LocalHttpServer.h"
#include "MarketDataTestSupport.h"

#include "foundation/Exception.h"
#include "foundation/UrlLoader.h"
#include "marketdata/OandaForexDataSetFactory.h"
#include "marketdata/YahooDataSetFactory.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::marketdata;
using namespace qv::test;

namespace {

const QByteArray& quotesReply = sampleQuotesReply;

// Each text is the date, open, high, low, close and volume. The cases below pick entries by index,
// so the order must stay oldest first, one entry for each day of the sample reply.
const QStringList rawBars = {"2005-01-03 12 12.4 11.9 12.3 1000000", "2005-01-04 12.3 12.6 12.2 12.5 1200000",
                             "2005-01-05 12.5 12.8 12.4 12.7 1500000"};

// Cases below derive their pages from this one with replace(), which leaves the text as it is when
// nothing matches. A changed line here must be changed in those calls too, or the case runs on the
// unedited page.
const QByteArray ratesPage = "<HTML><HEAD><TITLE>FX History</TITLE></HEAD><BODY>\n"
                             "<P>Daily averages:</P>\n"
                             "<PRE>\n"
                             "01/03/2005,1.3465\n"
                             "01/04/2005,1.3366\n"
                             "01/05/2005,1.3264\n"
                             "</PRE>\n"
                             "</BODY></HTML>\n";

// A day has a single rate, which serves as open, high, low and close alike, with volume 0.
const QStringList rateBars = {"2005-01-03 1.3465 1.3465 1.3465 1.3465 0", "2005-01-04 1.3366 1.3366 1.3366 1.3366 0",
                              "2005-01-05 1.3264 1.3264 1.3264 1.3264 0"};

// Holds the server and the address settings that lead the sources to it. quotes() and rates()
// build a new source for each call, so no setting of one fetch carries over to the next, and what
// a test varies is the server's reply, the base address or the arguments. A fetch gives either a
// set or a failure text, and the server's request count shows whether anything was sent at all.
class DownloadSourceTest : public ::testing::Test {
protected:
    // Both services at the test server, unless a test points one elsewhere.
    void useBaseAddress(const QString& address)
    {
        // The old settings must end before the new ones begin. The assignment alone would
        // construct the new object first and destroy the old one afterwards, so the old one's
        // clean-up would run after the new addresses were in place.
        addresses.reset();
        addresses = std::make_unique<ScopedDefaults>(QVariantMap{
            {YahooDataSetFactory::QuotesServiceBaseAddressKey, address},
            {OandaForexDataSetFactory::ExchangeRateServiceBaseAddressKey, address}});
    }
    void SetUp() override { useBaseAddress(server.baseAddress()); }

    // The default period is exactly the three days of the sample reply. A DateBound may also be
    // std::nullopt, which stands for an open start or end.
    Fetched quotes(const QString& ticker, DateBound start = midnight(2005, 1, 3), DateBound end = midnight(2005, 1, 5),
                   bool splits = true, bool dividends = true)
    {
        YahooDataSetFactory source;
        source.setAdjustsForSplits(splits);
        source.setAdjustsForDividends(dividends);
        return fetchOne(source, start, end, ticker);
    }

    // The target of the one request that the call sends.
    QByteArray targetOf(const std::function<void()>& call)
    {
        // The count before the call is also the index of the request to come: after three
        // requests, the next one is at index 3. If none arrives, value() gives an empty array, so
        // the comparison fails instead of reading past the end.
        const int before = server.requestCount();
        call();
        EXPECT_EQ(server.requestCount(), before + 1);
        return server.targets().value(before);
    }

    Fetched rates(const QString& ticker, DateBound start = midnight(2005, 1, 3), DateBound end = midnight(2005, 1, 5))
    {
        OandaForexDataSetFactory source;
        return fetchOne(source, start, end, ticker);
    }

    // Declared before the addresses and so destroyed after them: the settings stop naming this
    // server before it goes away.
    LocalHttpServer server;
    std::unique_ptr<ScopedDefaults> addresses;
};

// --- Quotes ----------------------------------------------------------------------------------

TEST_F(DownloadSourceTest, QuotesRequestsAskForTheTickerAndPeriodByteForByte)
{
    // Fixes the present for the case with an open end: 27 March 2006 and seven days make 3 April,
    // hence d=3&e=03&f=2006.
    const ScopedClock clock(QDateTime(QDate(2006, 3, 27), QTime(12, 0), QTimeZone("America/New_York")));
    struct Case { QString ticker; DateBound start, end; QByteArray target; };
    // Months count from 0 and days have two digits: 3 January is a=0&b=03 and 30 December is
    // d=11&e=30. The ticker appears twice, as s and as z, and must be encoded in both places. The
    // dot of BRK.B stays as it is.
    const Case cases[] = {
        {"ABC", midnight(2005, 1, 3), midnight(2005, 12, 30),
         "/table.csv?s=ABC&a=0&b=03&c=2005&d=11&e=30&f=2005&g=d&q=q&y=0&z=ABC&x=.csv"},
        {"ABC", midnight(2005, 1, 3), midnight(2005, 1, 5),
         "/table.csv?s=ABC&a=0&b=03&c=2005&d=0&e=05&f=2005&g=d&q=q&y=0&z=ABC&x=.csv"},
        // An open end asks up to a week from now.
        {"ABC", midnight(2006, 3, 1), std::nullopt,
         "/table.csv?s=ABC&a=2&b=01&c=2006&d=3&e=03&f=2006&g=d&q=q&y=0&z=ABC&x=.csv"},
        // A ticker cannot change the request: what an address would read is encoded.
        {"A&B", midnight(2005, 1, 3), midnight(2005, 1, 5),
         "/table.csv?s=A%26B&a=0&b=03&c=2005&d=0&e=05&f=2005&g=d&q=q&y=0&z=A%26B&x=.csv"},
        {"^XYZ", midnight(2005, 1, 3), midnight(2005, 1, 5),
         "/table.csv?s=%5EXYZ&a=0&b=03&c=2005&d=0&e=05&f=2005&g=d&q=q&y=0&z=%5EXYZ&x=.csv"},
        {"X#Y=1", midnight(2005, 1, 3), midnight(2005, 1, 5),
         "/table.csv?s=X%23Y%3D1&a=0&b=03&c=2005&d=0&e=05&f=2005&g=d&q=q&y=0&z=X%23Y%3D1&x=.csv"},
        {"BRK.B", midnight(2005, 1, 3), midnight(2005, 1, 5),
         "/table.csv?s=BRK.B&a=0&b=03&c=2005&d=0&e=05&f=2005&g=d&q=q&y=0&z=BRK.B&x=.csv"},
    };
    // The fetched result is dropped, as only the request matters here and the test sets no reply.
    for (const Case& c : cases)
        EXPECT_EQ(targetOf([&] { quotes(c.ticker, c.start, c.end); }), c.target) << c.ticker.toStdString();
}

TEST_F(DownloadSourceTest, QuotesRepliesGiveTheirBarsOldestFirstOrTheirFailureText)
{
    // The flag both goes to splits and dividends together, so no case mixes them. A case fills
    // either bars or failure and leaves the other empty.
    struct Case { const char* what; QByteArray body; int status; bool both; QStringList bars; QString failure; };
    // Two different texts: this one is for a reply that has content but yields no bars, whatever
    // its status, so the 404 page gets it too. The other is for a reply without any content.
    const QString formatted = YahooDataSetFactory::incorrectlyFormattedText(QStringLiteral("ABC"));
    const QString retrieved = YahooDataSetFactory::notRetrievedText(QStringLiteral("ABC"));
    // In the adjusted case, 4 January closes at 12.5 with an adjusted close of 6.25, a factor of
    // 0.5. Prices are multiplied by it (open 12.3 becomes 6.15) and the volume is divided by it
    // (1,200,000 becomes 2,400,000). The other two days have factor 1 and keep their raw bars. A
    // bad line costs only its own bar; the reply fails as a whole only when the header is not
    // accepted or no bar is left.
    const Case cases[] = {
        {"adjusted for both: the factor adjusted close / close", quotesReply, 200, true,
         {rawBars[0], "2005-01-04 6.15 6.3 6.1 6.25 2400000", rawBars[2]}, {}},
        {"not adjusted for both: as they are", quotesReply, 200, false, rawBars, {}},
        {"line ends with carriage returns", QByteArray(quotesReply).replace("\n", "\r\n"), 200, false, rawBars, {}},
        {"a garbled line is dropped",
         QByteArray(quotesReply).replace("4-Jan-05,12.30,12.60", "4-Jan-05,12.30,x12.60"), 200, false,
         {rawBars[0], rawBars[2]}, {}},
        {"a short line takes nothing from the next",
         QByteArray(quotesReply).replace("5-Jan-05,12.50,12.80,12.40,12.70,1500000,12.70", "5-Jan-05,12.50,12.80"),
         200, false, {rawBars[0], rawBars[1]}, {}},
        {"other day forms", "Date,Open,High,Low,Close,Volume,Adj Close\n03-jan-05,1,2,0.5,1.5,10,1.5\n", 200, false,
         {"2005-01-03 1 2 0.5 1.5 10"}, {}},
        {"no header before Volume", "Volume\n3-Jan-05,1,2,0.5,1.5,10,1.5\n", 200, false, {}, formatted},
        {"without Volume", "Date,Open,High,Low,Close\n3-Jan-05,1,2,0.5,1.5\n", 200, false, {}, formatted},
        {"only the header", "Date,Open,High,Low,Close,Volume,Adj Close\n", 200, false, {}, formatted},
        {"an error page", "<html>Not found</html>", 404, false, {}, formatted},
        {"no UTF-8", QByteArray(quotesReply).replace("Date", "D\xff\xfe"), 200, false, {}, formatted},
        {"an empty reply", "", 200, false, {}, retrieved},
    };
    for (const Case& c : cases) {
        server.answerEverything(c.body, c.status);
        expectFetched(quotes(QStringLiteral("ABC"), midnight(2005, 1, 3), midnight(2005, 1, 5), c.both, c.both),
                      c.bars, c.failure, midnight(2005, 1, 3), midnight(2005, 1, 5), c.what);
    }
}

// Both adjustments are on by default in quotes(), so a factor is really looked for. On 4 January
// it would be 1 / 0, and on 3 January 0 / 1, which would wipe out the prices and leave the volume
// divided by zero. The volumes 5,000,000,000 and -5 end at the two limits.
TEST_F(DownloadSourceTest, QuotesPricesWithoutAUsableFactorStayAsTheyAre)
{
    // A header before "Volume" and two lines whose factor cannot be used (close 0, adjusted close
    // 0): the prices are kept, and volumes are limited to 0 to 4,294,967,295.
    server.answerEverything("Date,Volume\n4-Jan-05,1,2,0.5,0,5000000000,1\n3-Jan-05,1,2,0.5,1,-5,0\n");
    const Fetched f = quotes(QStringLiteral("ABC"));
    ASSERT_TRUE(f.set) << f.failure.toStdString();
    EXPECT_EQ(barTexts(*f.set), QStringList({"2005-01-03 1 2 0.5 1 0", "2005-01-04 1 2 0.5 0 4294967295"}));
}

// Covers two ways to get nothing: a port where no connection is expected to succeed, then a server
// that is reached but keeps silent. Both must end in the same text as an empty reply.
TEST_F(DownloadSourceTest, NoConnectionOrNoAnswerInTimeIsNotRetrieved)
{
    const QString retrieved = YahooDataSetFactory::notRetrievedText(QStringLiteral("ABC"));
    useBaseAddress(QStringLiteral("http://127.0.0.1:%1/").arg(LocalHttpServer::closedPort()));
    EXPECT_EQ(quotes(QStringLiteral("ABC")).failure, retrieved);

    useBaseAddress(server.baseAddress());
    server.setSilent(true);
    // The timeout is set through a static call and outlasts this test, so the previous value is
    // kept and put back as soon as the fetch returns.
    const auto previous = UrlLoader::setTimeout(std::chrono::milliseconds(300));
    QElapsedTimer timer;
    timer.start();
    const Fetched f = quotes(QStringLiteral("ABC"));
    const qint64 elapsed = timer.elapsed();
    UrlLoader::setTimeout(previous);
    EXPECT_EQ(f.failure, retrieved);
    // The silent server did get the request, and a timeout does not lead to a second try. The
    // earlier fetch went to another port and does not count here.
    EXPECT_EQ(server.requestCount(), 1);
    // The lower bound shows that the fetch waited for the timeout, with 50 ms of slack for timer
    // precision. The upper one is wide enough for a slow machine, yet shows that the fetch gave
    // up.
    EXPECT_GE(elapsed, 250);
    EXPECT_LT(elapsed, 10000);
}

// A template source whose address hook gives no address, with or without a text of its own.
class NoAddressSource : public URLDataSetFactory {
public:
    explicit NoAddressSource(QString reason) : reason_(std::move(reason)) {}
    // Borrowed from the quotes source; the texts compared in the test come from the template or
    // from the reason given here.
    const DataSourceClass& factoryClass() const override { return YahooDataSetFactory::dataSourceClass(); }
    std::optional<QUrl> URLForStartDate(const DateBound&, const DateBound&, const Stock&, QString& failure) override
    {
        // Set even when the reason is null, which is how the template is told that the hook has no
        // text of its own.
        failure = reason_;
        return std::nullopt;
    }
    bool addData(const QByteArray&, PriceDataSet&, const DateBound&, const DateBound&, const Stock&) override
    {
        // Without an address nothing is downloaded, so there are no bytes to add.
        return true;
    }

private:
    QString reason_;
};

TEST_F(DownloadSourceTest, WithoutAnAddressTheHooksOwnTextBeatsTheInvalidAddressText)
{
    const QString invalid = URLDataSetFactory::invalidURLText(QStringLiteral("ABC"));
    EXPECT_EQ(invalid, QStringLiteral("The data source provided an invalid URL for the stock 'ABC'. Please contact "
                                      "the developers of the data source to report this bug."));
    // Must exist before the first fetch, as the lines of all four failures are counted below.
    LogCapture log;
    NoAddressSource own(QStringLiteral("own reason"));
    EXPECT_EQ(fetchOne(own, midnight(2005, 1, 3), midnight(2005, 1, 5), QStringLiteral("ABC")).failure,
              QStringLiteral("own reason"));
    // Braces are needed: with parentheses, this line would declare a function instead of an
    // object.
    NoAddressSource none{QString()};
    EXPECT_EQ(fetchOne(none, midnight(2005, 1, 3), midnight(2005, 1, 5), QStringLiteral("ABC")).failure, invalid);
    // A base address that makes no valid address, and one that makes no absolute one.
    for (const QString& base : {QStringLiteral("http://quotes example/"), QStringLiteral("quotes/")}) {
        // The first base has a space in its host name; the second has no scheme, so the address
        // built on it stays relative.
        useBaseAddress(base);
        EXPECT_EQ(quotes(QStringLiteral("ABC")).failure, invalid) << base.toStdString();
    }
    // One line for each failed fetch: two from the hook and two from the base addresses. The first
    // line shows that a missing address is logged even when the caller gets the hook's own text.
    EXPECT_EQ(log.lines().size(), 4);
    EXPECT_EQ(log.lines().value(0), QStringLiteral("Invalid URL '(null)' in createPriceDataSetForStartDate:..."));
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(DownloadSourceTest, AnOpenStartIsACallersErrorForBothServices)
{
    // Service 0 is the quotes source and 1 the exchange-rate source.
    for (int service = 0; service < 2; ++service) {
        try {
            service == 0 ? quotes(QStringLiteral("ABC"), std::nullopt) : rates(QStringLiteral("EUR_USD"), std::nullopt);
            // Reached only if the call returns. An open start must come out of the fetch as an
            // exception, not as a failure text in its result.
            ADD_FAILURE() << service;
        } catch (const Exception& e) {
            EXPECT_EQ(e.name(), ExceptionName::InvalidArgument);
        }
    }
    EXPECT_EQ(server.requestCount(), 0);
}

// --- Exchange rates --------------------------------------------------------------------------

TEST_F(DownloadSourceTest, RateRequestsAskForThePairAndPeriodByteForByte)
{
    // The open end of the GBP_JPY case counts from this day: a week later is 3 April 2006, sent as
    // 4/03/06.
    const ScopedClock clock(QDateTime(QDate(2006, 3, 27), QTime(12, 0), QTimeZone("America/New_York")));
    struct Case { QString ticker; DateBound start, end; QByteArray target; };
    // Dates are month, day and two-digit year, with the slashes encoded. The month counts from 1,
    // unlike in the quotes address, and has no leading zero, while the day has one: 3 January 2005
    // is 1%2F03%2F05. The pair is split at the underscore and each half encoded on its own, so
    // E&R_U#D gives exch=E%26R and expr=U%23D. The doubled && and the spelling epxr2 are part of
    // the expected bytes.
    const Case cases[] = {
        {"EUR_USD", midnight(2005, 1, 3), midnight(2005, 1, 5),
         "/convert/fxhistory?lang=en&date1=1%2F03%2F05&date=1%2F05%2F05&date_fmt=us&exch=EUR&exch2=&expr=USD&epxr2=&"
         "margin_fixed=0&&SUBMIT=Get+Table&format=CSV&redirected=1"},
        {"EUR_USD", midnight(2005, 1, 3), midnight(2005, 2, 28),
         "/convert/fxhistory?lang=en&date1=1%2F03%2F05&date=2%2F28%2F05&date_fmt=us&exch=EUR&exch2=&expr=USD&epxr2=&"
         "margin_fixed=0&&SUBMIT=Get+Table&format=CSV&redirected=1"},
        {"GBP_JPY", midnight(1999, 11, 9), std::nullopt,
         "/convert/fxhistory?lang=en&date1=11%2F09%2F99&date=4%2F03%2F06&date_fmt=us&exch=GBP&exch2=&expr=JPY&epxr2=&"
         "margin_fixed=0&&SUBMIT=Get+Table&format=CSV&redirected=1"},
        {"E&R_U#D", midnight(2005, 1, 3), midnight(2005, 1, 5),
         "/convert/fxhistory?lang=en&date1=1%2F03%2F05&date=1%2F05%2F05&date_fmt=us&exch=E%26R&exch2=&expr=U%23D&"
         "epxr2=&margin_fixed=0&&SUBMIT=Get+Table&format=CSV&redirected=1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(targetOf([&] { rates(c.ticker, c.start, c.end); }), c.target) << c.ticker.toStdString();
}

TEST_F(DownloadSourceTest, AMalformedPairFailsWithItsOwnTextAndSendsNothing)
{
    // In turn: no underscore, a second half too short, a third part, a first half too long, and
    // either half empty. E&R_U#D passes above, so it is the lengths that count, not whether the
    // characters are letters.
    for (const QString ticker : {"EURUSD", "EUR_US", "EUR_USD_X", "EURO_USD", "_USD", "EUR_"}) {
        const Fetched f = rates(ticker);
        EXPECT_FALSE(f.set);
        EXPECT_EQ(f.failure, QStringLiteral("The ticker '%1' is invalid. It should include two currency symbols, "
                                            "separated by an underscore.")
                                 .arg(ticker));
    }
    // The pair is checked before anything is sent, so a malformed one costs no request.
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(DownloadSourceTest, RatePagesGiveTheirDailyAveragesInDateOrderOrTheirFailureText)
{
    // There is no status field: each page is sent with 200, so even the error page has to be
    // refused by its content. One flag is enough for failures, as they share a single text.
    struct Case { const char* what; QByteArray body; QStringList bars; bool fails; };
    // Bars come from the day lines of the block after "Daily averages:". That heading is not found
    // at the very start of a page, which is why the short pages begin with "x ". In the sorting
    // case the page lists 6, 4 and 3 January, and the bars come out as 3, 4 and 6. Months and days
    // may have one digit and a space may precede the rate, but the year needs four digits.
    const Case cases[] = {
        {"three days", ratesPage, rateBars, false},
        {"a garbled line is dropped", QByteArray(ratesPage).replace("01/04/2005,1.3366", "01/04/2005;1.3366"),
         {rateBars[0], rateBars[2]}, false},
        {"days out of order are sorted",
         QByteArray(ratesPage).replace("01/03/2005,1.3465", "01/06/2005,1.3").replace("01/05/2005", "01/03/2005"),
         {"2005-01-03 1.3264 1.3264 1.3264 1.3264 0", rateBars[1], "2005-01-06 1.3 1.3 1.3 1.3 0"}, false},
        {"a block without its end runs to the end of the page",
         "x Daily averages:\n<PRE>\n1/3/2005,1.5\n01/04/2005, 2\n", {"2005-01-03 1.5 1.5 1.5 1.5 0",
                                                                   "2005-01-04 2 2 2 2 0"}, false},
        {"a block without a day line", "x Daily averages: <PRE>\nno rates today\n</PRE>", {}, true},
        {"no daily averages", QByteArray(ratesPage).replace("Daily averages:", "Monthly averages:"), {}, true},
        {"the page starts with them", QByteArray(ratesPage).mid(ratesPage.indexOf("Daily")), {}, true},
        {"no block", "x Daily averages: 01/03/2005,1.3465", {}, true},
        {"an empty block", "x Daily averages: <PRE>\n </PRE>", {}, true},
        {"a two-digit year is no day here", QByteArray(ratesPage).replace("2005", "05"), {}, true},
        {"an error page", "<html>Not found</html>", {}, true},
    };
    for (const Case& c : cases) {
        server.answerEverything(c.body, 200, "text/html");
        const Fetched f = rates(QStringLiteral("EUR_USD"));
        if (c.fails) {
            EXPECT_FALSE(f.set) << c.what;
            EXPECT_EQ(f.failure, URLDataSetFactory::incorrectlyFormattedText(QStringLiteral("EUR_USD"))) << c.what;
            continue;
        }
        // Ends the whole test, not just this case, because the next line dereferences the set.
        ASSERT_TRUE(f.set) << c.what << ": " << f.failure.toStdString();
        EXPECT_EQ(barTexts(*f.set), c.bars) << c.what;
    }
}

}  // namespace
