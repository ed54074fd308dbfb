#pragma once

#include "SingleSourceDataSetFactory.h"

namespace qv::marketdata {

// Reads the sets that a source stored in the shared price database under its display name and
// adjustment flags, trimmed and narrowed to the request. It never stores what it reads.
class DatabaseDataSetFactory : public SingleSourceDataSetFactory {
public:
    DatabaseDataSetFactory() = default;
    DatabaseDataSetFactory(QString dataSourceName, bool splitAdjust, bool dividendAdjust);
    static std::shared_ptr<DatabaseDataSetFactory> initWithDataSourceName(const QString& dataSourceName,
                                                                          bool splitAdjust, bool dividendAdjust);

    const QString& dataSourceName() const { return dataSourceName_; }
    bool splitAdjust() const { return splitAdjust_; }
    bool dividendAdjust() const { return dividendAdjust_; }

    // Answers YES to all three adjustment questions; not registered under any name.
    static const DataSourceClass& dataSourceClass();
    const DataSourceClass& factoryClass() const override { return dataSourceClass(); }

    std::shared_ptr<PriceDataSet> createPriceDataSetForStartDate(const DateBound& startDate, const DateBound& endDate,
                                                                 const QString& stockString,
                                                                 QString& failureString) override;

private:
    QString dataSourceName_;
    bool splitAdjust_ = false;
    bool dividendAdjust_ = false;
};

}  // namespace qv::marketdata
