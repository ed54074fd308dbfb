// The price database under workers that store and read at the same time.
#include "MarketDataTestSupport.h"

#include "marketdata/PriceDatabase.h"

#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace qv;
using namespace qv::marketdata;

namespace {

// Version v of a ticker's set: v + 1 bars, every one of them carrying v as its volume.
PriceDataSet version(const QString& ticker, int v)
{
    PriceDataSet set(Stock(ticker), midnight(2005, 1, 1), midnight(2005, 12, 31));
    for (int i = 0; i <= v; ++i)
        set.addDataEntry(PriceDataEntry(midnight(QDate(2005, 1, 3).addDays(i)), 1.0f + float(v), 2.0f, 0.5f, 1.5f,
                                        static_cast<uint32_t>(v)));
    return set;
}

// A set read back is one whole version of the ticker: its bar count matches the volume they carry.
bool wholeVersion(const PriceDataSet& set)
{
    if (set.numberOfEntries() == 0) return false;
    const uint32_t v = set.dataEntryAtIndex(0).volume;
    if (set.numberOfEntries() != v + 1) return false;
    for (const PriceDataEntry& e : set.entries())
        if (e.volume != v || e.open != 1.0f + float(v)) return false;
    return true;
}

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
            const QString neighbour = QStringLiteral("T%1").arg((t + 1) % threads);
            try {
                for (int v = 0; v < versions; ++v) {
                    db->addPriceDataSet(version(own, v), source, false, false);
                    const auto mine = db->priceDataSetForStock(Stock(own), source, false, false);
                    if (!mine || !wholeVersion(*mine) || mine->dataEntryAtIndex(0).volume != uint32_t(v)) ++torn;
                    if (const auto other = db->priceDataSetForStock(Stock(neighbour), source, false, false))
                        if (!wholeVersion(*other)) ++torn;
                }
            } catch (...) {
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
        EXPECT_EQ(set->numberOfEntries(), size_t(versions));
    }
}

TEST(PriceDatabaseThreads, TheSharedDatabaseIsMadeOnceUnderARace)
{
    PriceDatabase::resetSharedDatabase();
    std::vector<std::shared_ptr<PriceDatabase>> seen(8);
    std::vector<std::thread> workers;
    for (size_t i = 0; i < seen.size(); ++i)
        workers.emplace_back([&seen, i] { seen[i] = PriceDatabase::sharedDatabase(); });
    for (std::thread& w : workers) w.join();
    ASSERT_TRUE(seen[0]);
    for (const auto& db : seen) EXPECT_EQ(db, seen[0]);
    qv::test::waitUntil([] { return false; }, 50);  // lets the quit hook be connected on this thread
}

}  // namespace
