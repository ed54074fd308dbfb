// The results charts from their formulas, read back from the charts' attributes and the plots'
// clusters without drawing.
#include "ResultsTestSupport.h"
#include "app/ResultsCharts.h"
#include "foundation/Archivable.h"
#include "foundation/Exception.h"
#include "plotting/NRTAttributeValues.h"
#include "plotting/NRTAttributes.h"
#include "plotting/NRTBarClusterGraphic.h"
#include "plotting/NRTOHLCClusterGraphic.h"
#include "plotting/NRTSymbolClusterGraphic.h"

#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::app;
using namespace qv::plotting;

namespace {

const QString Close = QStringLiteral("ClosePriceResultAccumulator");
const QString Transaction = QStringLiteral("SignalTransactionResultAccumulator");
const QString Date = QStringLiteral("DateResultAccumulator");

// The null marker takes index 0, so the close of day n stands at value index n: closes(250) has
// 251 entries and ends at 10 + 250 * 0.01 = 12.5.
QVariantList closes(int days, double first = 10.0)
{
    QVariantList values{nullMarker()};
    for (int day = 1; day <= days; ++day) values.append(float(first + day * 0.01));
    return values;
}

// Aligned with closes(): the first date stands at index 1, behind the null marker, so a date d
// days after it stands at index d + 1.
QVariantList datesFrom(QDate first, int days)
{
    QVariantList values{nullMarker()};
    for (int day = 0; day < days; ++day) values.append(QVariant(midnight(first.addDays(day))));
    return values;
}

// An attribute that is not a pair of numbers becomes a pair of NaN. NaN equals nothing, so a
// comparison with it fails instead of passing by accident.
std::pair<double, double> range(const NRTXYChart& chart, const QString& key)
{
    return NRTTwoNumbers(chart.attributeForKey(key)).value_or(std::pair{NAN, NAN});
}

// One chart of one configuration over one selection.
struct Built {
    // Members are built in the order declared, and charts takes the address of configuration, so
    // configuration has to stay above it. It is also destroyed after charts and chart.
    ResultsConfiguration configuration;
    ResultsCharts charts{&configuration};
    std::unique_ptr<NRTXYChart> chart;

    // The selection is filled and set before the chart is built, because the axis ranges and the
    // plot width are worked out from its values. The chart is built as number 0, so its plots are
    // known as "0_0", "0_1" and so on.
    Built(const QVariantMap& chartDictionary, const QHash<QString, QVariantList>& values)
        : configuration(test::configuration({}, {}, {chartDictionary}))
    {
        auto set = std::make_shared<AccumulatorSet>();
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            set->insert(it.key(), test::accumulatorWithValues(it.key(), it.value()));
        charts.setSelection(set);
        chart = charts.chartForChartDictionary(configuration.chartResults().first(), 0);
    }
    const NRTScatterPlot& plot(int k) const { return *chart->plots().at(k); }
    // Clusters are asked of charts, with the plot as the key, just as a plot would ask its data
    // source; nothing has to be drawn for that.
    unsigned clusters(int k) { return charts.numberOfDataClustersForPlot(plot(k)); }
    QVariantMap cluster(int k, unsigned i) { return charts.clusterCoordinatesForPlot(plot(k), i); }
};

// The x axis is expected to start at 0 in each case, so only its high end is listed. firstX is the
// x of the first cluster; the later ones follow at steps of 1.
struct AxisCase {
    const char* name;
    QVariantMap chart;
    QHash<QString, QVariantList> values;
    double xHigh, yLow, yHigh;
    unsigned clusters;
    double firstX;
};

}  // namespace

TEST(ResultsCharts, AxesAndClustersFollowTheValues)
{
    const QVariantMap closePlot = test::plotOf({Close});
    const QVariantMap buyMarkers =
        test::plotOf({Transaction}, QStringLiteral("NRTSymbolClusterGraphic"), QStringLiteral("BuySignalSymbol"), 1, 0.25);
    // The x axis ends at the number of entries, null markers included: 251 for 250 days. A room
    // factor of 1.5 stretches the span 100 to 120 from 20 to 30 and puts 5 on each side, giving 95
    // to 125. With the axis fixed at zero, 0 to 100 becomes 0 to 150. For signals alone, 0 to 100
    // with factor 1.2 would run from -10 to 110, but the low end stops at 0.
    const QList<AxisCase> cases{
        {"250 days: a cluster per day at its value index", test::chartOf({closePlot}), {{Close, closes(250)}}, 251, 10,
         10.0 + 250 * 0.01, 250, 1},
        {"two leading null markers are skipped", test::chartOf({closePlot}), {{Close, {nullMarker(), nullMarker(), 5.0f, 6.0f, 7.0f}}},
         5, 5, 7, 3, 2},
        {"negative values: the axis starts at 0 or above", test::chartOf({closePlot}),
         {{Close, {nullMarker(), -5.0f, -2.0f, 3.0f}}}, 4, 0, 3, 3, 1},
        {"room shared above and below the values", test::chartOf({closePlot}, QStringLiteral("AdjustsToData"), 3, 1.5),
         {{Close, {nullMarker(), 100.0f, 120.0f}}}, 3, 95, 125, 2, 1},
        {"an axis fixed at zero gets all the room on top", test::chartOf({closePlot}, QStringLiteral("FixedAtZero"), 3, 1.5),
         {{Close, {nullMarker(), 50.0f, 100.0f}}}, 3, 0, 150, 2, 1},
        {"only signal plots: the values run from 0 to 100", test::chartOf({buyMarkers}, QStringLiteral("AdjustsToData"), 3, 1.2),
         {{Transaction, {nullMarker(), 1, 0, 2, 1}}}, 5, 0, 110, 4, 1},
        {"no values at all", test::chartOf({closePlot}), {}, 0, 0, 100, 0, 0},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(c.name);
        Built built(c.chart, c.values);
        EXPECT_EQ(range(*built.chart, NRTBottomXAxisCoordinateRangeCA), (std::pair{0.0, c.xHigh}));
        const auto [low, high] = range(*built.chart, NRTLeftYAxisCoordinateRangeCA);
        EXPECT_DOUBLE_EQ(low, c.yLow);
        // The values pass through float and a factor such as 1.2 has no exact binary form, so the
        // high end is compared with a tolerance.
        EXPECT_NEAR(high, c.yHigh, 1e-4);
        // Fatal on a mismatch, since the count is used below to ask for the last cluster.
        ASSERT_EQ(built.clusters(0), c.clusters);
        // With no clusters, the unsigned c.clusters - 1 would wrap round to a huge index.
        if (c.clusters) {
            // Checking both ends pins the x values of the whole run: with two leading null markers
            // the three clusters run from 2 to 2 + 3 - 1 = 4.
            EXPECT_FLOAT_EQ(built.cluster(0, 0).value(NRTXClusterIdentifier).toFloat(), float(c.firstX));
            EXPECT_FLOAT_EQ(built.cluster(0, c.clusters - 1).value(NRTXClusterIdentifier).toFloat(),
                            float(c.firstX + c.clusters - 1));
        }
        // The ticks lie on the value axis, labelled with two decimals.
        const QList<double> ticks = NRTNumberList(built.chart->attributeForKey(NRTLeftYAxisTickCoordinatesCA));
        const QList<QString> labels = NRTStringList(built.chart->attributeForKey(NRTLeftYAxisLabelsCA));
        // The loop below indexes labels by the position of the tick, so unequal lengths must end
        // the test here.
        ASSERT_EQ(ticks.size(), labels.size());
        EXPECT_GE(ticks.size(), 2);
        for (qsizetype i = 0; i < ticks.size(); ++i) {
            EXPECT_GE(ticks[i], low - 1e-3);
            EXPECT_LE(ticks[i], high + 1e-3);
            EXPECT_EQ(labels[i], QString::asprintf("%.2f", ticks[i]));
        }
    }
}

// Three equal closes would give an axis of no height, on which no value could be given a position.
// The low end stays at the value and the high end is moved up by 1e-10.
TEST(ResultsCharts, EqualValuesWidenTheAxisByATinyAmount)
{
    Built built(test::chartOf({test::plotOf({Close})}), {{Close, {nullMarker(), 7.0f, 7.0f, 7.0f}}});
    const auto [low, high] = range(*built.chart, NRTLeftYAxisCoordinateRangeCA);
    EXPECT_EQ(low, 7.0);
    EXPECT_GT(high, low);
    // Doubles near 7 lie about 8.9e-16 apart, so 1e-10 cannot be added exactly; the tolerance
    // allows for one such step.
    EXPECT_NEAR(high - low, 1e-10, 1e-15);
}

// A marker's height comes from the axis and not from its value: the fraction 0.9 of an axis from 0
// to 40 is 36. The value only decides whether the marker shows, by comparison with the plot's
// trigger code.
TEST(ResultsCharts, SignalMarkersSitAtTheirFractionOfTheAxisOnTheDaysOfTheirCode)
{
    const QVariantMap sells =
        test::plotOf({Transaction}, QStringLiteral("NRTSymbolClusterGraphic"), QStringLiteral("SellSignalSymbol"), 2, 0.9);
    // A room factor of 1.0 adds nothing, so the axis ends at the largest close, 40, and the marker
    // height can be reckoned exactly.
    Built built(test::chartOf({test::plotOf({Close}), sells}, QStringLiteral("FixedAtZero"), 4, 1.0),
                {{Close, {nullMarker(), 10.0f, 20.0f, 40.0f}}, {Transaction, {nullMarker(), 2, 0, 2}}});
    EXPECT_EQ(range(*built.chart, NRTLeftYAxisCoordinateRangeCA), (std::pair{0.0, 40.0}));
    // The parameters are filed under the chart's number, an underscore and the plot's number, so
    // "0_1" is the sell plot.
    EXPECT_DOUBLE_EQ(*built.charts.chartDataParameters().value(QStringLiteral("0_1")).yPlotCoordinate, 36.0);
    QList<bool> shown;
    for (unsigned i = 0; i < built.clusters(1); ++i) {
        const QVariantMap cluster = built.cluster(1, i);
        // Days without a sell still have a cluster with the same height; the display flag alone
        // hides them.
        EXPECT_DOUBLE_EQ(cluster.value(QStringLiteral("NRTYCoordinateIdentifier")).toDouble(), 36.0);
        shown << cluster.value(NRTShouldDisplayClusterIdentifier).toBool();
    }
    // The codes 2, 0, 2 against the trigger 2.
    EXPECT_EQ(shown, (QList<bool>{true, false, true}));
    // An ordinary plot hands its values on as they stand, missing ones included.
    EXPECT_FALSE(built.charts.chartDataParameters().value(QStringLiteral("0_0")).isSignalPlot());
    // Cluster 1 is the second one after the null marker, hence the close of 20.
    EXPECT_EQ(built.cluster(0, 1).value(QStringLiteral("NRTYCoordinateIdentifier")).toFloat(), 20.0f);
}

TEST(ResultsCharts, DayTicksFallOnEveryChangeOfMonth)
{
    const QVariantMap chart = test::chartOf({test::plotOf({Close})});
    struct TickCase {
        const char* name;
        QVariantList dates;
        QList<double> ticks;
        QStringList labels;
    };
    // From 28 January, 1 February is 4 days on and stands at index 5; February 2005 has 28 days,
    // so 1 March stands at 33. The first date never makes a tick, as there is no earlier month to
    // differ from. January 2005 followed by January 2006 makes none either, because the year is
    // not compared.
    const QList<TickCase> cases{
        {"a run inside one month", datesFrom(QDate(2005, 3, 1), 20), {}, {}},
        {"the first date of each later month", datesFrom(QDate(2005, 1, 28), 40), {5, 33}, {"02/05", "03/05"}},
        {"missing dates are passed over",
         {nullMarker(), QVariant(midnight(2005, 1, 31)), nullMarker(), QVariant(midnight(2005, 2, 2))}, {3}, {"02/05"}},
        {"only the month of the year counts",
         {nullMarker(), QVariant(midnight(2005, 1, 31)), QVariant(midnight(2006, 1, 2))}, {}, {}},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One entry of the dates is the leading null marker, which closes() adds by itself, so one
        // less is asked for. Both lists then have equal lengths and equal indexes mean the same
        // day.
        Built built(chart, {{Close, closes(int(c.dates.size()) - 1)}, {Date, c.dates}});
        EXPECT_EQ(NRTNumberList(built.chart->attributeForKey(NRTBottomXAxisTickCoordinatesCA)), c.ticks);
        EXPECT_EQ(NRTStringList(built.chart->attributeForKey(NRTBottomXAxisLabelsCA)), c.labels);
    }
}

TEST(ResultsCharts, EachDayGetsItsPixelsAndTheTitleStaysCentred)
{
    // The framework's plot area runs from 70 to 570.
    ASSERT_EQ(range(NRTXYChart(), NRTPlotAreaFrameXRangeCA), (std::pair{70.0, 570.0}));
    const QVariantMap chart = test::chartOf({test::plotOf({Close})}, QStringLiteral("AdjustsToData"), 3);
    // 250 closes and the null marker make 251 entries; at 3 pixels each the right edge of the plot
    // area comes to 753, past the default 570. The left edge stays at 70.
    Built wide(chart, {{Close, closes(250)}});
    EXPECT_EQ(range(*wide.chart, NRTPlotAreaFrameXRangeCA), (std::pair{70.0, 753.0}));
    // The title moves to the middle of the new plot area, (753 + 70) / 2 = 411.5, while its height
    // is left alone.
    EXPECT_DOUBLE_EQ(range(*wide.chart, NRTTitlePlotViewVectorCA).first, (753.0 + 70.0) / 2);
    EXPECT_EQ(range(*wide.chart, NRTTitlePlotViewVectorCA).second, range(NRTXYChart(), NRTTitlePlotViewVectorCA).second);
    // Ten entries at 3 pixels need only 30, so the default right edge of 570 is kept: the plot
    // area grows but does not shrink.
    Built narrow(chart, {{Close, closes(9)}});
    EXPECT_EQ(range(*narrow.chart, NRTPlotAreaFrameXRangeCA), (std::pair{70.0, 570.0}));
    EXPECT_EQ(narrow.chart->attributeForKey(NRTTitleCA).toString(), QStringLiteral("Chart"));
}

TEST(ResultsCharts, EachPlotGetsTheGraphicItsConfigurationNames)
{
    const QStringList prices{QStringLiteral("OpenPriceResultAccumulator"), QStringLiteral("HighPriceResultAccumulator"),
                             QStringLiteral("LowPriceResultAccumulator"), Close};
    QVariantMap ohlc = test::plotOf(prices, QStringLiteral("NRTOHLCClusterGraphic"));
    QVariantList coordinates;
    // The order has to match prices, because the loop below pairs the two lists by index.
    for (const char* id : {"NRTOpenClusterIdentifier", "NRTHighClusterIdentifier", "NRTLowClusterIdentifier",
                           "NRTCloseClusterIdentifier"})
        coordinates.append(QString::fromLatin1(id));
    // toList() and toMap() return copies, so each changed entry is written back to the list and
    // the list is inserted into the plot again.
    QVariantList entries = ohlc.value(QStringLiteral("resultsAccumulators")).toList();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QVariantMap entry = entries[i].toMap();
        entry.insert(QStringLiteral("clusterCoordinateIdentifier"), coordinates[i]);
        entries[i] = entry;
    }
    ohlc.insert(QStringLiteral("resultsAccumulators"), entries);
    // The order fixes the plot numbers used below: 0 the line, 1 the bars, 2 the
    // open-high-low-close marks, 3 the buy markers and 4 the sell markers.
    const QVariantMap plots = test::chartOf(
        {test::plotOf({Close}), test::plotOf({QStringLiteral("VolumeResultAccumulator")}, QStringLiteral("NRTBarClusterGraphic")),
         ohlc, test::plotOf({Transaction}, QStringLiteral("NRTSymbolClusterGraphic"), QStringLiteral("BuySignalSymbol"), 1, 0.1),
         test::plotOf({Transaction}, QStringLiteral("NRTSymbolClusterGraphic"), QStringLiteral("SellSignalSymbol"), 2, 0.9)},
        QStringLiteral("AdjustsToData"), 5);
    QHash<QString, QVariantList> values{{QStringLiteral("VolumeResultAccumulator"), {nullMarker(), 3u, 4u}},
                                        {Transaction, {nullMarker(), 1, 2}}};
    // Each price lies 1 above the one before it: the open is 10 then 11, the close 13 then 14.
    // This makes a mix-up of coordinates visible, and 14 the largest value in the chart.
    for (qsizetype i = 0; i < prices.size(); ++i) values.insert(prices[i], {nullMarker(), 10.0f + float(i), 11.0f + float(i)});
    Built built(plots, values);
    ASSERT_EQ(built.chart->plots().size(), 5);

    const NRTScatterPlot& line = built.plot(0);
    EXPECT_EQ(line.identifier(), QStringLiteral("0_0"));
    EXPECT_TRUE(line.connectPoints());
    EXPECT_EQ(line.attributeForKey(NRTLineColorAttrib).value<QColor>(), QColor::fromRgbF(0, 0, 1));
    EXPECT_EQ(line.attributeForKey(NRTLineWidthAttrib).toDouble(), 1.0);
    auto* noSymbol = dynamic_cast<NRTSymbolClusterGraphic*>(line.clusterGraphic());
    ASSERT_NE(noSymbol, nullptr);
    // A line without symbols still has a symbol graphic; its path exists but is empty, so there is
    // nothing to draw at the points.
    EXPECT_TRUE(noSymbol->bezierPath() && noSymbol->bezierPath()->isEmpty());
    EXPECT_EQ(noSymbol->attributeForKey(NRTFillColorAttrib).value<QColor>(), QColor::fromRgbF(1, 0, 0));
    EXPECT_EQ(noSymbol->attributeForKey(NRTLineColorAttrib).value<QColor>(), QColor::fromRgbF(1, 0, 0));
    EXPECT_EQ(noSymbol->attributeForKey(NRTLineWidthAttrib).toDouble(), 2.0);

    auto* bars = dynamic_cast<NRTBarClusterGraphic*>(built.plot(1).clusterGraphic());
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->barWidth(), 0.0);
    EXPECT_FALSE(built.plot(1).connectPoints());

    auto* marks = dynamic_cast<NRTOHLCClusterGraphic*>(built.plot(2).clusterGraphic());
    ASSERT_NE(marks, nullptr);
    // The marks are as wide as a day, the 5 pixels given to chartOf above.
    EXPECT_EQ(marks->width(), 5.0);
    // Index 1 is the second day, whose open is 11 and whose close is 14.
    const QVariantMap mark = built.cluster(2, 1);
    EXPECT_FLOAT_EQ(mark.value(QStringLiteral("NRTOpenClusterIdentifier")).toFloat(), 11.0f);
    EXPECT_FLOAT_EQ(mark.value(QStringLiteral("NRTCloseClusterIdentifier")).toFloat(), 14.0f);

    // Markers of the size of a day by three: a circle with its tail above (buy) or below (sell).
    for (const auto& [k, tail] : {std::pair{3, QRectF(-5, -5, 10, 30)}, std::pair{4, QRectF(-5, -25, 10, 30)}}) {
        auto* marker = dynamic_cast<NRTSymbolClusterGraphic*>(built.plot(k).clusterGraphic());
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->size(), QSizeF(5, 15));
        ASSERT_TRUE(marker->bezierPath());
        // The buy path spans y from -5 to 25 and the sell path from -25 to 5, mirror images about
        // the point they mark. The part they share, -5 to 5, is the circle.
        EXPECT_EQ(marker->bezierPath()->boundingRect(), tail);
        EXPECT_FALSE(built.plot(k).connectPoints());
    }
    // The markers do not size the value axis; every other value does.
    EXPECT_EQ(range(*built.chart, NRTLeftYAxisCoordinateRangeCA), (std::pair{3.0, 14.0}));
}

// The configuration takes the unknown names without complaint; the failure comes when the chart is
// built. No selection is set here, so the refusal does not depend on there being values.
TEST(ResultsCharts, UnknownSymbolsAndGraphicsAreRefused)
{
    const struct {
        QVariantMap plot;
        QString reason;
    } cases[] = {
        {test::plotOf({Close}, QStringLiteral("NRTSymbolClusterGraphic"), QStringLiteral("StarSymbol")),
         QStringLiteral("An invalid symbol type was used")},
        {test::plotOf({Close}, QStringLiteral("NRTPieClusterGraphic")), QStringLiteral("An invalid cluster graphic class was used")},
    };
    for (const auto& c : cases) {
        const ResultsConfiguration configuration = test::configuration({}, {}, {test::chartOf({c.plot})});
        ResultsCharts charts(&configuration);
        try {
            charts.chartForChartDictionary(configuration.chartResults().first(), 0);
            ADD_FAILURE() << "no failure";
        } catch (const Exception& failure) {
            // Both failures carry the same name, so only the reason tells a bad symbol from a bad
            // graphic class.
            EXPECT_EQ(failure.name(), QStringLiteral("InvalidType"));
            EXPECT_EQ(failure.reason(), c.reason);
        }
    }
}

// Charts are built from the last configuration entry to the first, so chartViews() runs opposite
// to the configuration, while the geometry puts the first entry at y 0.
TEST(ResultsCharts, TheChartsStackBottomFirstWithTheFirstEntryOnTop)
{
    const QVariantMap twoPlots = test::chartOf({test::plotOf({Close}), test::plotOf({Close})});
    QVariantMap top = twoPlots, middle = twoPlots, bottom = twoPlots;
    top.insert(QStringLiteral("chartTitle"), QStringLiteral("Top"));
    middle.insert(QStringLiteral("chartTitle"), QStringLiteral("Middle"));
    bottom.insert(QStringLiteral("chartTitle"), QStringLiteral("Bottom"));
    // Only the bottom chart gets wide days: 99 closes and the null marker make 100 entries, and
    // 100 * 10 = 1000 is its right edge. The others keep the default 570.
    bottom.insert(QStringLiteral("pixelsPerDay"), 10.0);
    const ResultsConfiguration configuration = test::configuration({}, {}, {top, middle, bottom});
    ResultsCharts charts(&configuration);
    auto set = std::make_shared<AccumulatorSet>();
    set->insert(Close, test::accumulatorWithValues(Close, closes(99)));
    charts.setSelection(set);
    QWidget box;
    charts.loadCharts(&box);

    // Compared as sets, since the order of the keys in the dictionary does not matter. Each of the
    // three charts adds a key for both of its plots.
    EXPECT_EQ(QSet<QString>(charts.plotAccumulatorClusterDict().keyBegin(), charts.plotAccumulatorClusterDict().keyEnd()),
              (QSet<QString>{"0_0", "0_1", "1_0", "1_1", "2_0", "2_1"}));
    ASSERT_EQ(charts.chartViews().size(), 3);
    QStringList titles;
    for (const auto& chart : charts.chartViews()) titles << chart->attributeForKey(NRTTitleCA).toString();
    EXPECT_EQ(titles, (QStringList{"Bottom", "Middle", "Top"}));
    // Each is as wide as its plot area and its left margin, as tall as its plot area and the room above it.
    const int height = int(range(NRTXYChart(), NRTPlotAreaFrameYRangeCA).second) + 20;
    // Index 2 is the first configuration entry, on top; each lower chart starts one height further
    // down.
    EXPECT_EQ(charts.chartViews()[2]->geometry(), QRect(0, 0, 70 + 570, height));
    EXPECT_EQ(charts.chartViews()[1]->geometry(), QRect(0, height, 70 + 570, height));
    EXPECT_EQ(charts.chartViews()[0]->geometry(), QRect(0, 2 * height, 70 + 1000, height));
    // The box is as wide as the widest chart, 70 + 1000, and as tall as the three together.
    EXPECT_EQ(box.size(), QSize(1070, 3 * height));

    // A chart that cannot be built ends the reload, keeping those built before it (from the bottom).
    QVariantMap broken = twoPlots;
    broken.insert(QStringLiteral("plots"), QVariantList{test::plotOf({Close}, QStringLiteral("NRTPieClusterGraphic"))});
    // The bottom chart is built first, then the broken one fails, and the top one is not reached
    // although it is sound.
    const ResultsConfiguration failing = test::configuration({}, {}, {top, broken, bottom});
    ResultsCharts partly(&failing);
    partly.setSelection(set);
    // The failure stays inside loadCharts: were it passed on, the exception would end this test.
    partly.loadCharts(&box);
    ASSERT_EQ(partly.chartViews().size(), 1);
    EXPECT_EQ(partly.chartViews()[0]->attributeForKey(NRTTitleCA).toString(), QStringLiteral("Bottom"));
    // The same box was used for the three charts of the first load, so a count of 1 shows that the
    // reload also removed those.
    EXPECT_EQ(box.findChildren<NRTXYChart*>().size(), 1);
}
