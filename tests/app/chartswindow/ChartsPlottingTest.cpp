// One plotting cycle over a scripted source: which days each plot covers, the alerts and what
// they leave, the cancel, and what the chart receives.
#include "ChartsTestSupport.h"
#include "tests/common/TestSupport.h"
#include "plotting/NRTAttributes.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::app;
using qv::test::ChartsFixture;

namespace {

// Builds the expected points in the form ChartsFixture::points gives, "DAY=VALUE". With firstDay
// 4, count 2 and a value of 10 + day it gives "4=14" and "5=15"; a count of 0 gives an empty list.
QStringList sequence(int firstDay, int count, const std::function<double(int)>& value)
{
    QStringList texts;
    for (int day = firstDay; day < firstDay + count; ++day) texts << QStringLiteral("%1=%2").arg(day).arg(value(day));
    return texts;
}

// These texts have the form of ChartsFixture::sheets(), the title and message joined by " | ".
const QString NoPriceData = QStringLiteral(
    "No price data for the stock could be retrieved. | This could be due to an invalid ticker, or there may not have "
    "been any trading in the range of dates specified. Also, check that you have selected the correct data source "
    "settings in the Preferences panel.");
const QString WrongTickers = QStringLiteral(
    "Wrong number of stock tickers entered. | A single valid stock ticker must be entered in the stock text field.");

}  // namespace

TEST(ChartsPlotting, EachPlotCoversTheDaysItHasTheDataFor)
{
    // The first day and count describe the points expected of one expression over a set of that
    // many entries. A count of 0 means that the plotting succeeds without an alert but the plot
    // has no points.
    struct Case {
        int entries;
        const char* expression;
        int firstDay, count;
        std::function<double(int)> value;
    };
    const auto close = [](int day) { return 10.0 + day; };
    // A day is plotted only if every offset in the expression stays within the set. Over five
    // entries, Close(-4) needs day 4 or later and Close(1) needs day 3 or earlier, so no day is
    // left; Close(-6) would need day 6 at least.
    const Case cases[] = {
        {10, "Close(0)", 0, 10, close},
        // A plain number needs no prices: every day of the set, from day 0 to the last.
        {10, "5", 0, 10, [](int) { return 5.0; }},
        {10, "Divide(Close(0), 2)", 0, 10, [](int day) { return (10.0 + day) / 2.0; }},
        // Four earlier days and one later one: days 4 to 8.
        {10, "Add(Close(-4), Close(1))", 4, 5, [](int day) { return (6.0 + day) + (11.0 + day); }},
        {5, "Add(Close(-4), Close(1))", 0, 0, close},
        {5, "Close(-6)", 0, 0, close},
        {1, "Close(0)", 0, 1, close},
    };
    for (const Case& c : cases) {
        ChartsFixture f(c.entries);
        f.plots({{QStringLiteral("P"), QString::fromLatin1(c.expression)}});
        ASSERT_TRUE(f.plot()) << c.expression;
        EXPECT_EQ(f.sheets(), QStringList()) << c.expression;
        EXPECT_EQ(f.points(QStringLiteral("P")), sequence(c.firstDay, c.count, c.value)) << c.expression;
        const QList<PlotPoint> points = f.charts.plotValueArraysDict().value(QStringLiteral("P"));
        if (!points.isEmpty()) {
            // Each point carries its day's date, and the dictionary the chart reads.
            const auto& set = f.charts.currentPriceDataSet();
            // The point's index counts from the start of the price set, not from the plot's own
            // first point. A plot beginning on day 4 therefore carries the date of entry 4.
            EXPECT_EQ(points.first().date, set->dataEntryAtIndex(size_t(c.firstDay)).date) << c.expression;
            const QVariantMap d = points.first().dictionary();
            // The x coordinate is the day index as well, which keeps plots with different first
            // days aligned in the chart.
            EXPECT_EQ(d.value(plotting::NRTXClusterIdentifier).toFloat(), float(c.firstDay));
            EXPECT_EQ(d.value(PlotPoint::DayIndexAsInt).toInt(), c.firstDay);
            EXPECT_EQ(d.value(plotting::NRTYClusterIdentifier).toFloat(), points.first().value);
        }
        // The chart's dates cover the whole set even when the plot itself has no points.
        EXPECT_EQ(int(f.charts.chartCalendarDates().size()), c.entries) << c.expression;
        EXPECT_FALSE(f.charts.isPlotting());
        EXPECT_FALSE(f.charts.viewState().plotButtonOn);
    }
}

TEST(ChartsPlotting, EveryVisiblePlotIsChartedInPlotOrderWithItsColour)
{
    ChartsFixture f(30);
    f.plots({{"Close", "Close(0)"}, {"Hidden", "Close("}, {"Mean", "SMA(Close(0), 5, 0)"}});
    // The hide and colour changes act on the selected plot, so each needs its selection first:
    // index 1 is Hidden and index 2 is Mean.
    f.charts.changeSelectedPlot(1);
    f.charts.changeHidePlotStatus(true);
    f.charts.changeSelectedPlot(2);
    f.charts.changePlotColor(QColor(Qt::red));
    // The spy is made after the edits, so its count of one belongs to the plotting alone.
    QSignalSpy charted(&f.charts, &ChartsWindowController::chartChanged);
    ASSERT_TRUE(f.plot());
    // The hidden plot's invalid text neither stops the plotting nor reaches the chart.
    EXPECT_EQ(f.sheets(), QStringList());
    EXPECT_EQ(charted.count(), 1);
    QStringList names;
    for (const auto& p : f.charts.chartPlots()) names << p->identifier();
    EXPECT_EQ(names, (QStringList{"Close", "Mean"}));
    // Mean is plot 2 in the list but 1 in the chart, because the hidden plot is left out.
    EXPECT_EQ(f.charts.chartPlots()[1]->attributeForKey(plotting::NRTLineColorAttrib).value<QColor>(), QColor(Qt::red));
    EXPECT_TRUE(f.charts.chartPlots()[0]->connectPoints());
    EXPECT_EQ(f.charts.plotValueArraysDict().keys(), (QStringList{"Close", "Mean"}));
    EXPECT_EQ(f.charts.plotExpressionDictionary().keys(), (QStringList{"Close", "Mean"}));
    // The five-day mean starts on day 4 with (10 + 11 + 12 + 13 + 14) / 5 = 12.
    EXPECT_EQ(f.points(QStringLiteral("Mean")).first(), QStringLiteral("4=12"));
    // The chart asks its data source by name and index; an unknown name has no points.
    EXPECT_EQ(f.charts.numberOfDataClustersForPlot(*f.charts.chartPlots()[0]), 30u);
    // This plot shares the controller as data source, but its name was never plotted.
    plotting::NRTScatterPlot stranger(QStringLiteral("Stranger"), &f.charts);
    EXPECT_EQ(f.charts.numberOfDataClustersForPlot(stranger), 0u);
    EXPECT_TRUE(f.charts.clusterCoordinatesForPlot(stranger, 0).isEmpty());
}

TEST(ChartsPlotting, EveryAlertLeavesTheFormerChartAndAnIdleCycle)
{
    // The sheet text is matched as a prefix, so a case may leave out the detail that follows it.
    // The requested flag tells whether the source was asked for prices before the alert came.
    struct Case {
        QList<std::pair<QString, QString>> plots;
        const char* stock;
        int entries;
        QString sheet;
        bool requested;
    };
    const QString divideByZero = QStringLiteral(
        "An unexpected error occurred. Please report this as a bug. | During the evaluation of an expression, a "
        "divide-by-zero error occurred. The result of dividing a number by zero is not defined, and cannot be "
        "calculated.");
    // The first four cases fail on the expressions or the tickers before any request. The other
    // four need the source's answer: a refused ticker, an empty set, a division by Close(0) -
    // Close(0) = 0, and a mean over zero days.
    const Case cases[] = {
        // The name is never read as a format.
        {{{"A", "Close(0)"}, {"B %1%2", "Close(0) Close(0)"}}, "AAA", 10,
         QStringLiteral("The plot expression 'B %1%2' is invalid. "), false},
        {{{"A", "GT(Close(0), 1)"}}, "AAA", 10,
         QStringLiteral("The plot expression 'A' has the wrong type. | Expressions must have a floating point type in "
                        "order to be plotted in the chart window."),
         false},
        {{{"A", "Close(0)"}}, "AAA BBB", 10, WrongTickers, false},
        {{{"A", "Close(0)"}}, "", 10, WrongTickers, false},
        {{{"A", "Close(0)"}}, "ZZZ", 10,
         QStringLiteral("An error has occurred while downloading the data for the charts. | no prices for ZZZ"), true},
        {{{"A", "Close(0)"}}, "AAA", 0, NoPriceData, true},
        {{{"A", "Close(0)"}, {"B", "Divide(1, Sub(Close(0), Close(0)))"}}, "AAA", 10, divideByZero, true},
        // The values are checked over the data before the first day.
        {{{"A", "Close(0)"}, {"B", "SMA(Close(0), 0, 0)"}}, "AAA", 10, QStringLiteral("The plot expression 'B' is invalid. "), true},
    };
    for (const Case& c : cases) {
        ChartsFixture f(c.entries);
        // A first plotting that succeeds, over a source with data.
        auto good = std::make_shared<test::ChartPrices>(QStringLiteral("AAA"), 3);
        f.charts.setDataSetFactoryProvider([good] { return good; });
        f.plots({{"Former", "Close(0)"}});
        ASSERT_TRUE(f.plot());
        ASSERT_EQ(f.charts.chartPlots().size(), 1);
        const auto formerPoints = f.charts.plotValueArraysDict();
        const auto formerExpressions = f.charts.plotExpressionDictionary();

        // Puts the fixture's source back, still counting the factories made.
        f.charts.setDataSetFactoryProvider([&f] {
            ++f.factoriesMade;
            return f.source;
        });
        f.plots(c.plots);
        f.charts.setStockString(QString::fromLatin1(c.stock));
        ASSERT_TRUE(f.plot()) << c.sheet.toStdString();
        const QStringList sheets = f.sheets();
        ASSERT_EQ(sheets.size(), 1) << c.sheet.toStdString();
        EXPECT_TRUE(sheets.first().startsWith(c.sheet)) << sheets.first().toStdString();
        EXPECT_EQ(f.source->requests() > 0, c.requested) << c.sheet.toStdString();
        // The plots being edited have already been replaced by the case's own, so Former can only
        // come from the chart kept from the first plotting.
        EXPECT_EQ(f.charts.chartPlots().size(), 1) << c.sheet.toStdString();
        EXPECT_EQ(f.charts.chartPlots().first()->identifier(), QStringLiteral("Former"));
        EXPECT_EQ(f.charts.plotValueArraysDict().keys(), formerPoints.keys()) << c.sheet.toStdString();
        // The expressions are compared only where an expression was refused before the download;
        // for the other cases the test makes no statement about them.
        if (!c.requested && c.sheet.startsWith(QStringLiteral("The plot expression"))) {
            EXPECT_EQ(f.charts.plotExpressionDictionary().keys(), formerExpressions.keys()) << c.sheet.toStdString();
        }
        EXPECT_FALSE(f.charts.isPlotting());
        EXPECT_FALSE(f.charts.viewState().plotButtonOn);
        EXPECT_TRUE(f.charts.viewState().plotControlsEnabled);
        EXPECT_FALSE(f.charts.viewState().progressAnimating);

        // The next press starts a new cycle; it is not spent on stopping the last one.
        f.charts.setStockString(QStringLiteral("AAA"));
        f.plots({{"A", "Close(0)"}});
        // Where the source has no entries, this cycle ends in an alert as well. The test therefore
        // counts factories: exactly one more shows that the press began a cycle instead of
        // cancelling one.
        const int before = f.factoriesMade;
        ASSERT_TRUE(f.plot());
        EXPECT_EQ(f.factoriesMade, before + 1) << c.sheet.toStdString();
    }
}

TEST(ChartsPlotting, PressingThePlotButtonDuringTheDownloadCancelsQuietly)
{
    // The gate holds the worker inside its request, so the cycle stays in the download for as long
    // as the test needs.
    ChartsFixture f(10, true);
    f.plots({{"A", "Close(0)"}});
    // The fixture's plot() is not used here: it waits for an idle cycle, which cannot come while
    // the gate is shut.
    f.charts.plot();
    EXPECT_TRUE(f.charts.isPlotting());
    EXPECT_TRUE(f.charts.viewState().plotButtonOn);
    EXPECT_TRUE(f.charts.viewState().progressAnimating);
    EXPECT_FALSE(f.charts.viewState().plotControlsEnabled);
    // The plot button stays enabled while the other controls are off, because it is also the way
    // to cancel.
    EXPECT_TRUE(f.charts.viewState().plotButtonEnabled);
    QSignalSpy ended(&f.charts, &ChartsWindowController::plottingDidEnd);
    f.charts.plot();
    // The second press ends the cycle at once, before the event loop runs and while the worker is
    // still held.
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(f.charts.isPlotting());
    EXPECT_TRUE(f.charts.plottingIsCancelled());
    EXPECT_FALSE(f.charts.viewState().plotButtonOn);
    EXPECT_TRUE(f.charts.viewState().plotControlsEnabled);
    // The worker now returns a good set for a cycle that has ended. Draining lets that late answer
    // arrive, and the checks below show that it changes nothing.
    f.source->open();
    ASSERT_TRUE(test::drainWorkers());
    EXPECT_EQ(f.sheets(), QStringList());
    EXPECT_TRUE(f.charts.plotValueArraysDict().isEmpty());
    EXPECT_TRUE(f.charts.chartPlots().isEmpty());
}

TEST(ChartsPlotting, AControllerThatGoesDuringTheDownloadHearsNothing)
{
    auto source = std::make_shared<test::ChartPrices>(QStringLiteral("AAA"), 10, true);
    {
        // The presenter is declared before the controller and outlives the drain, so an alert
        // raised by the late answer would still be recorded.
        test::RecordingAlertPresenter alerts;
        auto charts = std::make_unique<ChartsWindowController>();
        charts->setStockString(QStringLiteral("AAA"));
        charts->changePlotExpression(QStringLiteral("Close(0)"));
        charts->setDataSetFactoryProvider([source] { return source; });
        charts->plot();
        EXPECT_TRUE(charts->isPlotting());
        // The controller goes while its worker waits at the gate. The test's own pointer keeps the
        // source alive, so that the gate can be opened afterwards.
        charts.reset();
        source->open();
        EXPECT_TRUE(test::drainWorkers());
        EXPECT_TRUE(alerts.alerts.isEmpty());
    }
}

TEST(ChartsPlotting, ChangingTheStockOrADateForgetsThePriceData)
{
    ChartsFixture f(10);
    f.plots({{"A", "Close(0)"}});
    ASSERT_TRUE(f.plot());
    ASSERT_TRUE(f.charts.currentPriceDataSet());
    // Setting the same ticker again is enough to drop the data; the controller does not compare it
    // with the old one.
    f.charts.changeStock(QStringLiteral("AAA"));
    EXPECT_FALSE(f.charts.currentPriceDataSet());
    // Each change needs a fresh plotting before it, or the data would already be gone and the
    // check would prove nothing.
    ASSERT_TRUE(f.plot());
    ASSERT_TRUE(f.charts.currentPriceDataSet());
    f.charts.changeStartDate(f.charts.startDate().addDays(-1));
    EXPECT_FALSE(f.charts.currentPriceDataSet());
    ASSERT_TRUE(f.plot());
    f.charts.changeEndDate(f.charts.endDate().addDays(1));
    EXPECT_FALSE(f.charts.currentPriceDataSet());
}
