#include "SignalsTestSupport.h"

#include "expressions/Table.h"
#include "foundation/MainThread.h"
#include "marketdata/WorkerThreads.h"
#include "simulation/TradeStrategyDescriptor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace qv::test {

using namespace qv::marketdata;

std::shared_ptr<SourceScript> SourceScript::make(QMap<QString, int> bars, QDate lastDay)
{
    auto script = std::make_shared<SourceScript>();
    script->bars_ = std::move(bars);
    script->lastDay_ = lastDay;
    return script;
}

void SourceScript::hold()
{
    std::lock_guard lock(mutex_);
    held_ = true;
}

void SourceScript::release()
{
    std::lock_guard lock(mutex_);
    held_ = false;
    released_.notify_all();
}

QPair<DateBound, DateBound> SourceScript::boundsOf(const QString& ticker) const
{
    std::lock_guard lock(mutex_);
    return bounds_.value(ticker);
}

int SourceScript::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

std::shared_ptr<PriceDataSet> SourceScript::answer(const DateBound& start, const DateBound& end, const QString& ticker,
                                                   QString& failure)
{
    int count;
    {
        std::unique_lock lock(mutex_);
        ++requests_;
        bounds_.insert(ticker, {start, end});
        released_.wait(lock, [this] { return !held_; });
        count = bars_.value(ticker, -1);
    }
    if (count < 0) {
        failure = QStringLiteral("No data for %1.").arg(ticker);
        return nullptr;
    }
    QList<QDate> days;
    for (QDate d = lastDay_; days.size() < count; d = d.addDays(-1))
        if (d.dayOfWeek() < 6) days.prepend(d);
    auto set = std::make_shared<PriceDataSet>(Stock(ticker), start, end);
    for (qsizetype i = 0; i < days.size(); ++i) {
        const float close = 10.0f + float(i);
        set->addDataEntry(PriceDataEntry(midnight(days[i]), close - 0.5f, close + 1.0f, close - 1.0f, close, 1000));
    }
    return set;
}

namespace {
std::mutex registeredMutex;
std::shared_ptr<SourceScript> registeredScript;
}  // namespace

ScriptedSource::ScriptedSource()
{
    std::lock_guard lock(registeredMutex);
    script_ = registeredScript;
}

const DataSourceClass& ScriptedSource::dataSourceClass()
{
    static const PlainDataSourceClass<ScriptedSource> cls(QStringLiteral("ScriptedSource"));
    return cls;
}

void ScriptedSource::setRegisteredScript(std::shared_ptr<SourceScript> script)
{
    std::lock_guard lock(registeredMutex);
    registeredScript = std::move(script);
}

std::shared_ptr<PriceDataSet> ScriptedSource::createPriceDataSetForStartDate(const DateBound& startDate,
                                                                           const DateBound& endDate,
                                                                           const QString& stockString,
                                                                           QString& failureString)
{
    return script_->answer(startDate, endDate, stockString, failureString);
}

sim::TradeStrategyPtr strategy(const QString& name, const QStringList& buyRules)
{
    auto descriptor = sim::TradeStrategyDescriptor::create();
    descriptor->setName(name);
    sim::TradeStrategyDescriptor::RuleList rules;
    for (const QString& text : buyRules) {
        auto rule = std::make_shared<sim::SignalRuleDescriptor>();
        rule->setSignalType(QStringLiteral("Buy"));
        rule->setOrderType(QStringLiteral("Market Open"));
        rule->setExpressionString(text);
        rules.push_back(rule);
    }
    descriptor->setSignalRuleDescriptors(rules);
    expr::Table failures = expr::Table::failureTable();
    std::shared_ptr<sim::TradeStrategy> compiled = descriptor->createTradeStrategyWithFailureTable(failures);
    EXPECT_TRUE(compiled) << name.toStdString() << " does not compile";
    return compiled;
}

bool waitUntil(const std::function<bool()>& condition, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

void drainWorkers()
{
    WorkerThreads::waitForAll(std::chrono::seconds(20));
    // Reports posted before a worker ended are queued by now; a marker posted last runs after them.
    bool done = false;
    MainThread::post([&done] { done = true; });
    waitUntil([&] { return done; });
}

}  // namespace qv::test

#if defined(__SANITIZE_THREAD__)
#define QV_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QV_THREAD_SANITIZER 1
#endif
#endif
#ifdef QV_THREAD_SANITIZER
// The window these tests show is painted with the help of the widget library's own pooled
// threads, whose locks the thread sanitizer cannot see in an uninstrumented library. Races are
// looked for in our code only; the sanitizer options of a run still come on top of these.
extern "C" const char* __tsan_default_options()
{
    return "ignore_noninstrumented_modules=1";
}
#endif
