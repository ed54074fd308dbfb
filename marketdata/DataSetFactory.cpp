/*
 * Keeps a mutex-guarded registry of data sources, builds the composite factory that the user's
 * settings ask for, and runs requests that load one price data set per stock. A request starts
 * workers in chunks; each worker fills an Arrival and posts it to the main thread, where
 * handleArrival stores the result, reports to the delegate and starts the next chunk. Request
 * state is changed on the main thread without a lock, while workers write to their own Arrival. A
 * request number lets arrivals of a superseded request be recognised and dropped.
 */
#include "DataSetFactory.h"

#include "CompositeDataSetFactory.h"
#include "DataSetFactoryDelegate.h"
#include "DataSourceClass.h"
#include "DatabaseDataSetFactory.h"
#include "FileDataSetFactory.h"
#include "OandaForexDataSetFactory.h"
#include "RandomWalkDataSetFactory.h"
#include "YahooDataSetFactory.h"
#include "WorkerThreads.h"
#include "foundation/Exception.h"
#include "foundation/ExceptionLog.h"
#include "foundation/Log.h"
#include "foundation/MainThread.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"

#include <QHash>
#include <algorithm>
#include <exception>
#include <mutex>
#include <utility>

#ifndef QUORVANE_SUPPORT_EMAIL
#define QUORVANE_SUPPORT_EMAIL "support@quorvane.example"
#endif

namespace qv::marketdata {

// ---------------------------------------------------------------------------------------------
// Registry

namespace {

// Upper bound on the workers one request has outstanding: ten stocks run as chunks of 4, 4 and 2.
constexpr uint32_t chunkLimit = 4;

struct Registry {
    std::mutex mutex;
    QHash<QString, const DataSourceClass*> registeredDataSetFactories;
    // Holds the registration order, which the hash does not keep. Each name must be in both
    // containers, so they are changed together under the mutex.
    QStringList registeredDataSetNames;

    // The built-in sources, in the order the preferences list them. They are registered when the
    // registry is first used, before any plug-in source, and without a notification.
    Registry()
    {
        const std::pair<QString, const DataSourceClass*> builtIns[] = {
            {RandomWalkDataSetFactory::DisplayName, &RandomWalkDataSetFactory::dataSourceClass()},
            {YahooDataSetFactory::DisplayName, &YahooDataSetFactory::dataSourceClass()},
            {OandaForexDataSetFactory::DisplayName, &OandaForexDataSetFactory::dataSourceClass()},
            {FileDataSetFactory::DisplayName, &FileDataSetFactory::dataSourceClass()},
        };
        for (const auto& [name, cls] : builtIns) {
            registeredDataSetFactories.insert(name, cls);
            registeredDataSetNames.append(name);
        }
    }
};

Registry& registry()
{
    // A function-local static is constructed once even when several threads arrive together, so
    // the constructor can fill the containers without taking the mutex.
    static Registry r;
    return r;
}

}  // namespace

// The first registration of a name wins; a duplicate is logged and posts no notification. The
// registry stores the address of factoryClass, so that object must outlive every later lookup.
void DataSetFactory::registerDataSourceName(const QString& name, const DataSourceClass& factoryClass)
{
    Registry& r = registry();
    {
        std::lock_guard lock(r.mutex);
        if (r.registeredDataSetFactories.contains(name)) {
            Log::write(QStringLiteral("Attempt to add data source with name %1, which already exists.").arg(name));
            return;
        }
        r.registeredDataSetFactories.insert(name, &factoryClass);
        r.registeredDataSetNames.append(name);
    }
    // Posted after the lock's scope has closed: the mutex is not recursive, so an observer called
    // from here that asks for the available names would otherwise block on it.
    NotificationCenter::defaultCenter().post(AvailableDataSourcesDidChangeNotification);
}

const DataSourceClass* DataSetFactory::registeredClassForDataSourceName(const QString& name)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.registeredDataSetFactories.value(name, nullptr);
}

// Compares descriptors by address, not by class name. Walking the name list rather than the hash
// makes the earliest registered name win when one class has several. An unregistered class raises
// a Range exception.
QString DataSetFactory::registeredDataSourceNameForFactoryClass(const DataSourceClass& factoryClass)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (const QString& name : std::as_const(r.registeredDataSetNames))
        if (r.registeredDataSetFactories.value(name) == &factoryClass) return name;
    raise(ExceptionName::Range,
          QStringLiteral("The data-source class %1 is not registered under any name.").arg(factoryClass.className()));
}

QStringList DataSetFactory::availableDataSourceNames()
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.registeredDataSetNames;
}

QString DataSetFactory::defaultDataSourceName()
{
    return YahooDataSetFactory::DisplayName;
}

std::shared_ptr<DataSetFactory> DataSetFactory::dataSetFactory()
{
    return dataSetFactory(UserDefaults::standardUserDefaults().stringForKey(SelectedStockDataSourceKey));
}

std::shared_ptr<DataSetFactory> DataSetFactory::dataSetFactory(const QString& selectedDataSourceName)
{
    const UserDefaults& defaults = UserDefaults::standardUserDefaults();

    std::shared_ptr<SingleSourceDataSetFactory> selected;
    // An unknown name leaves selected null, which the retrieval settings below have to allow for.
    if (const DataSourceClass* cls = registeredClassForDataSourceName(selectedDataSourceName)) selected = cls->create();

    const int adjustment = defaults.integerForKey(DataAdjustmentOptionKey);
    // The setting combines two choices: 1 adjusts for splits, 2 for dividends, 3 for both, and any
    // other value for neither.
    const bool splits = adjustment == 1 || adjustment == 3;
    const bool dividends = adjustment == 2 || adjustment == 3;
    const bool store = defaults.integerForKey(AddNewDataToDatabaseKey) == 1;
    if (selected) {
        selected->setAdjustsForSplits(splits);
        selected->setAdjustsForDividends(dividends);
        selected->setAddsDataToSharedDatabase(store);
    }
    // Receives the same name and adjustments as the live source, so that both answer for the same
    // kind of data.
    auto database = DatabaseDataSetFactory::initWithDataSourceName(selectedDataSourceName, splits, dividends);

    // Without a selected source, settings 0 and 3 keep the database source and settings 1 and 2
    // leave a composite without sources, which fails every stock with its no-data text.
    QList<std::shared_ptr<DataSetFactory>> sources;
    // List order is preference order, because the composite returns the first covering set.
    // Setting 0 tries the database before the selected source, 1 reverses that, 2 uses the
    // selected source alone and 3 the database alone.
    switch (defaults.integerForKey(DataRetrievalBehaviorKey)) {
    case 0:
        sources << database;
        if (selected) sources << selected;
        break;
    case 1:
        if (selected) sources << selected << database;
        break;
    case 2:
        if (selected) sources << selected;
        break;
    case 3:
        sources << database;
        break;
    default:
        raise(QStringLiteral("InvalidState"),
              QStringLiteral("Invalid option for retrieval behavior in dataSetFactory method"));
    }
    return CompositeDataSetFactory::initWithDataSetFactories(sources);
}

// ---------------------------------------------------------------------------------------------
// One request

struct DataSetFactory::Arrival {
    // Copied from request_ when the worker starts, and compared with it again on arrival.
    uint64_t request = 0;
    // Index of the stock within the request, and so of its slot in results_.
    qsizetype id = 0;
    QString stock;  // the ticker text
    bool successFlag = false;
    QString failureString;
    PriceDataSetPtr set;
};

QString DataSetFactory::supportEmailAddress()
{
    return QStringLiteral(QUORVANE_SUPPORT_EMAIL);
}

QString DataSetFactory::unexpectedErrorText()
{
    return QStringLiteral("An unexpected error occurred while aquiring price data. Please use the program 'Console' "
                          "to determine the problem, and report it to the Quorvane developers (")
        + supportEmailAddress() + QStringLiteral(").");
}

DataSetFactory::DataSetFactory() = default;
DataSetFactory::~DataSetFactory() = default;

void DataSetFactory::setDelegate(const std::shared_ptr<DataSetFactoryDelegate>& delegate)
{
    delegate_ = delegate;
}

std::shared_ptr<DataSetFactoryDelegate> DataSetFactory::delegate() const
{
    return delegate_.lock();
}

// Resets all state of the previous request and begins a new one. Raising request_ makes arrivals
// still under way for an older request stale, so they cannot write into the new results. The three
// lists are matched by index.
void DataSetFactory::createPriceDataSetsForStartDates(const QList<DateBound>& startDates,
                                                      const QList<DateBound>& endDates, const StockList& stockList)
{
    QV_ASSERT(MainThread::isMainThread(), QStringLiteral("Price data sets must be requested on the main thread."));
    startDates_ = startDates;
    endDates_ = endDates;
    stockList_ = stockList;
    failureReasons_.clear();
    failuresDidOccur_ = false;
    numDataSetsCreated_ = 0;
    dataSetCreationIsCancelled_ = false;
    state_ = State::Creating;
    ++request_;

    // The delegate may let go of the factory while a report runs.
    const auto self = weak_from_this().lock();
    // The workers need shared ownership too: shared_from_this in startWorker throws for a factory
    // that no shared pointer holds.
    QV_ASSERT(self != nullptr, QStringLiteral("A data-set factory must be held by a shared pointer."));
    if (auto d = delegate_.lock()) d->dataSetFactoryDidBeginCreatingDataSets(*this);

    stocks_ = stockList_.stocks();
    // The shortest list decides, so that no index runs past an end: 5 stocks with 4 start dates
    // and 5 end dates give 4 requests.
    const qsizetype n = std::min({stocks_.size(), startDates_.size(), endDates_.size()});
    numPriceDataSets_ = static_cast<uint32_t>(n);
    results_.clear();
    results_.reserve(n);
    if (n > 0) startChunk();
}

// Runs at the start of a request and again once every arrival of the previous chunk has been
// handled. numDataSetsCreated_ is therefore also the index of the next stock: after a first chunk
// of 4, the next one starts at index 4.
void DataSetFactory::startChunk()
{
    const uint32_t first = numDataSetsCreated_;
    numDataSetsInChunk_ = std::min(numPriceDataSets_ - first, chunkLimit);
    numDataSetsCreatedInChunk_ = 0;
    for (uint32_t i = first; i < first + numDataSetsInChunk_; ++i) {
        const auto index = static_cast<qsizetype>(i);
        // The slot must exist before its worker can arrive, since handleArrival writes by index.
        // This keeps results in stock order whatever order the workers finish in.
        results_.append(nullptr);
        startWorker(index, stocks_.at(index), dailyBound(startDates_.at(index)), dailyBound(endDates_.at(index)));
    }
}

void DataSetFactory::startWorker(qsizetype id, const Stock& stock, const DateBound& start, const DateBound& end)
{
    // The worker keeps the factory and the delegate alive until its arrival has been handled.
    auto self = shared_from_this();
    auto workerDelegate = delegate_.lock();
    Arrival arrival;
    arrival.request = request_;
    arrival.id = id;
    arrival.stock = stock.tickerString();
    try {
        // The lambda takes copies, so the catch block below still has a complete arrival to post
        // if the thread cannot be started.
        WorkerThreads::startDetached(
            [self, workerDelegate, arrival, start, end]() mutable noexcept {
                runWorker(self, arrival, start, end);
                // Hand everything over by moving, so the last references drop on the main thread.
                try {
                    MainThread::post([self = std::move(self), workerDelegate = std::move(workerDelegate),
                                      arrival = std::move(arrival)]() mutable {
                        self->handleArrival(arrival, workerDelegate);
                    });
                } catch (...) {
                    // An exception leaving this noexcept lambda would end the process through
                    // std::terminate, so it is logged here.
                    logCurrentException();
                }
            });
    } catch (...) {
        logCurrentException();
        arrival.successFlag = false;
        arrival.failureString = unexpectedErrorText();
        // A worker that could not start still has to arrive as a failed stock; otherwise the chunk
        // would never fill up and the request would not go on.
        MainThread::post([self, workerDelegate, arrival]() mutable { self->handleArrival(arrival, workerDelegate); });
    }
}

// Turns every outcome of the source, exceptions included, into a filled Arrival. Workers of one
// chunk may call the same factory at the same time, so createPriceDataSetForStartDate must
// tolerate concurrent calls.
void DataSetFactory::runWorker(const std::shared_ptr<DataSetFactory>& factory, Arrival& arrival,
                               const DateBound& start, const DateBound& end)
{
    // Declared outside the try block so that text a source wrote before throwing "Failure" is
    // still available afterwards.
    QString failure;
    try {
        std::shared_ptr<PriceDataSet> set = factory->createPriceDataSetForStartDate(start, end, arrival.stock, failure);
        arrival.set = std::move(set);
    } catch (const Exception& e) {
        // A source's own "Failure" has set its failure text already and is not logged.
        if (e.name() != QStringLiteral("Failure")) {
            logCurrentException();
            failure = unexpectedErrorText();
        }
    } catch (...) {
        logCurrentException();
        failure = unexpectedErrorText();
    }
    // The set alone decides success; failure text written beside a returned set is ignored.
    arrival.successFlag = arrival.set != nullptr;
    if (!arrival.successFlag) {
        if (failure.isEmpty()) failure = QStringLiteral("No data could be retrieved for '%1'.").arg(arrival.stock);
        arrival.failureString = failure;
    }
}

void DataSetFactory::handleArrival(Arrival& arrival, std::shared_ptr<DataSetFactoryDelegate>& workerDelegate)
{
    // Drops the worker's hold on the delegate first, even for a stale arrival. The reports below
    // go through delegate_, so a delegate replaced or released meanwhile is respected.
    workerDelegate.reset();
    if (dataSetCreationIsCancelled_ || arrival.request != request_ || state_ != State::Creating) return;
    // A delegate may cancel, or even start a new request, from within a report.
    const auto stillCurrent = [this, request = request_] { return !dataSetCreationIsCancelled_ && request_ == request; };

    results_[arrival.id] = arrival.set;
    // Counts failed stocks as well, because completion and progress measure stocks handled, not
    // sets obtained.
    ++numDataSetsCreated_;

    if (!arrival.successFlag) {
        failureReasons_.append(arrival.failureString);
        failuresDidOccur_ = true;
        if (auto d = delegate_.lock())
            d->dataSetFactoryDidFailCreatingDataSetForStockName(*this, arrival.stock, arrival.failureString);
        if (!stillCurrent()) return;
    }

    if (numDataSetsCreated_ == numPriceDataSets_) {
        // Closes the gaps left by failed stocks, so from here on positions no longer match
        // stocks_: three stocks with the second failed leave two sets. One set is enough for the
        // request to finish successfully.
        results_.removeAll(nullptr);
        if (!results_.isEmpty()) {
            availablePriceDataSets_ = results_;
            // State and results are settled before the report, and nothing is touched after it, so
            // the delegate may start another request from within it.
            state_ = State::Finished;
            if (auto d = delegate_.lock()) d->dataSetFactoryDidFinishCreatingDataSets(*this);
        } else {
            state_ = State::Failed;
            if (auto d = delegate_.lock()) d->dataSetFactoryDidFailCreatingDataSetsWithReason(*this, NoDataSetsCreatedReason);
        }
        return;
    }

    // Stays below 100, since the last arrival has returned above; 3 of 4 stocks handled gives 75.
    const float percent = static_cast<float>(numDataSetsCreated_) / static_cast<float>(numPriceDataSets_) * 100.0f;
    if (auto d = delegate_.lock()) d->dataSetFactoryDidMakeProgressCreatingDataSets(*this, percent);
    if (!stillCurrent()) return;
    ++numDataSetsCreatedInChunk_;
    // Tested after the check above, so a delegate that cancels during the progress report prevents
    // the next chunk from starting.
    if (numDataSetsCreatedInChunk_ == numDataSetsInChunk_) startChunk();
}

// Does not interrupt running workers; they finish, and handleArrival discards what they bring. A
// request that has already finished or failed keeps its state and sends no cancel report.
void DataSetFactory::cancelDataSetCreation()
{
    QV_ASSERT(MainThread::isMainThread(), QStringLiteral("Price data creation must be cancelled on the main thread."));
    if (state_ == State::Finished || state_ == State::Failed) return;
    dataSetCreationIsCancelled_ = true;
    state_ = State::Cancelled;
    // Keeps the factory alive through the report, in case the delegate drops its last reference
    // there.
    const auto self = weak_from_this().lock();
    if (auto d = delegate_.lock()) d->dataSetFactoryDidCancelCreatingDataSets(*this);
}

}  // namespace qv::marketdata
