#pragma once

#include "DataSetFactory.h"

namespace qv::marketdata {

class DataSourceClass;

// The base of every source that makes price data sets by itself, plug-in sources included. A
// source class supplies its class descriptor (dataSourceClass, by convention a static function of
// the same name) and the primitive; the flags are set right after construction, before a request.
class SingleSourceDataSetFactory : public DataSetFactory {
public:
    SingleSourceDataSetFactory();
    ~SingleSourceDataSetFactory() override;

    void setAdjustsForSplits(bool adjusts) { adjustsForSplits_ = adjusts; }
    bool adjustsForSplits() const { return adjustsForSplits_; }
    void setAdjustsForDividends(bool adjusts) { adjustsForDividends_ = adjusts; }
    bool adjustsForDividends() const { return adjustsForDividends_; }
    void setAddsDataToSharedDatabase(bool adds) { addsDataToSharedDatabase_ = adds; }
    bool addsDataToSharedDatabase() const { return addsDataToSharedDatabase_; }

    // The receiving object's class: its plain constructor and its class-level answers.
    virtual const DataSourceClass& factoryClass() const = 0;

    // Stores freshly made sets in the shared price database under the display name of this
    // source's class and its own two flags, when storing is on. A failure to store is logged and
    // goes no further: the sets are still good to deliver.
    void updatePriceDatabaseForPriceDataSets(const QList<PriceDataSetPtr>& sets) const;

private:
    bool adjustsForSplits_ = false;
    bool adjustsForDividends_ = false;
    bool addsDataToSharedDatabase_ = false;
};

}  // namespace qv::marketdata
