#pragma once

#include "PriceDataSet.h"
#include "Stock.h"
#include "StockList.h"
#include "foundation/CalendarDate.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace qv::marketdata {

class DataSetFactoryDelegate;
class DataSourceClass;

// The base of every data source. An instance serves one request: it creates one price data set
// per stock on worker threads, at most four at a time, and reports to its delegate on the main
// thread. Instances are always held by std::shared_ptr; a factory stays alive until every worker
// it started has reported back, also when its owner has let it go.
//
// The class side holds the registry of data sources by display name and builds the source that
// the user defaults select.
class DataSetFactory : public std::enable_shared_from_this<DataSetFactory> {
public:
    DataSetFactory();
    virtual ~DataSetFactory();
    DataSetFactory(const DataSetFactory&) = delete;
    DataSetFactory& operator=(const DataSetFactory&) = delete;

    // --- Registry (main thread at start; afterwards only read) ---

    // Adds a source; a name that is taken is refused with a log line. Posts
    // "AvailableDataSourcesDidChange" when the name was added.
    static void registerDataSourceName(const QString& name, const DataSourceClass& factoryClass);
    static const DataSourceClass* registeredClassForDataSourceName(const QString& name);
    // The first name, in registration order, under which the class is registered. Raises
    // "NSRangeException" for a class registered under no name.
    static QString registeredDataSourceNameForFactoryClass(const DataSourceClass& factoryClass);
    // The built-in sources first, then the others in the order they were registered.
    static QStringList availableDataSourceNames();
    static QString defaultDataSourceName();

    // A new source built from the user defaults: the selected source and the database source in
    // the order of "DataRetrievalBehaviorKey", combined. Raises "InvalidState" for a retrieval
    // setting other than 0 to 3.
    static std::shared_ptr<DataSetFactory> dataSetFactory();
    // The same with the given display name in place of the selected one.
    static std::shared_ptr<DataSetFactory> dataSetFactory(const QString& selectedDataSourceName);

    // --- One request (main thread) ---

    void setDelegate(const std::shared_ptr<DataSetFactoryDelegate>& delegate);
    std::shared_ptr<DataSetFactoryDelegate> delegate() const;

    // The i-th stock gets the i-th start and end bound; stocks beyond the shortest of the three
    // lists are not fetched. Returns at once; the outcome arrives through the delegate.
    void createPriceDataSetsForStartDates(const QList<DateBound>& startDates, const QList<DateBound>& endDates,
                                          const StockList& stockList);
    // The sets of the finished request in stock-list order; failed stocks have no entry.
    const QList<PriceDataSetPtr>& availablePriceDataSets() const { return availablePriceDataSets_; }
    bool failuresDidOccur() const { return failuresDidOccur_; }
    // One text per failed stock, in order of arrival.
    const QStringList& failureReasons() const { return failureReasons_; }
    // Reports the cancel at once; workers already running finish and their results are dropped.
    // Does nothing once the request has finished or failed.
    void cancelDataSetCreation();

    // --- The primitive every source implements ---

    // Runs on a worker thread, possibly on several at once for different stocks. Each bound is
    // midnight of its day or the null marker. Without a set, sets the failure text to a readable
    // sentence that names the ticker.
    virtual std::shared_ptr<PriceDataSet> createPriceDataSetForStartDate(const DateBound& startDate,
                                                                         const DateBound& endDate,
                                                                         const QString& stockString,
                                                                         QString& failureString) = 0;

    // User-default keys read by dataSetFactory.
    static inline const QString SelectedStockDataSourceKey = QStringLiteral("SelectedStockDataSourceKey");
    static inline const QString DataAdjustmentOptionKey = QStringLiteral("DataAdjustmentOptionKey");
    static inline const QString AddNewDataToDatabaseKey = QStringLiteral("AddNewDataToDatabaseKey");
    static inline const QString DataRetrievalBehaviorKey = QStringLiteral("DataRetrievalBehaviorKey");

    static inline const QString AvailableDataSourcesDidChangeNotification =
        QStringLiteral("AvailableDataSourcesDidChange");

    // The reason of the total-failure report.
    static inline const QString NoDataSetsCreatedReason = QStringLiteral(
        "No data sets could be created. Try changing to another data source and/or check that the tickers "
        "entered are valid.");
    // The failure text of a stock whose source threw.
    static QString unexpectedErrorText();
    static QString supportEmailAddress();

private:
    enum class State { Idle, Creating, Finished, Failed, Cancelled };
    struct Arrival;

    void startChunk();
    void startWorker(qsizetype id, const Stock& stock, const DateBound& start, const DateBound& end);
    void handleArrival(Arrival& arrival, std::shared_ptr<DataSetFactoryDelegate>& workerDelegate);
    static void runWorker(const std::shared_ptr<DataSetFactory>& factory, Arrival& arrival,
                          const DateBound& start, const DateBound& end);

    QList<PriceDataSetPtr> availablePriceDataSets_;
    std::weak_ptr<DataSetFactoryDelegate> delegate_;
    bool dataSetCreationIsCancelled_ = false;
    uint32_t numDataSetsCreated_ = 0;
    uint32_t numPriceDataSets_ = 0;
    uint32_t numDataSetsCreatedInChunk_ = 0;
    uint32_t numDataSetsInChunk_ = 0;
    QList<DateBound> startDates_;
    QList<DateBound> endDates_;
    StockList stockList_;
    bool failuresDidOccur_ = false;
    QStringList failureReasons_;

    QList<Stock> stocks_;
    QList<PriceDataSetPtr> results_;  // one slot per started stock; null until its set arrives
    State state_ = State::Idle;
    uint64_t request_ = 0;  // arrivals of an earlier request on this factory are dropped
};

}  // namespace qv::marketdata
