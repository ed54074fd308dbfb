// Fetching random walks through the data-set factory, with every set stored in the price
// database, in a private home folder.
#include "foundation/CalendarDate.h"
#include "foundation/UserDefaults.h"
#include "marketdata/DataSetFactory.h"
#include "marketdata/DataSetFactoryDelegate.h"
#include "marketdata/PriceDatabase.h"
#include "marketdata/RandomWalkDataSetFactory.h"
#include "marketdata/StockList.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace qv;
using namespace qv::marketdata;

namespace {

// Turns the factory's callbacks into state that the benchmark's wait loop can poll. Both endings,
// success and failure as a whole, set done, because the loop has no other way out. After a failure
// as a whole, sets stays empty.
class Waiter : public DataSetFactoryDelegate {
public:
    void dataSetFactoryDidFinishCreatingDataSets(DataSetFactory& factory) override
    {
        sets = factory.availablePriceDataSets();
        done = true;
    }
    void dataSetFactoryDidFailCreatingDataSetsWithReason(DataSetFactory&, const QString&) override { done = true; }
    void dataSetFactoryDidFailCreatingDataSetForStockName(DataSetFactory&, const QString&, const QString&) override
    {
        // One stock failing does not end the wait; it is only counted, and the benchmark checks
        // the count afterwards.
        ++failures;
    }
    bool done = false;
    int failures = 0;
    QList<PriceDataSetPtr> sets;
};

// Stocks of 5,000 weekdays each: 1,000 whole weeks from a Monday.
void fetchAndStore(benchmark::State& state, bool intoEmptyDatabase)
{
    const int stocks = static_cast<int>(state.range(0));
    QStringList tickers;
    for (int i = 0; i < stocks; ++i) tickers << QStringLiteral("RW%1").arg(i);
    const StockList list(QStringLiteral("Bench"), tickers.join(QLatin1Char(' ')));
    const CalendarDate start = midnight(1990, 1, 1);
    // 1 January 1990 plus 6,999 days is the Sunday that closes week 1,000. As that day is no
    // weekday, the count of 5,000 bars is the same whether the end bound is included or not.
    const CalendarDate end = midnight(QDate(1990, 1, 1).addDays(6999));

    size_t bars = 0;
    for (auto _ : state) {
        if (intoEmptyDatabase) {
            state.PauseTiming();
            // The shared database is let go before its file is removed, and both happen with the
            // clock stopped, so that only fetching and storing are timed.
            PriceDatabase::resetSharedDatabase();
            QFile::remove(PriceDatabase::pathToDatabase());
            state.ResumeTiming();
        }
        auto factory = DataSetFactory::dataSetFactory(RandomWalkDataSetFactory::DisplayName);
        // This reference keeps the delegate alive through the wait, whatever the factory holds on
        // to.
        auto waiter = std::make_shared<Waiter>();
        factory->setDelegate(waiter);
        factory->createPriceDataSetsForStartDates(QList<DateBound>(stocks, start), QList<DateBound>(stocks, end), list);
        while (!waiter->done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Restarted in each pass, so the counter shows the bars of one pass: 500 stocks of 5,000
        // bars give 2,500,000.
        bars = 0;
        for (const PriceDataSetPtr& s : waiter->sets) bars += s->numberOfEntries();
        // The size is compared as well, since a failure as a whole leaves failures at 0 but sets
        // empty.
        if (waiter->failures != 0 || waiter->sets.size() != stocks) state.SkipWithError("some stocks failed");
    }
    state.counters["bars"] = static_cast<double>(bars);
    state.counters["file MB"] = static_cast<double>(QFileInfo(PriceDatabase::pathToDatabase()).size()) / 1e6;
}

// Into a database without the sets, and then over the sets that the run before stored.
void intoAnEmptyDatabase(benchmark::State& state)
{
    fetchAndStore(state, true);
}
void replacingStoredSets(benchmark::State& state)
{
    fetchAndStore(state, false);
}
// Wall-clock time is needed because the waiting thread sleeps in the event loop, which CPU time
// would leave out.
BENCHMARK(intoAnEmptyDatabase)->Arg(500)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond)->UseRealTime();
// Relies on benchmarks running in the order of registration: the sets to replace come from the
// benchmark above. Selected alone, its first repetition would start without them.
BENCHMARK(replacingStoredSets)->Arg(500)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    // The variables must be set before anything works out a path from them, hence before the
    // application object and the defaults exist.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    QCoreApplication app(argc, argv);
    setDefaultTimeZone(QTimeZone("America/New_York"));
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setStorageFile(home.filePath(QStringLiteral("defaults.ini")));
    // The walk alone, every set stored: the database is written, never read first.
    defaults.setInteger(2, DataSetFactory::DataRetrievalBehaviorKey);
    defaults.setInteger(1, DataSetFactory::AddNewDataToDatabaseKey);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
