// The price database under workers that store and read at the same time.
#include "MarketDataTestSupport.h"
#include "VersionedSets.h"

#include "marketdata/PriceDatabase.h"

#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace qv;
using namespace qv::marketdata;

namespace {

// All threads share one PriceDatabase object. Each stores rising versions of its own ticker and
// after each store reads that ticker and the next thread's.
TEST(PriceDatabaseThreads, EightThreadsStoringAndReadingStayConsistent)
{
    QTemporaryDir dir;
    const std::shared_ptr<PriceDatabase> db = PriceDatabase::initWithFilePath(dir.filePath(QStringLiteral("p.qvdb")));
    ASSERT_TRUE(db);
    const QString source = QStringLiteral("Threads");
    constexpr int threads = 8;
    constexpr int versions = 25;
    std::atomic<int> torn = 0;
    std::atomic<int> failures = 0;

    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            const QString own = QStringLiteral("T%1").arg(t);
            // The tickers form a ring, with thread 7 reading T0, so each one is read by a thread
            // that does not write it.
            const QString neighbour = QStringLiteral("T%1").arg((t + 1) % threads);
            try {
                for (int v = 0; v < versions; ++v) {
                    db->addPriceDataSet(test::versionedSet(own, v), source, false, false);
                    const auto mine = db->priceDataSetForStock(Stock(own), source, false, false);
                    // No other thread writes this ticker, so the version just stored is the only
                    // right answer.
                    if (!mine || test::wholeVersion(*mine) != v) ++torn;
                    // The neighbour may not have stored yet, or be at any version, so only
                    // wholeness is asked.
                    if (const auto other = db->priceDataSetForStock(Stock(neighbour), source, false, false))
                        if (test::wholeVersion(*other) < 0) ++torn;
                }
            } catch (...) {
                // An exception that left the thread's function would end the whole program.
                ++failures;
            }
        });
    }
    for (std::thread& w : workers) w.join();

    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(torn.load(), 0);
    for (int t = 0; t < threads; ++t) {
        const auto set = db->priceDataSetForStock(Stock(QStringLiteral("T%1").arg(t)), source, false, false);
        ASSERT_TRUE(set);
        // The last version is 24, which has 25 bars.
        EXPECT_EQ(set->numberOfEntries(), size_t(versions));
    }
}

TEST(PriceDatabaseThreads, TheSharedDatabaseIsMadeOnceUnderARace)
{
    // Drops any shared database made earlier, so that the threads race for its making.
    PriceDatabase::resetSharedDatabase();
    std::vector<std::shared_ptr<PriceDatabase>> seen(8);
    std::vector<std::thread> workers;
    // Each thread writes only its own element of a vector sized beforehand, so no lock is needed.
    for (size_t i = 0; i < seen.size(); ++i)
        workers.emplace_back([&seen, i] { seen[i] = PriceDatabase::sharedDatabase(); });
    for (std::thread& w : workers) w.join();
    ASSERT_TRUE(seen[0]);
    for (const auto& db : seen) EXPECT_EQ(db, seen[0]);
    qv::test::waitUntil([] { return false; }, 50);  // lets the quit hook be connected on this thread
}

}  // namespace
