// The configured source end to end: the quotes service at a local server, the price database
// first, storing on. What a first request downloads, the next one reads from the database.
// (Not among the thread-sanitizer tests: the network managers of the workers synchronise inside
// Qt's libraries, which that sanitizer cannot see into. The file source's run in threads/ takes
// the same way through the workers without a network.)
#include "LocalHttpServer.h"
#include "MarketDataTestSupport.h"

#include "marketdata/DataSetFactory.h"
#include "marketdata/PriceDatabase.h"
#include "marketdata/StockList.h"
#include "marketdata/YahooDataSetFactory.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::marketdata;
using namespace qv::test;

namespace {

class DownloadCacheTest : public ::testing::Test {
protected:
    DownloadCacheTest()
        : defaults({{DataSetFactory::SelectedStockDataSourceKey, YahooDataSetFactory::DisplayName},
                    {DataSetFactory::DataRetrievalBehaviorKey, 0},
                    {DataSetFactory::AddNewDataToDatabaseKey, 1},
                    {DataSetFactory::DataAdjustmentOptionKey, 3},
                    {YahooDataSetFactory::QuotesServiceBaseAddressKey, server.baseAddress()}})
    {
        server.answerEverything(sampleQuotesReply);
        // Nothing of an earlier run in the database.
        for (const char* ticker : {"CACHEA", "CACHEB", "NOSUCH"})
            PriceDatabase::sharedDatabase()->removePriceDataSetForStock(Stock(QString::fromLatin1(ticker)),
                                                                        YahooDataSetFactory::DisplayName, true, true);
    }
    void TearDown() override { drainWorkers(); }

    struct Result {
        QStringList reports;
        QList<PriceDataSetPtr> sets;
    };
    Result request(const QString& tickers, const CalendarDate& start, const CalendarDate& end)
    {
        const auto factory = DataSetFactory::dataSetFactory();
        const auto recorder = std::make_shared<ReportRecorder>();
        factory->setDelegate(recorder);
        const StockList list(QStringLiteral("Test"), tickers);
        const auto n = static_cast<int>(list.stocks().size());
        factory->createPriceDataSetsForStartDates(QList<DateBound>(n, start), QList<DateBound>(n, end), list);
        EXPECT_TRUE(waitUntil([&] { return recorder->ended(); }));
        EXPECT_FALSE(recorder->offMainThread);
        return {recorder->reports, factory->availablePriceDataSets()};
    }

    LocalHttpServer server;
    ScopedDefaults defaults;
};

TEST_F(DownloadCacheTest, AFirstRequestDownloadsAndStoresTheNextIsServedFromTheDatabase)
{
    const QStringList adjusted = {"2005-01-03 12 12.4 11.9 12.3 1000000", "2005-01-04 6.15 6.3 6.1 6.25 2400000",
                                  "2005-01-05 12.5 12.8 12.4 12.7 1500000"};
    const Result first = request(QStringLiteral("CACHEA CACHEB"), midnight(2005, 1, 3), midnight(2005, 1, 5));
    EXPECT_EQ(first.reports, QStringList({"begin", "progress 50", "finish"}));
    ASSERT_EQ(first.sets.size(), 2);
    EXPECT_EQ(barTexts(*first.sets[0]), adjusted);
    EXPECT_EQ(server.requestCount(), 2);
    const auto stored = PriceDatabase::sharedDatabase()->priceDataSetForStock(
        Stock(QStringLiteral("CACHEA")), YahooDataSetFactory::DisplayName, true, true);
    ASSERT_TRUE(stored);
    EXPECT_EQ(barTexts(*stored), adjusted);

    const Result again = request(QStringLiteral("CACHEA CACHEB"), midnight(2005, 1, 3), midnight(2005, 1, 5));
    EXPECT_EQ(again.reports, first.reports);
    ASSERT_EQ(again.sets.size(), 2);
    EXPECT_EQ(barTexts(*again.sets[1]), adjusted);
    EXPECT_EQ(server.requestCount(), 2);

    // A later end is not covered by what is stored: the service is asked again.
    const Result later = request(QStringLiteral("CACHEA CACHEB"), midnight(2005, 1, 3), midnight(2005, 1, 10));
    EXPECT_EQ(later.reports, first.reports);
    EXPECT_EQ(server.requestCount(), 4);
    for (const QByteArray& target : server.targets().mid(2)) EXPECT_TRUE(target.contains("&d=0&e=10&f=2005&")) << target.constData();

    // Without the service, the best the database holds, narrowed to what it holds.
    server.stop();
    const Result offline = request(QStringLiteral("CACHEA CACHEB"), midnight(2005, 1, 3), midnight(2005, 1, 20));
    EXPECT_EQ(offline.reports, first.reports);
    ASSERT_EQ(offline.sets.size(), 2);
    EXPECT_EQ(barTexts(*offline.sets[0]), adjusted);
    EXPECT_EQ(offline.sets[0]->startDate(), midnight(2005, 1, 3));
    EXPECT_EQ(offline.sets[0]->endDate(), midnight(2005, 1, 10));
    EXPECT_EQ(server.requestCount(), 4);
}

TEST_F(DownloadCacheTest, EachFailedStockReportsTheSourcesOwnTextWhenTheDatabaseHasNothing)
{
    server.answerEverything("<html>Not found</html>", 404);
    const Result r = request(QStringLiteral("NOSUCH"), midnight(2005, 1, 3), midnight(2005, 1, 5));
    EXPECT_EQ(r.reports, QStringList({"begin", "fail NOSUCH: No data could be retrieved for 'NOSUCH'.",
                                      "failed: " + DataSetFactory::NoDataSetsCreatedReason}));
    EXPECT_EQ(server.requestCount(), 1);
}

}  // namespace
