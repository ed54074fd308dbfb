#pragma once

#include "marketdata/DataSourceClass.h"
#include "marketdata/SingleSourceDataSetFactory.h"
#include "simulation/TradeStrategy.h"
#include "tests/marketdata/MarketDataTestSupport.h"

#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace qv::test {

// What a scripted source answers: per ticker a number of weekday bars ending on the script's
// last day (0 an empty set, -1 no set), closes rising by one a day. While held, its workers
// wait until the script is released. It records the bounds each ticker was asked for.
class SourceScript {
public:
    static std::shared_ptr<SourceScript> make(QMap<QString, int> bars, QDate lastDay = QDate(2007, 3, 5));

    void hold();
    void release();
    QPair<DateBound, DateBound> boundsOf(const QString& ticker) const;
    int requests() const;

    std::shared_ptr<marketdata::PriceDataSet> answer(const DateBound& start, const DateBound& end,
                                                     const QString& ticker, QString& failure);

private:
    QMap<QString, int> bars_;
    QDate lastDay_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool held_ = false;
    QMap<QString, QPair<DateBound, DateBound>> bounds_;
    int requests_ = 0;
};

// A data source over a script; the registered class answers from the script set last.
class ScriptedSource : public marketdata::SingleSourceDataSetFactory {
public:
    explicit ScriptedSource(std::shared_ptr<SourceScript> script) : script_(std::move(script)) {}
    ScriptedSource();

    static const marketdata::DataSourceClass& dataSourceClass();
    const marketdata::DataSourceClass& factoryClass() const override { return dataSourceClass(); }
    static void setRegisteredScript(std::shared_ptr<SourceScript> script);

    std::shared_ptr<marketdata::PriceDataSet> createPriceDataSetForStartDate(const DateBound& startDate,
                                                                             const DateBound& endDate,
                                                                             const QString& stockString,
                                                                             QString& failureString) override;

private:
    std::shared_ptr<SourceScript> script_;
};

// A compiled strategy of market-open buy rules, one per expression text; fails the test when one
// does not compile.
sim::TradeStrategyPtr strategy(const QString& name, const QStringList& buyRules);

}  // namespace qv::test
