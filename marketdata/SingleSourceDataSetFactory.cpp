/*
 * Stores fetched sets in the shared price database when the source is told to, and keeps every
 * exception from that work away from the caller.
 */
#include "SingleSourceDataSetFactory.h"

#include "DataSourceClass.h"
#include "PriceDatabase.h"
#include "foundation/ExceptionLog.h"

namespace qv::marketdata {

SingleSourceDataSetFactory::SingleSourceDataSetFactory() = default;
SingleSourceDataSetFactory::~SingleSourceDataSetFactory() = default;

void SingleSourceDataSetFactory::updatePriceDatabaseForPriceDataSets(const QList<PriceDataSetPtr>& sets) const
{
    if (!addsDataToSharedDatabase_ || sets.isEmpty()) return;
    try {
        const std::shared_ptr<PriceDatabase> database = PriceDatabase::sharedDatabase();
        if (!database) return;
        const QString name = registeredDataSourceNameForFactoryClass(factoryClass());
        // Null sets are skipped. The try surrounds the whole loop, so when one set throws, those
        // after it are not stored.
        for (const PriceDataSetPtr& set : sets)
            if (set) database->addPriceDataSet(*set, name, adjustsForSplits_, adjustsForDividends_);
    } catch (...) {
        // Storing is a side effect of fetching: the sets are delivered all the same.
        logCurrentException();
    }
}

}  // namespace qv::marketdata
