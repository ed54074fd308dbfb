// The results store: which accumulators a run gets, how runs are filed, and what a finished or
// stopped suite leaves displayed.
#include "ResultsTestSupport.h"
#include "app/DetailedResultsTableModel.h"
#include "app/PropertyListResource.h"
#include "app/ResultsWindowController.h"
#include "app/SummaryResultsTableModel.h"
#include "foundation/Exception.h"
#include "foundation/Log.h"
#include "plotting/NRTAttributes.h"
#include "simulation/SimulationNotifications.h"
#include "simulation/SimulationUserInfo.h"

#include <QSet>
#include <QWidget>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::app;
using test::column;
using test::summaryRow;

namespace {

// What one accumulator of a set must look like: the class name it is filed under, whether it keeps
// every day's value or just the latest, and the identifier it reports.
struct Expected {
    QString key;
    bool retained;
    QString identifier;
};

// The configuration is given as its three parts, and expected lists the whole set, not just the
// entries of interest.
struct SetCase {
    const char* name;
    QVariantList columns;
    QVariantList groups;
    QVariantList charts;
    QList<Expected> expected;
};

}  // namespace

TEST(ResultsStore, EachRunGetsTheAccumulatorsItsConfigurationNames)
{
    const QString date = QStringLiteral("DateResultAccumulator");
    const QString close = QStringLiteral("ClosePriceResultAccumulator");
    const QString total = QStringLiteral("TotalValueResultAccumulator");
    const QString buys = QStringLiteral("BuysResultAccumulator");
    // These two are present whatever is configured. The date keeps its short identifier "Date"
    // unless it is also a column, which then names it by its class.
    const Expected signal{QStringLiteral("Signal"), true, QStringLiteral("Signal")};
    const Expected defaultDate{date, true, QStringLiteral("Date")};
    // Two rules meet here. A column or a plot makes an accumulator keep its per-day values, even
    // when a summary row asks for the same class; a summary row alone does not. Only a column
    // changes the identifier to the class name: the charted total keeps "Total value", while the
    // total that is a column reports its class.
    const QList<SetCase> cases{
        {"nothing configured", {}, {}, {}, {signal, defaultDate}},
        {"a column keeps per-day values under its class name", {column(close)}, {}, {},
         {{close, true, close}, signal, defaultDate}},
        {"the date as a column is named by its class", {column(date)}, {}, {}, {{date, true, date}, signal}},
        {"a summary row keeps only its latest value", {}, test::groups({{summaryRow(buys)}}), {},
         {{buys, false, QStringLiteral("Buys")}, signal, defaultDate}},
        {"a column that is also a summary row keeps its per-day values", {column(total)},
         test::groups({{summaryRow(total)}}), {}, {{total, true, total}, signal, defaultDate}},
        {"a charted summary class keeps its per-day values", {}, test::groups({{summaryRow(total)}}),
         {test::chartOf({test::plotOf({total})})}, {{total, true, QStringLiteral("Total value")}, signal, defaultDate}},
        {"an unknown class is passed over", {column(QStringLiteral("NoSuchResultAccumulator"))},
         test::groups({{summaryRow(QStringLiteral("AlsoUnknown"))}}), {}, {signal, defaultDate}},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ResultsWindowController controller(test::configuration(c.columns, c.groups, c.charts));
        const AccumulatorSetPtr set = controller.createResultAccumulators();
        QSet<QString> keys;
        for (const Expected& e : c.expected) {
            keys.insert(e.key);
            const sim::ResultAccumulator* accumulator = accumulatorForKey(set.get(), e.key);
            // Fatal, because the checks that follow read through the pointer.
            ASSERT_NE(accumulator, nullptr) << e.key.toStdString();
            EXPECT_EQ(accumulator->intermediateResultsRetained(), e.retained) << e.key.toStdString();
            EXPECT_EQ(accumulator->resultIdentifier(), e.identifier);
            // A new set belongs to no account yet; one is attached when the set is used in a run,
            // as the suite test below checks.
            EXPECT_EQ(accumulator->account(), nullptr);
        }
        // The loop proves that nothing expected is absent; comparing the keys proves that nothing
        // else was added, such as an entry for an unknown class.
        EXPECT_EQ(QSet<QString>(set->keyBegin(), set->keyEnd()), keys);
    }
}

// Filing refuses a null store or an absent name by raising a failure, whereas looking up with a
// null store or an unknown name quietly gives null.
TEST(ResultsStore, FilingNeedsAStoreAndBothNamesAndReplacesASetFiledBefore)
{
    // Also checks where the failure says it was raised. The file is compared by its ending, since
    // the path in front of it depends on the build.
    const auto expectFailure = [](ResultsStore* store, std::optional<QString> strategy, std::optional<QString> stock,
                                  const QString& text) {
        try {
            ResultsWindowController::setResultAccumulators(std::make_shared<AccumulatorSet>(), store, strategy, stock);
            ADD_FAILURE() << "no failure for " << text.toStdString();
        } catch (const InternalInconsistency& failure) {
            EXPECT_EQ(failure.text(), text);
            EXPECT_TRUE(failure.file().endsWith(QStringLiteral("ResultsWindowController.cpp")));
            EXPECT_TRUE(failure.operation().contains(QStringLiteral("setResultAccumulators")));
        }
    };
    ResultsStore store;
    expectFailure(nullptr, QStringLiteral("S"), QStringLiteral("T"),
                  QStringLiteral("The top level dictionary was nil in setResultAccumulators..."));
    expectFailure(&store, std::nullopt, QStringLiteral("T"), QStringLiteral("The strategyName was nil in setResultAccumulators..."));
    expectFailure(&store, QStringLiteral("S"), std::nullopt, QStringLiteral("The stockName was nil in setResultAccumulators..."));
    // The refused calls must leave no trace. The last one had a valid strategy name, so an entry
    // for "S" made before the stock name was checked would show up here.
    EXPECT_TRUE(store.isEmpty());

    // Both sets are empty, so only their addresses tell them apart in the comparisons below.
    const auto first = std::make_shared<AccumulatorSet>();
    const auto second = std::make_shared<AccumulatorSet>();
    ResultsWindowController::setResultAccumulators(first, &store, QStringLiteral("S"), QStringLiteral("T"));
    ResultsWindowController::setResultAccumulators(first, &store, QStringLiteral("S"), QStringLiteral("U"));
    // Filed again under S and T, the second set takes the place of the first there, while the
    // entry for S and U must stay as it was.
    ResultsWindowController::setResultAccumulators(second, &store, QStringLiteral("S"), QStringLiteral("T"));
    EXPECT_EQ(ResultsWindowController::resultAccumulatorsForTopLevelDictionary(&store, QStringLiteral("S"), QStringLiteral("T")), second);
    EXPECT_EQ(ResultsWindowController::resultAccumulatorsForTopLevelDictionary(&store, QStringLiteral("S"), QStringLiteral("U")), first);
    EXPECT_EQ(ResultsWindowController::resultAccumulatorsForTopLevelDictionary(&store, QStringLiteral("X"), QStringLiteral("T")), nullptr);
    EXPECT_EQ(ResultsWindowController::resultAccumulatorsForTopLevelDictionary(nullptr, QStringLiteral("S"), QStringLiteral("T")), nullptr);
}

TEST(ResultsStore, AFinishedSuiteOnTheMainThreadBecomesTheDisplayedStore)
{
    // The controller is not handed to the analyzer, so it has to exist before analyze() runs in
    // order to hear of the suite.
    ResultsWindowController controller(test::configuration({column(QStringLiteral("ClosePriceResultAccumulator"))},
                                                           test::groups({{summaryRow(QStringLiteral("SellsResultAccumulator"))}})));
    // Two strategies of one name and a ticker twice: the later run replaces the earlier.
    const auto early = test::setOfCloses({9, 11, 12}, QStringLiteral("beta"));
    // This set differs from the earlier one of the same ticker in length and in its last close, 7,
    // which shows below which of the two runs was kept.
    const auto late = test::setOfCloses({9, 11, 12, 8, 7}, QStringLiteral("beta"));
    const auto alpha = test::setOfCloses({9, 11}, QStringLiteral("Alpha"));
    const auto gamma = test::setOfCloses({9, 11}, QStringLiteral("gamma"));
    test::analyzerFor({test::aboveTen(QStringLiteral("Same")), test::aboveTen(QStringLiteral("Same")),
                       test::aboveTen(QStringLiteral("other"))},
                      {early, gamma, late, alpha})
        ->analyze();

    ASSERT_NE(controller.displayedResultAccumulators(), nullptr);
    // Three strategies give two names, as the doubled one is filed once. The sorting ignores case:
    // by character code "Same" would come before "other".
    EXPECT_EQ(controller.strategyNames(), (QStringList{QStringLiteral("other"), QStringLiteral("Same")}));
    EXPECT_EQ(controller.stockNames(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("gamma")}));
    // When the suite has finished, its store is the displayed one and no longer the one being
    // filled.
    EXPECT_EQ(controller.calculatingResultAccumulators(), nullptr);

    const AccumulatorSetPtr set = ResultsWindowController::resultAccumulatorsForTopLevelDictionary(
        controller.displayedResultAccumulators().get(), QStringLiteral("Same"), QStringLiteral("beta"));
    ASSERT_NE(set, nullptr);
    // The later set's four simulated days (the strategy needs a day before each), after the start value.
    const QVariantList closes = accumulatorForKey(set.get(), QStringLiteral("ClosePriceResultAccumulator"))->allResults();
    // The start value and the days closing at 11, 12, 8 and 7 make five entries, the last at index
    // 4. The earlier set would have given only three.
    ASSERT_EQ(closes.size(), 5);
    EXPECT_FLOAT_EQ(closes[4].toFloat(), 7.0f);
    // The closes fall below ten once, from 12 to 8, and one sell is counted. The earlier set has
    // no such fall.
    EXPECT_EQ(accumulatorForKey(set.get(), QStringLiteral("SellsResultAccumulator"))->latestResult().toUInt(), 1u);
    for (const auto& accumulator : *set) EXPECT_NE(accumulator->account(), nullptr);
}

TEST(ResultsStore, AStoppedSuiteLeavesThePreviousResultsAndIsDroppedByTheNextSuite)
{
    ResultsWindowController controller(test::configuration({column(QStringLiteral("ClosePriceResultAccumulator"))}));
    test::analyzerFor({test::aboveTen(QStringLiteral("First"))}, {test::setOfCloses({9, 11, 12}, QStringLiteral("AAA"))})
        ->analyze();
    const ResultsStorePtr shown = controller.displayedResultAccumulators();
    ASSERT_NE(shown, nullptr);

    auto stopped = test::analyzerFor({test::aboveTen(QStringLiteral("Second"))},
                                     {test::setOfCloses({9, 11, 12, 13}, QStringLiteral("BBB"))});
    {
        // The handler runs when a trading day ends, so the suite is stopped after it has begun to
        // fill its store. The registration names no sender, and the block ends it before the third
        // suite runs.
        const ObserverRegistration stopAfterADay(NotificationCenter::defaultCenter(), sim::TradingDayDidEnd, nullptr,
                                                 [&](const Notification&) { stopped->setAnalysisShouldStop(true); });
        stopped->analyze();
    }
    // Same pointer as before: the stopped suite has not replaced the store, and the names still
    // describe the first suite.
    EXPECT_EQ(controller.displayedResultAccumulators(), shown);
    EXPECT_EQ(controller.strategyNames(), QStringList{QStringLiteral("First")});
    EXPECT_EQ(controller.stockNames(), QStringList{QStringLiteral("AAA")});
    // Held weakly so that the test itself does not keep the store alive. With a shared pointer
    // here, the check that the next suite releases it could not succeed.
    const std::weak_ptr<ResultsStore> partial = controller.calculatingResultAccumulators();
    ASSERT_FALSE(partial.expired());
    // The partial store did receive the stopped run, so it is work in progress and not merely an
    // empty store.
    EXPECT_TRUE(partial.lock()->contains(QStringLiteral("Second")));

    test::analyzerFor({test::aboveTen(QStringLiteral("Third"))}, {test::setOfCloses({9, 11}, QStringLiteral("CCC"))})->analyze();
    // Starting and finishing the third suite has let go of the last owner of the partial store.
    EXPECT_TRUE(partial.expired());
    EXPECT_EQ(controller.strategyNames(), QStringList{QStringLiteral("Third")});
}

TEST(ResultsStore, WithoutAConfigurationARunHasOnlyItsSignalsAndDatesAndTheWindowShowsNothing)
{
    QStringList logged;
    // The sink refers to the local list, so the previous one is put back as soon as the
    // configuration has been read.
    const Log::Sink previous = Log::setSink([&](const QString& line) { logged << line; });
    // A missing resource is reported by one logged line and gives an empty configuration; no
    // exception is raised.
    const ResultsConfiguration missing = ResultsConfiguration::fromDictionary(
        dictionaryFromPropertyListResource(QStringLiteral(":/NoSuchResultsConfig.plist")));
    Log::setSink(previous);
    EXPECT_EQ(logged.size(), 1);

    ResultsWindowController controller(missing);
    const AccumulatorSetPtr set = controller.createResultAccumulators();
    EXPECT_EQ(QSet<QString>(set->keyBegin(), set->keyEnd()),
              (QSet<QString>{QStringLiteral("Signal"), QStringLiteral("DateResultAccumulator")}));
    // A set is selected on purpose: the tables and charts then stay empty because nothing is
    // configured, not because nothing is selected.
    controller.setResultAccumulatorsForSelection(set);
    controller.loadFinalReport();
    controller.loadIntermediatesTableView();
    EXPECT_EQ(controller.summaryTableModel().rowCount(), 0);
    EXPECT_EQ(controller.detailedTableModel().columnCount(), 0);
    QWidget box;
    controller.charts().setSelection(set);
    controller.charts().loadCharts(&box);
    EXPECT_TRUE(controller.charts().chartViews().isEmpty());
}

// The shipped configuration gives a useful window: every summary and performance result in the
// summary, the per-day results as columns, and the charts of the account value, the close with
// the buys and sells, and the shares owned.
TEST(ResultsStore, TheShippedConfigurationShowsEveryResult)
{
    const ResultsConfiguration shipped = ResultsConfiguration::fromResource();
    // Unknown classes are passed over when a set is made, so a misspelt name in the configuration
    // would otherwise just lose its result without a word.
    for (const QString& name : shipped.classNames())
        EXPECT_NE(sim::ResultAccumulatorClass::named(name), nullptr) << name.toStdString();

    QStringList summary;
    for (const auto& group : shipped.finalResults())
        for (const FinalResultEntry& entry : group) {
            summary << entry.className;
            EXPECT_FALSE(entry.description.isEmpty());
        }
    // The names come from the registered classes, so a summary or performance class added later
    // fails here until the configuration has a row for it.
    for (const QString& name : sim::ResultAccumulatorClass::summaryClassNames() + sim::ResultAccumulatorClass::performanceClassNames())
        EXPECT_TRUE(summary.contains(name)) << name.toStdString();

    QStringList columns;
    for (const IntermediateResultEntry& entry : shipped.intermediateResults()) {
        columns << entry.className;
        EXPECT_GT(entry.columnWidth, 40);
    }
    // The same holds for per-day classes and columns, apart from the two skipped below.
    for (const QString& name : sim::ResultAccumulatorClass::perDayClassNames()) {
        // The signals fill the signal rows; their codes are charted as markers.
        if (name == QStringLiteral("SignalResultAccumulator") || name == QStringLiteral("SignalTransactionResultAccumulator"))
            continue;
        EXPECT_TRUE(columns.contains(name)) << name.toStdString();
    }

    QSet<QString> lines, markers, bars;
    for (const ChartConfiguration& chart : shipped.chartResults()) {
        EXPECT_GE(chart.pixelsPerDay, 5.0f);
        EXPECT_LE(chart.pixelsPerDay, 6.0f);
        // The configuration names the attributes file without its folder or extension; both are
        // added here.
        const QVariantMap attributes =
            dictionaryFromPropertyListResource(QStringLiteral(":/%1.plist").arg(chart.chartAttributesFile));
        // The layout of a chart works from these: the plot area is widened from its x range, the
        // chart's height follows from the y range, and centring the title keeps the vector's
        // second number.
        for (const QString& key : {plotting::NRTPlotAreaFrameXRangeCA, plotting::NRTPlotAreaFrameYRangeCA,
                                   plotting::NRTTitlePlotViewVectorCA})
            EXPECT_TRUE(attributes.contains(key)) << chart.chartAttributesFile.toStdString();
        // Collected afresh for each chart, since the check after the loop is about plots that
        // share a chart; the sets above gather over all charts.
        QStringList kinds;
        for (const PlotConfiguration& plot : chart.plots) {
            // For a plot without accumulators value(0) gives a default entry, so the class name is
            // empty and nothing is read out of range.
            const QString first = plot.resultsAccumulators.value(0).accumulatorClass;
            if (plot.symbolType == QStringLiteral("NoSymbol")) lines << first;
            if (plot.dataClusterClass == QStringLiteral("NRTBarClusterGraphic")) bars << first;
            if (plot.symbolType.endsWith(QStringLiteral("SignalSymbol"))) {
                // Symbol and code are joined into one string so that a wrong pairing shows: a buy
                // symbol triggered by 2 would appear as "BuySignalSymbol2".
                markers << plot.symbolType + QString::number(plot.displayTriggerValue);
                kinds << QStringLiteral("marker");
            } else {
                kinds << first;
            }
        }
        // Markers do not size the value axis, and a chart of markers alone runs from 0 to 100, so
        // they need the closes beside them to stand against real prices.
        if (kinds.contains(QStringLiteral("marker"))) {
            EXPECT_TRUE(kinds.contains(QStringLiteral("ClosePriceResultAccumulator")));
        }
    }
    EXPECT_TRUE(lines.contains(QStringLiteral("TotalValueResultAccumulator")));
    EXPECT_TRUE(lines.contains(QStringLiteral("ClosePriceResultAccumulator")));
    // Compared as a whole set: both markers must be charted, each with its own code, and no other
    // pairing may occur.
    EXPECT_EQ(markers, (QSet<QString>{QStringLiteral("BuySignalSymbol1"), QStringLiteral("SellSignalSymbol2")}));
    EXPECT_TRUE(bars.contains(QStringLiteral("SharesOwnedResultAccumulator")));
}
