/*
 * Tests how a daily chart derives its axes, labels and size from its plots, calendar dates and
 * attributes. Each test builds its own chart, feeds it through a stored data source, a date list
 * or attributes set directly, and reads the outcome back with attributeForKey. Changes of dates
 * are checked straight after the call, whereas the vertical range is checked only after a layout,
 * either forced by layOut or reached through the event loop.
 */
#include "app/DailyChart.h"
#include "plotting/NRTAttributeValues.h"
#include "tests/plotting/PlottingTestSupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cmath>

using namespace qv;
using namespace qv::app;
using namespace qv::plotting;
using qv::test::StoredPlotDataSource;

namespace {

// An attribute that does not hold two numbers comes back as a pair of NaN, which equals nothing,
// so the comparison fails instead of matching by chance.
std::pair<double, double> range(const DailyChart& chart, const QString& key)
{
    return NRTTwoNumbers(chart.attributeForKey(key)).value_or(std::pair{qQNaN(), qQNaN()});
}

// Both ends are included. Qt numbers the days from Monday as 1, so up to 5 leaves out Saturday and
// Sunday; holidays stay in.
QList<CalendarDate> weekdays(QDate first, QDate last)
{
    QList<CalendarDate> dates;
    for (QDate day = first; day <= last; day = day.addDays(1))
        if (day.dayOfWeek() <= 5) dates.append(midnight(day));
    return dates;
}

// Lays the chart out at once, so the caller need not run the event loop first.
void layOut(DailyChart& chart)
{
    chart.setNeedsLayout();
    chart.layoutIfNeeded();
}

TEST(DailyChart, DefaultsHoldEveryOwnAttributeOverTheFrameworks)
{
    const NRTAttributes defaults = DailyChart::defaultAttributesDictionary();
    for (const QString& key : {DailyChartPlotAreaVerticalScaleFactor, DailyChartYAxisMinimumType,
                               DailyChartDesiredNumberOfYAxisTicks, DailyChartYAxisLabelFormat,
                               DailyChartAutoAdjustPlotAreaFrameWidth, DailyChartPixelsPerDay,
                               DailyChartMinimumPlotAreaWidth, DailyChartRightPlotAreaMargin})
        EXPECT_TRUE(defaults.contains(key)) << key.toStdString();
    // These are bounds, not exact values, so the defaults may be tuned as long as the scale never
    // shrinks the range and more than one tick is asked for.
    EXPECT_GE(NRTNumericValue(defaults.value(DailyChartPlotAreaVerticalScaleFactor)), 1.0);
    EXPECT_GT(defaults.value(DailyChartDesiredNumberOfYAxisTicks).toInt(), 1);
    EXPECT_EQ(defaults.value(DailyChartYAxisMinimumType), AdjustsToDataAxisMinimumBehavior);
    // Every framework default is there, some replaced by the resource's.
    for (const QString& key : NRTXYChart::defaultAttributesDictionary().keys()) EXPECT_TRUE(defaults.contains(key));
    // Shows that at least one framework default really is replaced, which the loop over the keys
    // alone could not tell.
    EXPECT_NE(defaults.value(NRTPlotAreaFrameYRangeCA), NRTXYChart::defaultAttributesDictionary().value(NRTPlotAreaFrameYRangeCA));

    // A chart built without dates must already have a usable bottom axis, from 0 to 1.
    const DailyChart chart;
    EXPECT_EQ(chart.attributeForKey(DailyChartPixelsPerDay), defaults.value(DailyChartPixelsPerDay));
    EXPECT_TRUE(chart.calendarDates().isEmpty());
    EXPECT_EQ(range(chart, NRTBottomXAxisCoordinateRangeCA), std::pair(0.0, 1.0));
}

struct YCase {
    const char* name;
    QList<QList<double>> plots;  // each plot's values
    // Factor on the length of the data range: 1.2 adds a margin of a fifth of it, and 1.0 adds
    // none.
    double scale;
    QString minimumType;
    double low, high;
};

class DailyChartYRange : public testing::TestWithParam<YCase> {};

TEST_P(DailyChartYRange, SpansThePlotsWithTheMarginRule)
{
    const YCase& c = GetParam();
    // Declared before the chart because the plots are given its address; locals are destroyed in
    // reverse order, so the source outlives the chart.
    StoredPlotDataSource source;
    DailyChart chart(QRectF(0, 0, 700, 370));
    chart.setAttribute(c.scale, DailyChartPlotAreaVerticalScaleFactor);
    chart.setAttribute(c.minimumType, DailyChartYAxisMinimumType);
    for (qsizetype p = 0; p < c.plots.size(); ++p) {
        const QString id = QString::number(p);
        // The position in the list serves as x. An empty list appends no cluster, yet its plot is
        // still added, which is what the case with an empty plot relies on.
        for (qsizetype i = 0; i < c.plots[p].size(); ++i)
            source.clusters[id].append({{NRTXClusterIdentifier, float(i)}, {NRTYClusterIdentifier, float(c.plots[p][i])}});
        chart.addPlot(std::make_shared<NRTScatterPlot>(id, &source));
    }
    layOut(chart);
    const auto [low, high] = range(chart, NRTLeftYAxisCoordinateRangeCA);
    EXPECT_DOUBLE_EQ(low, c.low);
    EXPECT_DOUBLE_EQ(high, c.high);
}

// The top expected for a constant 3: raised by 3 times 2 to the power -23, the spacing of
// single-precision floats just above 1. It is written out because the low and high ends must
// differ by exactly this much.
const double Raised3 = 3 + 3 * std::ldexp(1.0, -23);

// With an adjusting minimum the margin is split: 10.5 to 20.5 at 1.2 has a margin of 2, so the top
// is 21.5 and the low end 9.5 is rounded down to 9. With a minimum of zero the whole margin goes
// on top, still measured on the data: 5 to 15 gives 15 + 0.2 * 10 = 17. Without plots the data
// range counts as 0 to 1, so 1.5 gives -0.25, rounded down to -1, and 1.25.
INSTANTIATE_TEST_SUITE_P(
    Cases, DailyChartYRange,
    testing::Values(YCase{"NoPlotIsZeroToOneWidened", {}, 1.5, AdjustsToDataAxisMinimumBehavior, -1, 1.25},
                    YCase{"NoPlotFixedAtZero", {}, 1.5, FixedAtZeroAxisMinimumBehavior, 0, 1.5},
                    YCase{"AllNegativeTopsAtTheLargest", {{-2, -10, -5}}, 1.0, AdjustsToDataAxisMinimumBehavior, -10, -2},
                    YCase{"FixedAtZero", {{5, 15, 9}}, 1.2, FixedAtZeroAxisMinimumBehavior, 0, 17},
                    YCase{"AnyOtherTypeIsFixedAtZero", {{5, 15}}, 1.2, "Sideways", 0, 17},
                    YCase{"ConstantIsRaisedByItsMagnitude", {{3, 3, 3}}, 1.0, AdjustsToDataAxisMinimumBehavior, 3, Raised3},
                    YCase{"ZeroStaysEmpty", {{0, 0}}, 1.5, AdjustsToDataAxisMinimumBehavior, 0, 0},
                    YCase{"MarginSplitLowEndRoundedDown", {{10.5, 20.5}}, 1.2, AdjustsToDataAxisMinimumBehavior, 9, 21.5},
                    YCase{"OverEveryPlotAnEmptyOnePassedOver", {{4, 6}, {}, {1, 2}}, 1.0, AdjustsToDataAxisMinimumBehavior, 1, 6}),
    [](const testing::TestParamInfo<YCase>& info) { return std::string(info.param.name); });

struct LabelCase {
    double low, high;
    QString format;
    QString firstLabel;
};

TEST(DailyChart, YLabelsFollowTheFormatAndTheRange)
{
    // The mixed format turns to exponents for the very large and very small ranges here and stays
    // plain for 0 to 100. The integer format still prints two decimals, even for 2000000.
    const LabelCase cases[] = {
        {0, 2000000, MixedLabelFormat, "0.00e+00"},  {0, 100, MixedLabelFormat, "0.00"},
        {0, 0.0000005, MixedLabelFormat, "0.00e+00"}, {-2000000, 0, MixedLabelFormat, "-2.00e+06"},
        {0, 100, ScientificLabelFormat, "0.00e+00"},  {0, 2000000, IntegerLabelFormat, "0.00"},
        {12.5, 13.5, IntegerLabelFormat, "12.50"},
    };
    for (const LabelCase& c : cases) {
        DailyChart chart(QRectF(0, 0, 700, 370));
        chart.setAttribute(6, DailyChartDesiredNumberOfYAxisTicks);
        // The range is set by hand and the labels are updated directly; a layout would work the
        // range out from the plots, and there are none.
        chart.setAttribute(NRTMakeTwoNumbers(c.low, c.high), NRTLeftYAxisCoordinateRangeCA);
        chart.setAttribute(c.format, DailyChartYAxisLabelFormat);
        chart.updateYAxisLabels();
        const QList<double> ticks = NRTNumberList(chart.attributeForKey(NRTLeftYAxisTickCoordinatesCA));
        const QList<QString> labels = NRTStringList(chart.attributeForKey(NRTLeftYAxisLabelsCA));
        ASSERT_GE(ticks.size(), 3) << c.high;
        ASSERT_EQ(labels.size(), ticks.size());
        EXPECT_EQ(labels.first(), c.firstLabel) << c.low << " " << c.high << " " << c.format.toStdString();
        for (qsizetype i = 0; i < ticks.size(); ++i) {
            EXPECT_GE(ticks[i], c.low);
            EXPECT_LE(ticks[i], c.high);
            // An "e" in the label tells which style was used. Formatting the tick again in that
            // style must give the same text, so labels and ticks are checked to be in step all the
            // way, not just at the first one.
            EXPECT_EQ(labels[i], DailyChart::yAxisLabelForPosition(float(ticks[i]), labels[i].contains('e') ? ScientificLabelFormat : IntegerLabelFormat));
        }
    }
    EXPECT_EQ(DailyChart::yAxisLabelForPosition(12.5f, IntegerLabelFormat), "12.50");
    EXPECT_EQ(DailyChart::yAxisLabelForPosition(1.25e7f, ScientificLabelFormat), "1.25e+07");
    // The value rounds to zero at two decimals but keeps its minus sign.
    EXPECT_EQ(DailyChart::yAxisLabelForPosition(-0.004f, MixedLabelFormat), "-0.00");
}

TEST(DailyChart, XAxisRunsOverTheDaysTickedAtEachNewMonth)
{
    DailyChart chart(QRectF(0, 0, 700, 370));
    // Tuesday 28 January to Thursday 5 March 2020: 28 weekdays.
    const QList<CalendarDate> dates = weekdays(QDate(2020, 1, 28), QDate(2020, 3, 5));
    chart.changeCalendarDates(dates);
    EXPECT_EQ(chart.calendarDates(), dates);
    // The axis ends at the number of days, one past the last index, so 28 days span 0 to 28.
    EXPECT_EQ(range(chart, NRTBottomXAxisCoordinateRangeCA), std::pair(0.0, double(dates.size())));
    // 3 February is day 4 and 2 March day 24.
    EXPECT_EQ(NRTNumberList(chart.attributeForKey(NRTBottomXAxisTickCoordinatesCA)), (QList<double>{4, 24}));
    // The labels are month and two-digit year; the 20 is the year 2020, not a day.
    EXPECT_EQ(NRTStringList(chart.attributeForKey(NRTBottomXAxisLabelsCA)), (QList<QString>{"02/20", "03/20"}));

    // A month change between day 0 and day 1 gets no tick; one at day 2 does.
    chart.changeCalendarDates({midnight(2019, 12, 31), midnight(2020, 1, 2), midnight(2020, 1, 3), midnight(2020, 2, 3)});
    EXPECT_EQ(NRTNumberList(chart.attributeForKey(NRTBottomXAxisTickCoordinatesCA)), QList<double>{3});
    EXPECT_EQ(NRTStringList(chart.attributeForKey(NRTBottomXAxisLabelsCA)), QList<QString>{"02/20"});
    // February begins at day 1 and is passed over, so March at day 2 is the earliest position that
    // gets a tick.
    chart.changeCalendarDates({midnight(2020, 1, 31), midnight(2020, 2, 3), midnight(2020, 3, 2)});
    EXPECT_EQ(NRTNumberList(chart.attributeForKey(NRTBottomXAxisTickCoordinatesCA)), QList<double>{2});

    // Clearing the dates must also remove the ticks left by the previous list and bring back the
    // range of an empty chart.
    chart.changeCalendarDates({});
    EXPECT_EQ(range(chart, NRTBottomXAxisCoordinateRangeCA), std::pair(0.0, 1.0));
    EXPECT_TRUE(NRTNumberList(chart.attributeForKey(NRTBottomXAxisTickCoordinatesCA)).isEmpty());
}

TEST(DailyChart, PlotAreaAndViewGrowWithTheDaysWhenAskedTo)
{
    DailyChart chart(QRectF(0, 0, 300, 370));
    chart.setAttribute(true, DailyChartAutoAdjustPlotAreaFrameWidth);
    chart.setAttribute(2.0, DailyChartPixelsPerDay);
    chart.setAttribute(400.0, DailyChartMinimumPlotAreaWidth);
    chart.setAttribute(30.0, DailyChartRightPlotAreaMargin);
    chart.setAttribute(NRTMakeTwoNumbers(70, 100), NRTPlotAreaFrameXRangeCA);
    chart.setAttribute(NRTMakeTwoNumbers(123, 350), NRTTitlePlotViewVectorCA);

    // Consecutive days, weekends included: the width depends on how many dates there are, not on
    // which.
    QList<CalendarDate> dates;
    for (int i = 0; i < 500; ++i) dates.append(midnight(QDate(2010, 1, 1).addDays(i)));
    chart.changeCalendarDates(dates);
    // 500 days at 2 pixels make 1000, above the minimum of 400. The left edge stays at 70, so the
    // right one is 1070, and the margin of 30 makes the view 1100 wide. The height is untouched.
    EXPECT_EQ(range(chart, NRTPlotAreaFrameXRangeCA), std::pair(70.0, 1070.0));
    EXPECT_EQ(chart.size(), QSize(1100, 370));
    layOut(chart);
    // The layout centres the title over the new plot area, (70 + 1070) / 2 = 570, and keeps its
    // vertical position.
    EXPECT_EQ(range(chart, NRTTitlePlotViewVectorCA), std::pair(570.0, 350.0));

    // Few days: the smallest width.
    chart.changeCalendarDates(dates.mid(0, 10));
    // Ten days would need just 20 pixels, so the minimum of 400 applies: 70 + 400 = 470, and 500
    // with the margin. The view therefore shrinks as well as grows.
    EXPECT_EQ(range(chart, NRTPlotAreaFrameXRangeCA), std::pair(70.0, 470.0));
    EXPECT_EQ(chart.width(), 500);

    // Without auto-adjusting, neither the area nor the view follows the days.
    chart.setAttribute(false, DailyChartAutoAdjustPlotAreaFrameWidth);
    // The same 500 dates gave a right edge of 1070 above, so an unchanged 470 shows that the
    // switch is obeyed.
    chart.changeCalendarDates(dates);
    EXPECT_EQ(range(chart, NRTPlotAreaFrameXRangeCA), std::pair(70.0, 470.0));
    EXPECT_EQ(chart.width(), 500);
}

TEST(DailyChart, FollowsNewPlotsAtTheNextLayout)
{
    StoredPlotDataSource source;
    source.clusters["p"] = {{{NRTXClusterIdentifier, 0.f}, {NRTYClusterIdentifier, 20.f}},
                            {{NRTXClusterIdentifier, 1.f}, {NRTYClusterIdentifier, 40.f}}};
    DailyChart chart(QRectF(0, 0, 700, 370), weekdays(QDate(2021, 3, 1), QDate(2021, 3, 2)));
    // A factor of 1 leaves out the margin, so the expected range is exactly that of the data, 20
    // to 40.
    chart.setAttribute(1.0, DailyChartPlotAreaVerticalScaleFactor);
    chart.addPlot(std::make_shared<NRTScatterPlot>("p", &source));
    // No layout is asked for here: adding a plot must schedule one itself, and running the event
    // loop lets it happen. Removing the plots below is held to the same rule.
    QCoreApplication::processEvents();
    EXPECT_EQ(range(chart, NRTLeftYAxisCoordinateRangeCA), std::pair(20.0, 40.0));
    EXPECT_FALSE(NRTNumberList(chart.attributeForKey(NRTLeftYAxisTickCoordinatesCA)).isEmpty());
    chart.removeAllPlots();
    QCoreApplication::processEvents();
    // Without plots the range falls back to 0 to 1, unwidened because the factor is still 1.
    EXPECT_EQ(range(chart, NRTLeftYAxisCoordinateRangeCA), std::pair(0.0, 1.0));
}

}  // namespace
