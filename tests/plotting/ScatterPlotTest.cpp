/*
 * Checks how a scatter plot gets its clusters from a data source and how it works out the range of
 * their values, along with the graphics that draw the clusters. The plots ask a stored source, so
 * a test fills in clusters under an identifier and makes a plot with the same identifier. The
 * range tests mix usable values with hidden, missing and non-numeric ones, to show which of them
 * count.
 */
#include "PlottingTestSupport.h"
#include "plotting/NRTAttributes.h"
#include "plotting/NRTBarClusterGraphic.h"
#include "plotting/NRTOHLCClusterGraphic.h"
#include "plotting/NRTScatterPlot.h"
#include "plotting/NRTSymbolClusterGraphic.h"

#include <QDate>
#include <gtest/gtest.h>

#include <limits>

using namespace qv::plotting;
using qv::test::StoredPlotDataSource;

namespace {

// The y value is a QVariant so that tests can also put in values that are no numbers.
QVariantMap point(double x, QVariant y)
{
    return {{NRTXClusterIdentifier, x}, {NRTYClusterIdentifier, y}};
}

TEST(ClusterGraphic, IsMadeByItsClassName)
{
    EXPECT_EQ(NRTClusterGraphic::graphicWithClassName("NRTSymbolClusterGraphic")->kind(), NRTClusterGraphic::Kind::Symbol);
    EXPECT_EQ(NRTClusterGraphic::graphicWithClassName("NRTBarClusterGraphic")->kind(), NRTClusterGraphic::Kind::Bar);
    EXPECT_EQ(NRTClusterGraphic::graphicWithClassName("NRTOHLCClusterGraphic")->kind(), NRTClusterGraphic::Kind::OHLC);
    EXPECT_EQ(NRTClusterGraphic::graphicWithClassName("NRTOHLCClusterGraphic")->className(), "NRTOHLCClusterGraphic");
    // A name that is not known gives a null pointer, and the comparison minds upper and lower
    // case.
    EXPECT_EQ(NRTClusterGraphic::graphicWithClassName("NRTPieClusterGraphic"), nullptr);
    EXPECT_EQ(NRTClusterGraphic::graphicWithClassName("nrtsymbolclustergraphic"), nullptr);
}

// Paths are given y up, as the charts' coordinates are: a sell marker's tail hangs below its
// circle and a buy marker's rises above it. Drawn, y runs down.
TEST(SymbolClusterGraphic, DrawsItsPathUprightAndScaledToItsSize)
{
    // Both paths are 10 wide and 30 high: a circle of radius 5 around the point and a tail
    // reaching 25 away from it. A size of 4 by 12 scales them by 0.4 in both directions.
    for (const bool buy : {true, false}) {
        QPainterPath path;
        path.moveTo(0, buy ? 25 : -25);
        path.lineTo(0, buy ? 5 : -5);
        path.addEllipse(QRectF(-5, -5, 10, 10));
        NRTSymbolClusterGraphic graphic;
        graphic.setBezierPath(path);
        graphic.setSize(QSizeF(4, 12));
        const QRectF drawn = graphic.drawnPath().boundingRect();
        EXPECT_DOUBLE_EQ(drawn.width(), 4);
        EXPECT_DOUBLE_EQ(drawn.height(), 12);
        // The circle's radius becomes 5 * 0.4 = 2. A buy marker's tail ends at -10, upwards when
        // drawn, so its lowest edge is the circle's at 2; for a sell marker the signs are
        // reversed.
        EXPECT_DOUBLE_EQ(drawn.left(), -2);
        // The circle (a sixth of the height around the point) sits at the point, the tail away.
        EXPECT_DOUBLE_EQ(buy ? drawn.bottom() : drawn.top(), buy ? 2 : -2) << (buy ? "buy" : "sell");
    }
    NRTSymbolClusterGraphic plain;
    EXPECT_EQ(plain.drawnPath().boundingRect(), QRectF(-1.5, -1.5, 3, 3));
    NRTSymbolClusterGraphic none;
    // Setting an empty path differs from setting none: the plain graphic above still draws its
    // default symbol, this one draws nothing.
    none.setBezierPath(QPainterPath());
    EXPECT_TRUE(none.drawnPath().isEmpty());
}

TEST(ScatterPlot, AsksItsDataSourceForTheCountThenEachClusterInOrder)
{
    StoredPlotDataSource source;
    source.clusters["p"] = {point(1, 10), point(2, 20), point(3, 30)};
    const NRTScatterPlot plot("p", &source);
    const auto clusters = plot.pullClusters();
    // The count is asked once, and then each index from 0 upwards once.
    EXPECT_EQ(source.questions, (QStringList{"count p", "cluster p 0", "cluster p 1", "cluster p 2"}));
    ASSERT_EQ(clusters.size(), 3);
    EXPECT_EQ(clusters[2].x, 3);
    EXPECT_EQ(clusters[2].y, 30);
    // A plot without a data source has no clusters, and asking for them does no harm.
    EXPECT_TRUE(NRTScatterPlot("q", nullptr).pullClusters().isEmpty());
}

TEST(ScatterPlot, RangeOfItsValuesLeavesOutHiddenAndMissingValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    StoredPlotDataSource source;
    auto hidden = point(2, 1000);
    hidden.insert(NRTShouldDisplayClusterIdentifier, false);
    auto shown = point(3, -4);
    shown.insert(NRTShouldDisplayClusterIdentifier, true);
    // Only 7.5, -4 and 2 count for y. The others are hidden, a null, an empty string, a date, a
    // NaN and a cluster with no y entry at all.
    source.clusters["p"] = {point(1, 7.5), hidden, shown, point(4, QVariant::fromValue(nullptr)), point(5, QString("")),
                            point(6, QDate(2020, 1, 1)), point(7, nan), point(8, 2), QVariantMap{{NRTXClusterIdentifier, 9}}};
    const NRTScatterPlot plot("p", &source);
    const auto range = plot.rangeForCoordinateWithIdentifier(NRTYCoordinateIdentifier);
    ASSERT_TRUE(range);
    // From -4 to 7.5 is a length of 11.5; the hidden 1000 would have stretched it.
    EXPECT_FLOAT_EQ(range->location, -4);
    EXPECT_FLOAT_EQ(range->length, 11.5);
    // Clusters whose y is unusable still count for x, so the range runs from 1 to 9, the last
    // being the cluster without a y.
    const auto x = plot.rangeForCoordinateWithIdentifier(NRTXClusterIdentifier);
    ASSERT_TRUE(x);
    EXPECT_FLOAT_EQ(x->location, 1);
    EXPECT_FLOAT_EQ(x->length, 8);

    // Text that is no number and a hidden cluster leave nothing to measure. The answer is then no
    // range at all, rather than one of length 0; the same goes for a plot without clusters.
    source.clusters["empty"] = {point(1, QString("none")), hidden};
    EXPECT_FALSE(NRTScatterPlot("empty", &source).rangeForCoordinateWithIdentifier(NRTYCoordinateIdentifier));
    EXPECT_FALSE(NRTScatterPlot("nothing", &source).rangeForCoordinateWithIdentifier(NRTYCoordinateIdentifier));
}

TEST(ScatterPlot, ValueRangeCoversEitherYEntryAndTheFourPricesOfAMark)
{
    StoredPlotDataSource source;
    // One cluster has its value under the coordinate key and the other under the cluster key.
    // Asking for the coordinate takes in both, from 5 to 9.
    source.clusters["y"] = {{{NRTXClusterIdentifier, 0}, {NRTYCoordinateIdentifier, 5}},
                            {{NRTXClusterIdentifier, 1}, {NRTYClusterIdentifier, 9}}};
    source.clusters["ohlc"] = {{{NRTXClusterIdentifier, 0},
                                {NRTOpenClusterIdentifier, 10},
                                {NRTHighClusterIdentifier, 12},
                                {NRTLowClusterIdentifier, 8},
                                {NRTCloseClusterIdentifier, 11}},
                               {{NRTXClusterIdentifier, 1},
                                {NRTOpenClusterIdentifier, 11},
                                {NRTHighClusterIdentifier, 15},
                                {NRTLowClusterIdentifier, 9.5},
                                {NRTCloseClusterIdentifier, 14}}};
    const auto y = NRTScatterPlot("y", &source).rangeForCoordinateWithIdentifier(NRTYCoordinateIdentifier);
    ASSERT_TRUE(y);
    EXPECT_FLOAT_EQ(y->location, 5);
    EXPECT_FLOAT_EQ(y->length, 4);
    const NRTScatterPlot marks("ohlc", &source);
    // Over all four prices the lowest is the first mark's low of 8 and the highest the second's
    // high of 15, so the length is 7.
    const auto all = marks.rangeForCoordinateWithIdentifier(NRTYCoordinateIdentifier);
    ASSERT_TRUE(all);
    EXPECT_FLOAT_EQ(all->location, 8);
    EXPECT_FLOAT_EQ(all->length, 7);
    // Asked for one price by its own key, the plot looks at that one alone: highs of 12 and 15.
    const auto high = marks.rangeForCoordinateWithIdentifier(NRTHighClusterIdentifier);
    ASSERT_TRUE(high);
    EXPECT_FLOAT_EQ(high->location, 12);
    EXPECT_FLOAT_EQ(high->length, 3);
}

}  // namespace
