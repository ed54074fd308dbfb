/*
 * Assembles the default settings for market data and registers them with the standard user
 * defaults. The map is built anew on each call, with the default source's abilities looked up in
 * the registry at that moment.
 */
#include "MarketDataDefaults.h"

#include "DataSetFactory.h"
#include "DataSourceClass.h"
#include "FileDataSetFactory.h"
#include "OandaForexDataSetFactory.h"
#include "YahooDataSetFactory.h"
#include "foundation/UserDefaults.h"

namespace qv::marketdata {

QVariantMap MarketDataDefaults::defaults()
{
    const QString source = DataSetFactory::defaultDataSourceName();
    // A null result is allowed for in the adjustment option below: 3 needs a descriptor that
    // adjusts for both splits and dividends, and every other case, null included, gives 0.
    const DataSourceClass* cls = DataSetFactory::registeredClassForDataSourceName(source);
    return {
        {DataSetFactory::SelectedStockDataSourceKey, source},
        {DataSetFactory::DataAdjustmentOptionKey, cls && cls->canAdjustForSplitsAndDividends() ? 3 : 0},
        {DataSetFactory::DataRetrievalBehaviorKey, 0},
        {DataSetFactory::AddNewDataToDatabaseKey, 1},
        {FileDataSetFactory::FileDataSetFactoryRootDirectoryKey, FileDataSetFactory::defaultRootDirectoryPath()},
        {YahooDataSetFactory::QuotesServiceBaseAddressKey, YahooDataSetFactory::DefaultQuotesServiceBaseAddress},
        {OandaForexDataSetFactory::ExchangeRateServiceBaseAddressKey,
         OandaForexDataSetFactory::DefaultExchangeRateServiceBaseAddress},
    };
}

void MarketDataDefaults::registerDefaults()
{
    UserDefaults::standardUserDefaults().registerDefaults(defaults());
}

}  // namespace qv::marketdata
