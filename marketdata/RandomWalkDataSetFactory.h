#pragma once

#include "RandomSource.h"
#include "SingleSourceDataSetFactory.h"

namespace qv::marketdata {

// Makes fictional daily bars for any ticker and period: a random walk of the close with a high,
// a low and an open around it and a walking volume, one bar per weekday. It never fails.
class RandomWalkDataSetFactory : public SingleSourceDataSetFactory {
public:
    static inline const QString DisplayName = QStringLiteral("Random (fictional data)");

    // Answers NO to every adjustment question.
    static const DataSourceClass& dataSourceClass();
    const DataSourceClass& factoryClass() const override { return dataSourceClass(); }

    std::shared_ptr<PriceDataSet> createPriceDataSetForStartDate(const DateBound& startDate, const DateBound& endDate,
                                                                 const QString& stockString,
                                                                 QString& failureString) override;

    // Replaces the process-wide generator that every walk draws from (nullptr: the C library's
    // rand()). Answers the one it replaced.
    static std::shared_ptr<RandomSource> setRandomSource(std::shared_ptr<RandomSource> source);
};

}  // namespace qv::marketdata
