#pragma once

#include "DataSetFactory.h"

namespace qv::marketdata {

// Asks its sources in order and returns the first set that covers the request; when none covers,
// the best of the others (latest last bar, then most bars, then the earlier source).
class CompositeDataSetFactory : public DataSetFactory {
public:
    explicit CompositeDataSetFactory(QList<std::shared_ptr<DataSetFactory>> dataSetFactories);
    static std::shared_ptr<CompositeDataSetFactory> initWithDataSetFactories(
        QList<std::shared_ptr<DataSetFactory>> dataSetFactories);

    const QList<std::shared_ptr<DataSetFactory>>& dataSetFactories() const { return dataSetFactories_; }

    std::shared_ptr<PriceDataSet> createPriceDataSetForStartDate(const DateBound& startDate, const DateBound& endDate,
                                                                 const QString& stockString,
                                                                 QString& failureString) override;

    // Both requested bounds are dates and the set's bounds enclose them.
    static bool setCoversRequest(const PriceDataSet& set, const DateBound& startDate, const DateBound& endDate);

private:
    QList<std::shared_ptr<DataSetFactory>> dataSetFactories_;
};

}  // namespace qv::marketdata
