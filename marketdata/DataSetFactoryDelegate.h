#pragma once

#include <QString>

namespace qv::marketdata {

class DataSetFactory;

// Receives a data-set factory's reports, all on the main thread. Every report is optional: the
// default does nothing.
class DataSetFactoryDelegate {
public:
    virtual ~DataSetFactoryDelegate() = default;

    // Once, before any worker starts.
    virtual void dataSetFactoryDidBeginCreatingDataSets(DataSetFactory& factory) { (void)factory; }
    // After every arrival but the last.
    virtual void dataSetFactoryDidMakeProgressCreatingDataSets(DataSetFactory& factory, float percent)
    {
        (void)factory, (void)percent;
    }
    // For every stock without a set, before that arrival's progress or final report.
    virtual void dataSetFactoryDidFailCreatingDataSetForStockName(DataSetFactory& factory,
                                                                  const QString& stockName,
                                                                  const QString& reason)
    {
        (void)factory, (void)stockName, (void)reason;
    }
    // After the last arrival, when at least one set was made.
    virtual void dataSetFactoryDidFinishCreatingDataSets(DataSetFactory& factory) { (void)factory; }
    // After the last arrival, when no set was made at all.
    virtual void dataSetFactoryDidFailCreatingDataSetsWithReason(DataSetFactory& factory, const QString& reason)
    {
        (void)factory, (void)reason;
    }
    // At once, from within cancelDataSetCreation.
    virtual void dataSetFactoryDidCancelCreatingDataSets(DataSetFactory& factory) { (void)factory; }
};

}  // namespace qv::marketdata
