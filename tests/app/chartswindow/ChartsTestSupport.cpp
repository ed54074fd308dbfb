/*
 * Supplies the charts tests with a scripted price source and a controller wired to it. A plotting
 * asks the source from a worker thread while the test watches from the main thread, so the
 * source's gate and counter share one mutex. The fixture edits plots, runs a cycle to its end and
 * turns the results into text for comparison. Waiting for the workers matters as much as the
 * results, since a late answer could otherwise reach the next test.
 */
#include "ChartsTestSupport.h"

#include "foundation/MainThread.h"
#include "marketdata/PriceDataSet.h"
#include "marketdata/WorkerThreads.h"

#include <QTest>

namespace qv::test {

// The gate stays open afterwards, so later requests pass without waiting.
void ChartPrices::open()
{
    std::lock_guard lock(mutex_);
    opened_ = true;
    changed_.notify_all();
}

int ChartPrices::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

std::shared_ptr<marketdata::PriceDataSet> ChartPrices::createPriceDataSetForStartDate(const DateBound& start,
                                                                                       const DateBound& end,
                                                                                       const QString& ticker,
                                                                                       QString& failure)
{
    {
        std::unique_lock lock(mutex_);
        // Counted before the wait, so a held request already shows in requests(); the wait
        // releases the mutex meanwhile.
        ++requests_;
        if (gated_) changed_.wait(lock, [&] { return opened_; });
    }
    if (ticker != ticker_) {
        failure = QStringLiteral("no prices for %1").arg(ticker);
        return nullptr;
    }
    auto set = std::make_shared<marketdata::PriceDataSet>(marketdata::Stock(ticker), start, end);
    QDate day(2008, 3, 3);
    // Friday is day 5 and steps three days ahead: entry 4 is 7 March and entry 5 is Monday, 10
    // March. The start and end bounds do not limit the entries.
    for (int i = 0; i < entries_; ++i, day = day.addDays(day.dayOfWeek() == 5 ? 3 : 1)) {
        const float close = 10.0f + float(i);
        set->addDataEntry(marketdata::PriceDataEntry(midnight(day), close - 0.5f, close + 1.0f, close - 1.0f, close, 1000));
    }
    return set;
}

ChartsFixture::ChartsFixture(int entries, bool gated)
    : source(std::make_shared<ChartPrices>(QStringLiteral("AAA"), entries, gated))
{
    charts.setStockString(QStringLiteral("AAA"));
    charts.setDataSetFactoryProvider([this] {
        ++factoriesMade;
        return source;
    });
}

ChartsFixture::~ChartsFixture()
{
    // The gate has to open first, or a held worker would keep the drain waiting until it times
    // out. Both calls run while the controller and alerts still exist.
    source->open();
    drainWorkers();
}

void ChartsFixture::plots(const QList<std::pair<QString, QString>>& namesAndExpressions)
{
    while (!charts.plotNames().isEmpty()) charts.removePlot();
    for (const auto& [name, expression] : namesAndExpressions) {
        charts.addPlot();
        charts.changePlotName(name);
        charts.changePlotExpression(expression);
    }
}

bool ChartsFixture::plot()
{
    charts.plot();
    const bool idle = QTest::qWaitFor([&] { return !charts.isPlotting(); }, 20000);
    // The drain stands first so that it runs even when the cycle never became idle.
    return drainWorkers() && idle;
}

QStringList ChartsFixture::sheets() const
{
    QStringList texts;
    for (const auto& a : alerts.alerts)
        if (a.kind == RecordingAlertPresenter::Alert::Sheet) texts << a.title + QStringLiteral(" | ") + a.message;
    return texts;
}

QStringList ChartsFixture::points(const QString& name) const
{
    QStringList texts;
    for (const app::PlotPoint& p : charts.plotValueArraysDict().value(name))
        texts << QStringLiteral("%1=%2").arg(p.dayIndex).arg(double(p.value));
    return texts;
}

// The marker is posted only after the workers have ended, so it queues behind whatever they
// posted; once it has run, their answers have been handled too.
bool drainWorkers()
{
    const bool ended = marketdata::WorkerThreads::waitForAll(std::chrono::seconds(20));
    bool done = false;
    MainThread::post([&done] { done = true; });
    return QTest::qWaitFor([&] { return done; }, 20000) && ended;
}

}  // namespace qv::test
