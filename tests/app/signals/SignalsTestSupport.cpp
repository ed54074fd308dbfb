/*
 * Stands in for a price source in tests: a shared script decides what each ticker gets, notes what
 * was asked and can hold requests back. Sources take the registered script when they are built and
 * pass each request on to it, so a script is registered first and the sources are made afterwards.
 * A helper also compiles buy rules into a strategy.
 */
#include "SignalsTestSupport.h"

#include "expressions/Table.h"
#include "simulation/TradeStrategyDescriptor.h"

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

// A ticker that was never asked for gives a default pair; a later request for the same ticker
// replaces the earlier bounds.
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
        // The request is counted and its bounds kept before the wait, so a test can see it while
        // it is held. The number of bars is read only after release, and the lock ends with this
        // block, before the data is built.
        std::unique_lock lock(mutex_);
        ++requests_;
        bounds_.insert(ticker, {start, end});
        released_.wait(lock, [this] { return !held_; });
        count = bars_.value(ticker, -1);
    }
    // -1 marks a ticker the script does not list. A ticker listed with 0 bars gets an empty set,
    // not a failure.
    if (count < 0) {
        failure = QStringLiteral("No data for %1.").arg(ticker);
        return nullptr;
    }
    QList<QDate> days;
    // Counts back from the last day over weekdays only, prepending to keep the days ascending.
    // Three bars ending on a Monday are Thursday, Friday and Monday, with closes of 10, 11 and 12.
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
    // A rule that does not compile fails the test here, but the null pointer is still returned.
    EXPECT_TRUE(compiled) << name.toStdString() << " does not compile";
    return compiled;
}

}  // namespace qv::test
