/*
 * Lays out a chart whose x coordinate is a day index. New dates take effect at once on the x
 * range, month ticks, plot area and widget width, while the y range, y labels and title wait for
 * layoutChart because they follow the plots or the final plot area. The steps hand their results
 * on as chart attributes, so each must run after the one whose attribute it reads.
 */
#include "DailyChart.h"

#include "PropertyListResource.h"
#include "plotting/NRTAttributeValues.h"
#include "plotting/NRTFloatRangeDiscretizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Stands outside the namespaces because Q_INIT_RESOURCE declares a global function and fails to
// link from within one. The call makes the resource available even when it sits in a static
// library.
static void initDailyChartResources()
{
    Q_INIT_RESOURCE(dailychart);
}

namespace qv::app {

using namespace plotting;

namespace {

const QString DefaultAttributesResource = QStringLiteral(":/DefaultDailyChartAttributes.plist");

QString monthLabel(const CalendarDate& date)
{
    const QDate day = date.date();
    // The second remainder keeps the year at two digits from 0 to 99 even when it is negative: -5
    // gives -5, then 95. March 2007 gives "03/07".
    return QString::asprintf("%02d/%02d", day.month(), ((day.year() % 100) + 100) % 100);
}

}  // namespace

DailyChart::DailyChart(const QRectF& frame, QWidget* parent) : DailyChart(frame, {}, parent) {}

DailyChart::DailyChart(const QRectF& frame, QList<CalendarDate> calendarDates, QWidget* parent)
    : NRTXYChart(frame, parent)
{
    // The attributes come before the dates, since sizing the plot area reads the pixels per day
    // and the minimum width from them.
    setAttributesFromDictionary(defaultAttributesDictionary());
    changeCalendarDates(std::move(calendarDates));
}

NRTAttributes DailyChart::defaultAttributesDictionary()
{
    initDailyChartResources();
    NRTAttributes attributes = NRTXYChart::defaultAttributesDictionary();
    const QVariantMap resource = dictionaryFromPropertyListResource(DefaultAttributesResource);
    // insert() replaces a value already present, so the resource wins over the base chart's
    // default for the same key.
    for (auto it = resource.constBegin(); it != resource.constEnd(); ++it) attributes.insert(it.key(), it.value());
    return attributes;
}

void DailyChart::changeCalendarDates(QList<CalendarDate> dates)
{
    setCalendarDates(std::move(dates));
    // updateChartFrame comes after updatePlotAreaFrame because it takes the widget's width from
    // the right edge stored there.
    updateXAxisCoordinateRange();
    updateXAxisLabels();
    updatePlotAreaFrame();
    updateChartFrame();
    setNeedsLayout();
}

QString DailyChart::yAxisLabelForPosition(float position, const QString& labelFormat)
{
    return QString::asprintf(labelFormat == ScientificLabelFormat ? "%.2e" : "%.2f", double(position));
}

double DailyChart::numberAttribute(const QString& key) const
{
    return NRTNumericValue(attributeForKey(key));
}

int DailyChart::dayCount() const
{
    // Counting no dates as one day keeps the x range at 0 to 1 instead of giving it no width.
    return calendarDates_.isEmpty() ? 1 : int(calendarDates_.size());
}

void DailyChart::updateXAxisCoordinateRange()
{
    setAttribute(NRTMakeTwoNumbers(0.0, dayCount()), NRTBottomXAxisCoordinateRangeCA);
}

void DailyChart::updateXAxisLabels()
{
    // Both lists grow together, so label n belongs to tick n. Dates of January 30, January 31 and
    // February 1, 2007 give one tick at 2.0, labelled "02/07".
    QList<double> ticks;
    QVariantList labels;
    // A change of month between day 0 and day 1 gets no tick: the axis starts there.
    for (qsizetype i = 2; i < calendarDates_.size(); ++i) {
        if (calendarDates_[i].date().month() == calendarDates_[i - 1].date().month()) continue;
        ticks.append(double(i));
        labels.append(monthLabel(calendarDates_[i]));
    }
    setAttribute(NRTMakeNumberList(ticks), NRTBottomXAxisTickCoordinatesCA);
    setAttribute(labels, NRTBottomXAxisLabelsCA);
}

void DailyChart::updatePlotAreaFrame()
{
    if (!attributeForKey(DailyChartAutoAdjustPlotAreaFrameWidth).toBool()) return;
    const auto range = NRTTwoNumbers(attributeForKey(NRTPlotAreaFrameXRangeCA));
    // The left edge stays and only the right one moves. With left 50, 300 days at 2 pixels each
    // and a minimum of 400, the width is 600 and the range becomes 50 to 650.
    const double left = range ? range->first : 0.0;
    const double width = std::max(numberAttribute(DailyChartMinimumPlotAreaWidth),
                                  dayCount() * numberAttribute(DailyChartPixelsPerDay));
    setAttribute(NRTMakeTwoNumbers(left, left + width), NRTPlotAreaFrameXRangeCA);
}

void DailyChart::updateChartFrame()
{
    if (!attributeForKey(DailyChartAutoAdjustPlotAreaFrameWidth).toBool()) return;
    const auto range = NRTTwoNumbers(attributeForKey(NRTPlotAreaFrameXRangeCA));
    if (!range) return;
    const double width = range->second + numberAttribute(DailyChartRightPlotAreaMargin);
    // The check comes before the conversion to int, since a NaN, infinite or huge width has no
    // usable integer value. A width outside Qt's limits leaves the widget as it was.
    if (std::isfinite(width) && width >= 0 && width <= QWIDGETSIZE_MAX) resize(int(std::lround(width)), height());
}

void DailyChart::updateYAxisCoordinateRange()
{
    bool found = false;
    double bottom = 0.0;
    double top = 0.0;
    for (const auto& plot : plots()) {
        const auto range = plot->rangeForCoordinateWithIdentifier(NRTYCoordinateIdentifier);
        // Plots that report no range are left out; if none reports one, the range starts from 0 to
        // 1.
        if (!range) continue;
        const double low = range->location;
        const double high = range->location + range->length;
        bottom = found ? std::min(bottom, low) : low;
        top = found ? std::max(top, high) : high;
        found = true;
    }
    if (!found) {
        bottom = 0.0;
        top = 1.0;
    }
    // Equal nonzero ends are moved apart by 2^-23 of their size, the relative precision of a
    // float. The absolute value makes the top rise for negative data too.
    if (top == bottom) top += std::abs(top) * std::ldexp(1.0, -23);
    const double s = numberAttribute(DailyChartPlotAreaVerticalScaleFactor);
    // h is the extra height. With s = 1.5 and data from 100 to 200, h is 50: a minimum fixed at
    // zero gives 0 to 250, while one that adjusts to the data splits the extra and gives 75 to
    // 225.
    const double h = (s - 1.0) * (top - bottom);
    double lower = 0.0;
    double upper = top + h;
    if (attributeForKey(DailyChartYAxisMinimumType).toString() == AdjustsToDataAxisMinimumBehavior) {
        lower = std::floor(bottom - 0.5 * h);
        upper = top + 0.5 * h;
    }
    setAttribute(NRTMakeTwoNumbers(lower, upper), NRTLeftYAxisCoordinateRangeCA);
}

void DailyChart::updateYAxisLabels()
{
    const auto range = NRTTwoNumbers(attributeForKey(NRTLeftYAxisCoordinateRangeCA)).value_or(std::pair{0.0, 1.0});
    const double lo = range.first;
    const double hi = range.second;
    const NRTFloatRangeDiscretizer discretizer(NRTMakeFloatRange(float(lo), float(hi - lo)),
                                               attributeForKey(DailyChartDesiredNumberOfYAxisTicks).toInt(), true);
    QString format = attributeForKey(DailyChartYAxisLabelFormat).toString();
    if (format == MixedLabelFormat) {
        // One end beyond a million is enough for scientific labels, but tiny values need both ends
        // below the limit, so 0 to 250 stays with the integer format. That format still prints two
        // decimals in yAxisLabelForPosition.
        const bool large = std::abs(hi) > 1000000.0 || std::abs(lo) > 1000000.0;
        const bool tiny = std::abs(hi) < double(1e-6f) && std::abs(lo) < double(1e-6f);
        format = large || tiny ? ScientificLabelFormat : IntegerLabelFormat;
    }
    QList<double> ticks;
    QVariantList labels;
    for (float point : discretizer.discretePoints()) {
        ticks.append(point);
        labels.append(yAxisLabelForPosition(point, format));
    }
    setAttribute(NRTMakeNumberList(ticks), NRTLeftYAxisTickCoordinatesCA);
    setAttribute(labels, NRTLeftYAxisLabelsCA);
}

void DailyChart::updateTitlePosition()
{
    const auto area = NRTTwoNumbers(attributeForKey(NRTPlotAreaFrameXRangeCA));
    if (!area) return;
    const auto vector = NRTTwoNumbers(attributeForKey(NRTTitlePlotViewVectorCA));
    // Only the horizontal part is replaced, by the middle of the plot area (50 to 650 gives 350);
    // the vertical part is kept, or is 0 if none was set.
    setAttribute(NRTMakeTwoNumbers((area->first + area->second) * 0.5, vector ? vector->second : 0.0),
                 NRTTitlePlotViewVectorCA);
}

void DailyChart::layoutChart()
{
    // The labels are computed from the range stored by the call before them, and the base layout
    // runs last so that it finds the attributes up to date.
    updateYAxisCoordinateRange();
    updateYAxisLabels();
    updateTitlePosition();
    NRTXYChart::layoutChart();
}

}  // namespace qv::app
