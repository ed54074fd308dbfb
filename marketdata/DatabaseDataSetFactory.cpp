/*
 * Answers a price request from the shared database. The source name and the two adjustment flags
 * are fixed at construction and, with the ticker, select the stored set. That set is first cut to
 * the requested days, then its bounds are set to the overlap of request and store. No database, no
 * matching set and a thrown exception share one exit: a null set with a failure text.
 */
#include "DatabaseDataSetFactory.h"

#include "DataSourceClass.h"
#include "PriceDatabase.h"
#include "foundation/ExceptionLog.h"

namespace qv::marketdata {

DatabaseDataSetFactory::DatabaseDataSetFactory(QString dataSourceName, bool splitAdjust, bool dividendAdjust)
    : dataSourceName_(std::move(dataSourceName)), splitAdjust_(splitAdjust), dividendAdjust_(dividendAdjust)
{
}

std::shared_ptr<DatabaseDataSetFactory> DatabaseDataSetFactory::initWithDataSourceName(const QString& dataSourceName,
                                                                                       bool splitAdjust,
                                                                                       bool dividendAdjust)
{
    return std::make_shared<DatabaseDataSetFactory>(dataSourceName, splitAdjust, dividendAdjust);
}

const DataSourceClass& DatabaseDataSetFactory::dataSourceClass()
{
    // Built once on first use, so the reference keeps the one address by which descriptors are
    // compared. Its create() uses the default constructor, which sets no source name and leaves
    // both flags false.
    static const AdjustingDataSourceClass<DatabaseDataSetFactory> cls(QStringLiteral("DatabaseDataSetFactory"));
    return cls;
}

std::shared_ptr<PriceDataSet> DatabaseDataSetFactory::createPriceDataSetForStartDate(const DateBound& startDate,
                                                                                     const DateBound& endDate,
                                                                                     const QString& stockString,
                                                                                     QString& failureString)
{
    std::shared_ptr<PriceDataSet> set;
    try {
        if (const std::shared_ptr<PriceDatabase> database = PriceDatabase::sharedDatabase())
            set = database->priceDataSetForStock(Stock::stockWithTicker(stockString), dataSourceName_, splitAdjust_,
                                                 dividendAdjust_);
    } catch (...) {
        // A cache that cannot be used holds nothing: the next source is asked.
        logCurrentException();
        set = nullptr;
    }
    if (!set) {
        failureString = QStringLiteral(
            "The database does not contain the data required for the ticker '%1'. The database may contain data for "
            "some data for the ticker, but it does not correspond to the configuration of data source and data "
            "adjustments chosen. You could try changing to another data source, or modifying the data adjustments "
            "settings for splits and dividends, in order to retrieve data for the ticker from the database.")
                            .arg(stockString);
        return nullptr;
    }
    set->removeDatesBeforeDateAndAfterDate(startDate, endDate);

    // The later start and the earlier end win; a bound missing on one side gives way to the other.
    // If the set says 3 January to 28 June here and 1 February to 31 December was asked for, it
    // ends up with 1 February to 28 June.
    const DateBound stored = set->startDate();
    DateBound start = stored;
    if (startDate) start = (!stored || *stored < *startDate) ? startDate : stored;
    const DateBound storedEnd = set->endDate();
    DateBound end = storedEnd;
    if (endDate) end = (!storedEnd || *endDate < *storedEnd) ? endDate : storedEnd;
    set->setStartDate(start);
    set->setEndDate(end);
    return set;
}

}  // namespace qv::marketdata
