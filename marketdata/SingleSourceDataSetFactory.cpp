#include "SingleSourceDataSetFactory.h"

#include "DataSourceClass.h"
#include "PriceDatabase.h"
#include "foundation/Exception.h"
#include "foundation/Log.h"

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
        for (const PriceDataSetPtr& set : sets)
            if (set) database->addPriceDataSet(*set, name, adjustsForSplits_, adjustsForDividends_);
    } catch (const Exception& e) {
        Log::write(QStringLiteral("%1: %2").arg(e.name(), e.reason()));
    } catch (const std::exception& e) {
        Log::write(QStringLiteral("std::exception: %1").arg(QString::fromUtf8(e.what())));
    }
}

}  // namespace qv::marketdata
