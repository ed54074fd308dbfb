#pragma once

#include "app/ChartsWindowController.h"
#include "marketdata/DataSetFactory.h"
#include "tests/app/common/RecordingAlertPresenter.h"

#include <QStringList>
#include <condition_variable>
#include <mutex>

namespace qv::test {

// Answers its one ticker with a set of the given number of weekdays from 3 March 2008 on, the
// close of day i being 10 + i; fails every other ticker with "no prices for TICKER". A gated
// source holds every request until the test opens it.
class ChartPrices : public marketdata::DataSetFactory {
public:
    ChartPrices(QString ticker, int entries, bool gated = false)
        : ticker_(std::move(ticker)), entries_(entries), gated_(gated)
    {
    }
    ~ChartPrices() override { open(); }

    void open();
    int requests() const;

    std::shared_ptr<marketdata::PriceDataSet> createPriceDataSetForStartDate(const DateBound& start, const DateBound& end,
                                                                             const QString& ticker,
                                                                             QString& failure) override;

private:
    QString ticker_;
    int entries_;
    bool gated_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool opened_ = false;
    int requests_ = 0;
};

// A charts controller whose plotting takes its prices from a ChartPrices source, with every alert
// recorded. The controller's only plot is "Plot"; plots() sets the plots from (name, expression)
// pairs.
struct ChartsFixture {
    RecordingAlertPresenter alerts;
    std::shared_ptr<ChartPrices> source;
    app::ChartsWindowController charts;
    int factoriesMade = 0;

    explicit ChartsFixture(int entries = 10, bool gated = false);
    ~ChartsFixture();

    void plots(const QList<std::pair<QString, QString>>& namesAndExpressions);
    // Presses the plot button and waits until the cycle is idle and its workers are back.
    bool plot();
    // The titles and messages of the recorded sheets, "TITLE | MESSAGE".
    QStringList sheets() const;
    // The plot's points as "DAY=VALUE".
    QStringList points(const QString& name) const;
};

// Waits until no data-request worker runs and what they posted has been handled.
bool drainWorkers();

}  // namespace qv::test
