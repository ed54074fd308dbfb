/*
 * Gathers result accumulators while a simulation suite runs and writes their values afterwards as
 * tab-separated lines. The constructor subscribes to three notifications: a begin appends a Pair
 * to pairs_, and the abort or end that follows sets its state. print walks strategies and sets in
 * nested loops and consumes pairs_ in step, so it needs the same lists, in the order the suite ran
 * them, once the suite is over. NotificationTracer shares none of this state and prints its lines
 * while the suite runs.
 */
#include "ResultCollector.h"

#include "ToolOutput.h"
#include "simulation/SimulationNotifications.h"
#include "simulation/SimulationUserInfo.h"
#include "simulation/Trader.h"

#include <QSet>

namespace qv::tools {

using namespace qv::sim;

namespace {
QString tickerOf(const marketdata::PriceDataSet* set)
{
    return set ? set->stock().tickerString() : QString();
}
}  // namespace

ResultCollector::ResultCollector(bool perDay) : perDay_(perDay)
{
    // The handlers capture this, so the collector must stay at the same address for as long as
    // they are registered.
    NotificationCenter& center = NotificationCenter::defaultCenter();
    registrations_.emplace_back(center, TradeSimulationWillBegin, nullptr,
                                [this](const Notification& n) { pairWillBegin(n); });
    registrations_.emplace_back(center, TradeSimulationDidAbort, nullptr,
                                [this](const Notification& n) { pairEnded(n, QStringLiteral("aborted")); });
    registrations_.emplace_back(center, TradeSimulationDidEnd, nullptr,
                                [this](const Notification& n) { pairEnded(n, QStringLiteral("simulated")); });
}

void ResultCollector::pairWillBegin(const Notification& notification)
{
    const SimulationUserInfo* info = SimulationUserInfo::of(notification);
    // Without an account the accumulators have nothing to work on, so no Pair is recorded and
    // print writes no line for it.
    if (!info || !info->account) return;
    Pair pair;
    // These raw pointers serve as identities to compare later and are not dereferenced through the
    // Pair.
    pair.strategy = info->strategy.get();
    pair.set = info->priceDataSet.get();
    pair.account = notification.object;
    // The retained flag follows what print reads: allResults for the per-day accumulators, only
    // latestResult for the others.
    auto make = [&info](const QStringList& names, bool retained, auto& into) {
        for (const QString& name : names) {
            into.push_back(ResultAccumulatorClass::named(name)->resultAccumulatorWithIntermediateResultsRetained(retained));
            into.back()->setAccount(info->account);
        }
    };
    // Summary before performance fixes the order of the "result" lines, since both go into the
    // same vector.
    make(ResultAccumulatorClass::summaryClassNames(), false, pair.results);
    make(ResultAccumulatorClass::performanceClassNames(), false, pair.results);
    if (perDay_) make(ResultAccumulatorClass::perDayClassNames(), true, pair.perDay);
    pairs_.push_back(std::move(pair));
}

void ResultCollector::pairEnded(const Notification& notification, const QString& state)
{
    // Only the newest pair can be ended, which relies on pairs running one after another. If the
    // sender is not that pair's account the state stays as it was, "started" for a pair that never
    // ended.
    if (!pairs_.empty() && pairs_.back().account == notification.object) pairs_.back().state = state;
}

void ResultCollector::print(const TradeStrategyList& strategies, const PriceDataSetList& sets) const
{
    // Cursor into pairs_ that moves only when a pair matches. With strategies A and B over an
    // empty set X and a filled set Y, pairs_ holds A/Y and B/Y: both X turns print "empty" and
    // leave the cursor alone, and the Y turns take it from 0 to 1 to 2.
    size_t next = 0;
    for (const TradeStrategyPtr& strategy : strategies) {
        for (const marketdata::PriceDataSetPtr& set : sets) {
            const QString ticker = tickerOf(set.get());
            if (set->numberOfEntries() == 0) {
                printLine({QStringLiteral("pair"), strategy->name(), ticker, QStringLiteral("empty")});
                continue;
            }
            if (next >= pairs_.size() || pairs_[next].strategy != strategy.get() || pairs_[next].set != set.get())
                continue;  // never begun: the analysis ended before
            const Pair& pair = pairs_[next++];
            printLine({QStringLiteral("pair"), strategy->name(), ticker, pair.state});
            for (const auto& result : pair.results) {
                printLine({QStringLiteral("result"), strategy->name(), ticker, result->resultIdentifier(),
                           rawValue(result->latestResult()), escaped(result->latestResultText())});
            }
            for (const auto& result : pair.perDay) {
                const QVariantList values = result->allResults();
                // k is the position in the retained results, counted from 0; one accumulator's
                // days are all printed before the next accumulator starts.
                for (qsizetype k = 0; k < values.size(); ++k) {
                    printLine({QStringLiteral("day"), strategy->name(), ticker, QString::number(k),
                               result->resultIdentifier(), rawValue(values[k]),
                               escaped(resultText(values[k], result->formatter().get()))});
                }
            }
        }
    }
}

NotificationTracer::NotificationTracer()
    : registration_(NotificationCenter::defaultCenter(), QString(), nullptr, [](const Notification& n) {
          static const QSet<QString> names{SimulationSuiteWillBegin, TradeSimulationWillBegin, TradeSimulationDidBegin,
                                           TradeSimulationDidAbort,  TradingDayWillBegin,      TradeSignalWasGenerated,
                                           TraderDidMakeTrade,       TradingDayDidEnd,         TradeSimulationDidEnd,
                                           SimulationSuiteDidEnd};
          if (!names.contains(n.name)) return;
          QString strategy, stock, day;
          // A trade carries a TradeInfo, which is read here for stock and day only, so the
          // strategy field of its line stays empty.
          if (n.name == TraderDidMakeTrade) {
              if (const TradeInfo* trade = TradeInfo::of(n)) {
                  stock = trade->stock.tickerString();
                  day = QString::number(trade->dayIndex);
              }
          } else if (const SimulationUserInfo* info = SimulationUserInfo::of(n)) {
              if (info->strategy) strategy = info->strategy->name();
              stock = tickerOf(info->priceDataSet.get());
              if (info->dayIndex) day = QString::number(*info->dayIndex);
          }
          // Unknown values are printed as empty fields, so a "note" line has five columns whatever
          // the notification carried.
          printLine({QStringLiteral("note"), n.name, strategy, stock, day});
      })
{
}

}  // namespace qv::tools
