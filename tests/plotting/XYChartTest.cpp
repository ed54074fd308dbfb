/*
 * Checks that a chart turns its attributes and plots into the axes, items and plottables of the
 * QCustomPlot canvas inside it. Tests set attributes, add plots fed from a stored data source,
 * force a layout and then read the canvas. Changes only mark the chart as needing layout; the
 * drawing, and with it the questions to the data source, follows in a layout, either forced or on
 * the next turn of the event loop. One test grabs the chart as an image and looks at single
 * pixels.
 */
#include "PlottingTestSupport.h"
#include "plotting/NRTAttributeValues.h"
#include "plotting/NRTBarClusterGraphic.h"
#include "plotting/NRTOHLCClusterGraphic.h"
#include "plotting/NRTSymbolClusterGraphic.h"
#include "plotting/NRTXYChart.h"
#include "plotting/QCustomPlotInclude.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace qv::plotting;
using qv::test::StoredPlotDataSource;

namespace {

// The canvas is reached as a child object of the chart. The answer is null if there is none.
QCustomPlot* canvasOf(NRTXYChart& chart)
{
    return chart.findChild<QCustomPlot*>();
}

// Lays out at once instead of waiting for the event loop. The chart is marked first, so that a
// layout takes place whatever was changed before.
void layOut(NRTXYChart& chart)
{
    chart.setNeedsLayout();
    chart.layoutIfNeeded();
}

QVariantMap point(double x, double y, bool shown = true)
{
    return {{NRTXClusterIdentifier, x}, {NRTYClusterIdentifier, y}, {NRTShouldDisplayClusterIdentifier, shown}};
}

TEST(XYChart, AttributesStartAtTheDefaultsAndMergeOverThem)
{
    NRTXYChart chart;
    // Each of these must be readable as a pair of numbers in a chart on which nothing was set,
    // since the layout rests on them.
    for (const QString& key : {NRTPlotAreaFrameXRangeCA, NRTPlotAreaFrameYRangeCA, NRTTitlePlotViewVectorCA,
                               NRTBottomXAxisCoordinateRangeCA, NRTLeftYAxisCoordinateRangeCA})
        EXPECT_TRUE(NRTTwoNumbers(chart.attributeForKey(key))) << key.toStdString();
    EXPECT_EQ(chart.attributes(), NRTXYChart::defaultAttributesDictionary());

    // Merging adds or replaces single keys. A key the defaults do not know is kept, and one not
    // mentioned stays at its default.
    chart.setAttributesFromDictionary({{NRTTitleCA, "Value"}, {"ExtraKey", 3}});
    EXPECT_EQ(chart.attributeForKey(NRTTitleCA), "Value");
    EXPECT_EQ(chart.attributeForKey("ExtraKey"), 3);
    EXPECT_EQ(chart.attributeForKey(NRTPlotAreaFrameXRangeCA), NRTXYChart::defaultAttributesDictionary().value(NRTPlotAreaFrameXRangeCA));
}

// The attributes' geometry is y up from the view's bottom edge; the drawing's is Qt's.
TEST(XYChart, PlacesThePlotAreaAndTitleMeasuredFromTheBottomEdge)
{
    NRTXYChart chart(QRectF(0, 0, 640, 300));
    // The pairs hold start and end, not start and size: 70 to 570 is a width of 500, and 30 to 240
    // a height of 210.
    chart.setAttribute(NRTMakeTwoNumbers(70, 570), NRTPlotAreaFrameXRangeCA);
    chart.setAttribute(NRTMakeTwoNumbers(30, 240), NRTPlotAreaFrameYRangeCA);
    chart.setAttribute(NRTMakeTwoNumbers(320, 280), NRTTitlePlotViewVectorCA);
    chart.setAttribute("Account value", NRTTitleCA);
    layOut(chart);

    // The upper edge lies 240 above the bottom of a view 300 high, so its row in Qt's count is 300
    // - 240 = 60.
    EXPECT_EQ(chart.plotAreaRect(), QRect(70, 60, 500, 210));
    QCustomPlot* canvas = canvasOf(chart);
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->axisRect()->rect(), QRect(70, 60, 500, 210));
    ASSERT_EQ(canvas->itemCount(), 1);
    auto* title = qobject_cast<QCPItemText*>(canvas->item(0));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "Account value");
    // The title stands 280 above the bottom edge, which is row 300 - 280 = 20.
    EXPECT_EQ(title->position->coords(), QPointF(320, 20));

    // The area follows the view's height, keeping its distance from the bottom edge.
    chart.resize(640, 400);
    layOut(chart);
    // In a view 400 high the same attribute gives row 400 - 240 = 160, while width and height of
    // the area stay as they were.
    EXPECT_EQ(canvas->axisRect()->rect(), QRect(70, 160, 500, 210));
}

TEST(XYChart, DrawsTheAxesRangesTicksAndLabelsItHolds)
{
    NRTXYChart chart(QRectF(0, 0, 640, 300));
    chart.setAttribute(NRTMakeTwoNumbers(0, 251), NRTBottomXAxisCoordinateRangeCA);
    chart.setAttribute(NRTMakeTwoNumbers(-10, 40), NRTLeftYAxisCoordinateRangeCA);
    chart.setAttribute(NRTMakeNumberList({22, 41}), NRTBottomXAxisTickCoordinatesCA);
    chart.setAttribute(QVariantList{"02/23", "03/23"}, NRTBottomXAxisLabelsCA);
    chart.setAttribute(NRTMakeNumberList({0, 20, 40}), NRTLeftYAxisTickCoordinatesCA);
    // One label fewer than there are ticks, to see what the last tick gets.
    chart.setAttribute(QVariantList{"0.00", "2.00e+01"}, NRTLeftYAxisLabelsCA);
    layOut(chart);
    QCustomPlot* canvas = canvasOf(chart);

    EXPECT_EQ(canvas->xAxis->range(), QCPRange(0, 251));
    EXPECT_EQ(canvas->yAxis->range(), QCPRange(-10, 40));
    const auto xTicks = canvas->xAxis->ticker().dynamicCast<QCPAxisTickerText>();
    ASSERT_TRUE(xTicks);
    // Ticks and labels are two separate lists, joined by their position: the first label goes to
    // 22 and the second to 41.
    EXPECT_EQ(xTicks->ticks(), (QMap<double, QString>{{22, "02/23"}, {41, "03/23"}}));
    // Labels stand as given; a tick without a label gets an empty one.
    const auto yTicks = canvas->yAxis->ticker().dynamicCast<QCPAxisTickerText>();
    EXPECT_EQ(yTicks->ticks(), (QMap<double, QString>{{0, "0.00"}, {20, "2.00e+01"}, {40, ""}}));
}

TEST(XYChart, AlwaysDrawsAnOrderedNonEmptyRange)
{
    // An empty range is widened by 1 from its start, so 5 to 5 becomes 5 to 6. A reversed one is
    // put in order, and a pair with NaN or a value that is no pair gives 0 to 1.
    struct Case {
        QVariant attribute;
        QCPRange drawn;
    } cases[] = {
        {NRTMakeTwoNumbers(5, 5), QCPRange(5, 6)},
        {NRTMakeTwoNumbers(0, 0), QCPRange(0, 1)},
        {NRTMakeTwoNumbers(3, -1), QCPRange(-1, 3)},
        {NRTMakeTwoNumbers(qQNaN(), 1), QCPRange(0, 1)},
        {QString("wide"), QCPRange(0, 1)},
    };
    for (const Case& c : cases) {
        // A new chart for each case, so that no range is left over from the one before.
        NRTXYChart chart(QRectF(0, 0, 640, 300));
        chart.setAttribute(c.attribute, NRTLeftYAxisCoordinateRangeCA);
        layOut(chart);
        EXPECT_EQ(canvasOf(chart)->yAxis->range(), c.drawn) << c.attribute.toString().toStdString();
        // The attribute itself keeps what was set.
        EXPECT_EQ(chart.attributeForKey(NRTLeftYAxisCoordinateRangeCA), c.attribute);
    }
}

// The plots are added in the order line, markers, narrow bars, wide bars, price marks. The checks
// below find their drawings on the canvas by that order, at index 0 to 4.
TEST(XYChart, TurnsEachPlotIntoTheDrawingsOfItsGraphic)
{
    StoredPlotDataSource source;
    source.clusters["line"] = {point(1, 10), point(2, 11), point(3, 12)};
    source.clusters["signals"] = {point(1, 50, false), point(2, 50, true), point(3, 50, false)};
    source.clusters["volume"] = {point(1, 100), point(2, 200)};
    source.clusters["ohlc"] = {{{NRTXClusterIdentifier, 1},
                                {NRTOpenClusterIdentifier, 10},
                                {NRTHighClusterIdentifier, 12},
                                {NRTLowClusterIdentifier, 9},
                                {NRTCloseClusterIdentifier, 11}},
                               {{NRTXClusterIdentifier, 2}, {NRTOpenClusterIdentifier, 11}}};

    NRTXYChart chart(QRectF(0, 0, 640, 300));
    // A line without symbols.
    auto line = std::make_shared<NRTScatterPlot>("line", &source);
    line->setConnectPoints(true);
    line->setAttribute(QColor(Qt::blue), NRTLineColorAttrib);
    line->setAttribute(2.0, NRTLineWidthAttrib);
    auto noSymbol = std::make_shared<NRTSymbolClusterGraphic>();
    // Without this the line would carry the graphic's default symbol at each point.
    noSymbol->setBezierPath(QPainterPath());
    line->setClusterGraphic(noSymbol);
    chart.addPlot(line);
    // Markers at the shown clusters only.
    auto signalPlot = std::make_shared<NRTScatterPlot>("signals", &source);
    // The marker gets only a fill colour of its own, so its outline has to come from this colour
    // of the plot.
    signalPlot->setAttribute(QColor(Qt::green), NRTLineColorAttrib);
    auto marker = std::make_shared<NRTSymbolClusterGraphic>();
    marker->setAttribute(QColor(Qt::red), NRTFillColorAttrib);
    signalPlot->setClusterGraphic(marker);
    chart.addPlot(signalPlot);
    // Bars of width 0 are lines from 0; wider ones are bars.
    for (const double width : {0.0, 3.0}) {
        // Both bar plots read the same clusters, so the width alone decides what kind of drawing
        // comes out.
        auto bars = std::make_shared<NRTScatterPlot>("volume", &source);
        auto graphic = std::make_shared<NRTBarClusterGraphic>();
        graphic->setBarWidth(width);
        bars->setClusterGraphic(graphic);
        chart.addPlot(bars);
    }
    // Marks for the clusters that hold all four prices.
    auto ohlc = std::make_shared<NRTScatterPlot>("ohlc", &source);
    auto marks = std::make_shared<NRTOHLCClusterGraphic>();
    marks->setWidth(4);
    ohlc->setClusterGraphic(marks);
    chart.addPlot(ohlc);
    layOut(chart);

    QCustomPlot* canvas = canvasOf(chart);
    // Five plots give five plottables, one for each plot.
    ASSERT_EQ(canvas->plottableCount(), 5);
    auto* drawnLine = qobject_cast<QCPGraph*>(canvas->plottable(0));
    ASSERT_TRUE(drawnLine);
    EXPECT_EQ(drawnLine->lineStyle(), QCPGraph::lsLine);
    EXPECT_EQ(drawnLine->pen().color(), QColor(Qt::blue));
    EXPECT_EQ(drawnLine->pen().widthF(), 2.0);
    EXPECT_EQ(drawnLine->dataCount(), 3);

    auto* drawnMarkers = qobject_cast<QCPGraph*>(canvas->plottable(1));
    ASSERT_TRUE(drawnMarkers);
    // This plot was not told to connect its points, so no line runs between them.
    EXPECT_EQ(drawnMarkers->lineStyle(), QCPGraph::lsNone);
    EXPECT_EQ(drawnMarkers->scatterStyle().shape(), QCPScatterStyle::ssCustom);
    // The graphic's own colours win; what it lacks it takes from its plot.
    EXPECT_EQ(drawnMarkers->scatterStyle().brush().color(), QColor(Qt::red));
    EXPECT_EQ(drawnMarkers->scatterStyle().pen().color(), QColor(Qt::green));
    // Of three clusters only the one at x = 2 is shown. The hidden ones must not reach the graph
    // at all.
    ASSERT_EQ(drawnMarkers->dataCount(), 1);
    EXPECT_EQ(drawnMarkers->data()->at(0)->key, 2);

    auto* impulses = qobject_cast<QCPGraph*>(canvas->plottable(2));
    ASSERT_TRUE(impulses);
    EXPECT_EQ(impulses->lineStyle(), QCPGraph::lsImpulse);
    auto* bars = qobject_cast<QCPBars*>(canvas->plottable(3));
    ASSERT_TRUE(bars);
    EXPECT_EQ(bars->width(), 3);
    // The width is measured in pixels, so bars stay equally wide whatever range the x axis shows.
    EXPECT_EQ(bars->widthType(), QCPBars::wtAbsolute);

    auto* financial = qobject_cast<QCPFinancial*>(canvas->plottable(4));
    ASSERT_TRUE(financial);
    EXPECT_EQ(financial->chartStyle(), QCPFinancial::csOhlc);
    EXPECT_EQ(financial->width(), 4);
    // The second cluster holds an open price only and is left out.
    ASSERT_EQ(financial->dataCount(), 1);
    EXPECT_EQ(financial->data()->at(0)->high, 12);

    chart.removeAllPlots();
    layOut(chart);
    // A layout brings the canvas in line with the plots the chart now holds, so drawings from the
    // layout before do not stay behind.
    EXPECT_EQ(canvas->plottableCount(), 0);
}

TEST(XYChart, LaysOutOnceOnTheNextTurnAfterChangesAndSurvivesAFailingDataSource)
{
    StoredPlotDataSource source;
    source.clusters["p"] = {point(1, 1)};
    NRTXYChart chart(QRectF(0, 0, 640, 300));
    chart.addPlot(std::make_shared<NRTScatterPlot>("p", &source));
    // A new plot and two titles are three changes, yet they must lead to one layout.
    chart.setAttribute("one", NRTTitleCA);
    chart.setAttribute("two", NRTTitleCA);
    // Nothing is asked as long as control has not gone back to the event loop.
    EXPECT_TRUE(source.questions.isEmpty());
    QCoreApplication::processEvents();
    // One count and one cluster: a layout for each change would have repeated the pair.
    EXPECT_EQ(source.questions, (QStringList{"count p", "cluster p 0"}));

    // From now on the source throws when asked for its count. The exception must end inside the
    // layout and not reach the caller.
    source.failing = true;
    chart.setNeedsLayout();
    EXPECT_NO_THROW(chart.layoutIfNeeded());
}

TEST(XYChart, RendersLinesInsideThePlotArea)
{
    StoredPlotDataSource source;
    // Both points have the same y, so the line is level and its row can be worked out. The axis
    // ranges are not set here, so the test relies on defaults of 0 to 1.
    source.clusters["p"] = {point(0, 0.5), point(1, 0.5)};
    NRTXYChart chart(QRectF(0, 0, 200, 120));
    chart.setAttribute(NRTMakeTwoNumbers(40, 190), NRTPlotAreaFrameXRangeCA);
    chart.setAttribute(NRTMakeTwoNumbers(20, 110), NRTPlotAreaFrameYRangeCA);
    auto plot = std::make_shared<NRTScatterPlot>("p", &source);
    plot->setConnectPoints(true);
    plot->setAttribute(QColor(255, 0, 0), NRTLineColorAttrib);
    plot->setAttribute(3.0, NRTLineWidthAttrib);
    chart.addPlot(plot);
    layOut(chart);
    // The tested column 115 is the middle of the area from 40 to 190, well away from the ends of
    // the line.
    const QImage image = chart.grab().toImage();
    // The value 0.5 of [0, 1] lies halfway up the area: 20 + 45 points above the bottom edge.
    EXPECT_EQ(image.pixelColor(115, 120 - 65), QColor(255, 0, 0));
    // Row 30 is also inside the plot area but 25 above the line, so it must not be red. This rules
    // out an area that is simply filled with the colour.
    EXPECT_NE(image.pixelColor(115, 120 - 90), QColor(255, 0, 0));
}

}  // namespace
