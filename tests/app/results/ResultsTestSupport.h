/*
 * Builds the fixtures that the results tests share, so that a table, chart or store can be tested
 * without resource files or, for the tables, without a simulation run. Small helpers make single
 * entries as variant maps, and configuration gathers them under the three top-level keys and hands
 * them to ResultsConfiguration::fromDictionary, so tests go through the same parsing step. Filled
 * accumulators stand in for the outcome of a run. For tests that do run a suite, analyzerFor joins
 * strategies and price data with fixed specs and a starting account.
 */
#pragma once

#include "app/ResultsConfiguration.h"
#include "app/ResultsStore.h"
#include "foundation/NotificationCenter.h"
#include "simulation/SimulationNotifications.h"
#include "simulation/SimulationUserInfo.h"
#include "simulation/SimulatingAnalyzer.h"
#include "simulation/TradingAccount.h"
#include "simulation/TradingSpecs.h"
#include "simulation/accumulators/ResultAccumulatorClass.h"
#include "tests/simulation/SimulationTestSupport.h"

#include <QVariantList>
#include <QVariantMap>
#include <condition_variable>
#include <mutex>

namespace qv::test {

// Configuration entries in the resource's form.
inline QVariantMap column(const QString& className, const QString& title = {}, int width = 80)
{
    // An empty title falls back to the class name, so a test that doesn't care about headers can
    // pass the class alone.
    return {{QStringLiteral("className"), className},
            {QStringLiteral("columnTitle"), title.isEmpty() ? className : title},
            {QStringLiteral("columnWidth"), width}};
}
inline QVariantMap summaryRow(const QString& className, const QString& description = {})
{
    return {{QStringLiteral("className"), className},
            {QStringLiteral("description"), description.isEmpty() ? className : description}};
}
inline QVariantMap plotOf(const QStringList& accumulatorClasses, const QString& graphicClass = QStringLiteral("NRTSymbolClusterGraphic"),
                          const QString& symbolType = QStringLiteral("NoSymbol"), int trigger = 0, double factor = 0.0)
{
    // Each named accumulator becomes a Y coordinate of the same plot, in the order given.
    QVariantList accumulators;
    for (const QString& name : accumulatorClasses)
        accumulators.append(QVariantMap{{QStringLiteral("accumulatorClass"), name},
                                        {QStringLiteral("clusterCoordinateIdentifier"), QStringLiteral("NRTYCoordinateIdentifier")}});
    return {{QStringLiteral("plotLineWidth"), 1.0},
            {QStringLiteral("plotLineRGB"), QVariantList{0.0, 0.0, 1.0}},
            {QStringLiteral("clusterGraphicRGB"), QVariantList{1.0, 0.0, 0.0}},
            {QStringLiteral("dataClusterClass"), graphicClass},
            {QStringLiteral("clusterGraphicLineWidth"), 2.0},
            {QStringLiteral("symbolType"), symbolType},
            {QStringLiteral("displayTriggerValue"), trigger},
            {QStringLiteral("verticalDisplacementFactor"), factor},
            {QStringLiteral("resultsAccumulators"), accumulators}};
}
inline QVariantMap chartOf(const QVariantList& plots, const QString& minimumType = QStringLiteral("AdjustsToData"),
                           double pixelsPerDay = 3.0, double scale = 1.0, const QString& title = QStringLiteral("Chart"))
{
    // The attributes file is left empty, so a chart made here names no file of its own.
    return {{QStringLiteral("chartAttributesFile"), QString()},
            {QStringLiteral("chartTitle"), title},
            {QStringLiteral("pixelsAboveChart"), 20.0},
            {QStringLiteral("pixelsPerDay"), pixelsPerDay},
            {QStringLiteral("plotAreaVerticalScaleFactor"), scale},
            {QStringLiteral("desiredNumberOfYAxisTicks"), 5},
            {QStringLiteral("yAxisMinimumType"), minimumType},
            {QStringLiteral("yAxisLabelFormatter"), QStringLiteral("Fixed")},
            {QStringLiteral("plots"), plots}};
}

// Summary groups, each a list of rows.
inline QVariantList groups(std::initializer_list<QVariantList> rowsOfGroups)
{
    QVariantList list;
    // The QVariant wrapper keeps each group as one element. Appending the QVariantList itself
    // would pick the overload that adds its elements one by one: groups of three and four rows
    // would become seven entries instead of two.
    for (const QVariantList& rows : rowsOfGroups) list.append(QVariant(rows));
    return list;
}

// A configuration of per-day columns, summary groups and charts.
inline app::ResultsConfiguration configuration(const QVariantList& columns, const QVariantList& groups = {},
                                               const QVariantList& charts = {})
{
    // Groups and charts that a test leaves out are still present as empty lists, so all three keys
    // exist.
    return app::ResultsConfiguration::fromDictionary({{QStringLiteral("intermediateResults"), columns},
                                                      {QStringLiteral("finalResults"), groups},
                                                      {QStringLiteral("chartResults"), charts}});
}

// An accumulator of the class holding the values as if a run had produced them (the last is its
// latest value).
inline std::shared_ptr<sim::ResultAccumulator> accumulatorWithValues(const QString& className, const QVariantList& values,
                                                                     bool retained = true)
{
    // The class is looked up by name and the result is used at once, so the name must be one that
    // the lookup knows.
    std::shared_ptr<sim::ResultAccumulator> accumulator =
        sim::ResultAccumulatorClass::named(className)->resultAccumulatorWithIntermediateResultsRetained(retained);
    if (retained) accumulator->setIntermediateResultsArray(values);
    // An empty list has no last element to take, so the latest result then stays as the
    // accumulator was created.
    if (!values.isEmpty()) accumulator->setLatestResult(values.last());
    return accumulator;
}

inline sim::TradingSpecs unlimitedSpecs()
{
    // Both purchase limits are switched off so that they can't hold back a trade the strategy asks
    // for.
    sim::TradingSpecs specs;
    specs.setIsMaxPurchaseLimit(false);
    specs.setIsMinPurchaseLimit(false);
    return specs;
}

inline std::shared_ptr<const sim::TradingAccount> accountWithBalance(float balance)
{
    auto account = std::make_shared<sim::TradingAccount>();
    account->setBalance(balance);
    return account;
}

// Buys at the open after a close above 10, sells at the open after a close below 10.
inline sim::TradeStrategyPtr aboveTen(const QString& name = QStringLiteral("Ten"))
{
    // Both comparisons are strict: a close of 10.5 leads to a buy and 9.25 to a sale, while
    // exactly 10 triggers neither rule.
    return strategy(name, {rule(0, "GT(Close(-1), 10)", sim::Order::Market, sim::TimeOfTrade::AtOpen),
                           rule(2, "LT(Close(-1), 10)", sim::Order::Market, sim::TimeOfTrade::AtOpen)});
}

inline std::shared_ptr<sim::SimulatingAnalyzer> analyzerFor(sim::TradeStrategyList strategies, sim::PriceDataSetList sets)
{
    // The strategies and data sets are taken by value and moved on, so a caller's own lists are
    // left untouched unless it moves them in.
    return std::make_shared<sim::SimulatingAnalyzer>(std::move(strategies), unlimitedSpecs(), accountWithBalance(1000),
                                                     std::move(sets));
}

}  // namespace qv::test
