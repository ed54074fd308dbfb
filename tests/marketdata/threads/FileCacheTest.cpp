// The file source end to end on the workers of two groups: the price database first, storing on.
// What the first request reads from the files, the next one reads from the database.
#include "MarketDataTestSupport.h"

#include "marketdata/DataSetFactory.h"
#include "marketdata/FileDataSetFactory.h"
#include "marketdata/StockList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::marketdata;
using namespace qv::test;

namespace {

TEST(FileCache, FilesReadOnTheWorkersAreStoredAndReadBackFromTheDatabase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Six tickers are more than one group of four, so the request needs a second group of two.
    const QStringList tickers = {"FC1", "FC2", "FC3", "FC4", "FC5", "FC6"};
    for (int i = 0; i < tickers.size(); ++i) {
        QFile file(dir.filePath(tickers[i] + QStringLiteral("__SPLITUNADJ__DIVUNADJ.csv")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Apart from the ticker, only the last field of the first day differs between the files,
        // so bars that got mixed up between tickers would be noticed.
        file.write("2005-01-03,1,2,0.5,1.5," + QByteArray::number(i) + "\n2005-01-04,1,2,0.5,1.6,7\n");
    }
    // The settings must be in place before the first request, because dataSetFactory() is called
    // without arguments and has only them to go by.
    const ScopedDefaults defaults({{DataSetFactory::SelectedStockDataSourceKey, FileDataSetFactory::DisplayName},
                                   {DataSetFactory::DataRetrievalBehaviorKey, 0},
                                   {DataSetFactory::AddNewDataToDatabaseKey, 1},
                                   {DataSetFactory::DataAdjustmentOptionKey, 0},
                                   {FileDataSetFactory::FileDataSetFactoryRootDirectoryKey, dir.path()}});
    // Each call makes a new factory and a new recorder, so the second request can't answer from
    // sets the first one still has in memory.
    const auto request = [&] {
        const auto factory = DataSetFactory::dataSetFactory();
        const auto recorder = std::make_shared<ReportRecorder>();
        factory->setDelegate(recorder);
        const auto n = static_cast<int>(tickers.size());
        factory->createPriceDataSetsForStartDates(QList<DateBound>(n, midnight(2005, 1, 3)),
                                                  QList<DateBound>(n, midnight(2005, 1, 4)),
                                                  StockList(QStringLiteral("Files"), tickers.join(QLatin1Char(' '))));
        EXPECT_TRUE(waitUntil([&] { return recorder->ended(); }));
        EXPECT_FALSE(recorder->offMainThread);
        EXPECT_EQ(recorder->reports.last(), QStringLiteral("finish"));
        QStringList bars;
        for (const PriceDataSetPtr& set : factory->availablePriceDataSets()) bars << barTexts(*set);
        return bars;
    };
    const QStringList fromFiles = request();
    // Six tickers with two days each give twelve bars. They come in ticker order, so index 10 is
    // the first day of the sixth ticker, whose last field is 5.
    ASSERT_EQ(fromFiles.size(), 12);
    EXPECT_EQ(fromFiles[10], QStringLiteral("2005-01-03 1 2 0.5 1.5 5"));
    // With the files gone the second request can only succeed from what was stored, and it must
    // match bar for bar, order included.
    for (const QString& ticker : tickers) QFile::remove(dir.filePath(ticker + QStringLiteral("__SPLITUNADJ__DIVUNADJ.csv")));
    EXPECT_EQ(request(), fromFiles);
    // The workers must be done before the settings and the directory go out of scope.
    drainWorkers();
}

}  // namespace
