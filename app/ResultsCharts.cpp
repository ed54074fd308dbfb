/*
 * Turns the chart configurations and the results of the current selection into chart widgets
 * stacked in a box. loadCharts() builds them through chartForChartDictionary(), which sizes the
 * axes and files each plot's accumulators and parameters under an identifier. The plots are given
 * this object as their data source, and numberOfDataClustersForPlot() and
 * clusterCoordinatesForPlot() answer from those records by the same identifier. Both must skip the
 * same number of leading values, which skippedValues() supplies.
 */
#include "ResultsCharts.h"

#include "ArrayExtensions.h"
#include "PropertyListResource.h"
#include "foundation/Archivable.h"
#include "foundation/Exception.h"
#include "foundation/Log.h"
#include "plotting/NRTAttributeValues.h"
#include "plotting/NRTBarClusterGraphic.h"
#include "plotting/NRTFloatRangeDiscretizer.h"
#include "plotting/NRTOHLCClusterGraphic.h"
#include "plotting/NRTScatterPlot.h"
#include "plotting/NRTSymbolClusterGraphic.h"
#include "simulation/CalendarFormat.h"
#include "simulation/accumulators/SignalTransactionResultAccumulator.h"

#include <QColor>
#include <QPainterPath>
#include <QWidget>
#include <algorithm>
#include <cfloat>
#include <cmath>

namespace qv::app {

using namespace qv::plotting;

namespace {

const QString InvalidType = QStringLiteral("InvalidType");
const QString SellSignalSymbol = QStringLiteral("SellSignalSymbol");
const QString BuySignalSymbol = QStringLiteral("BuySignalSymbol");
const QString NoSymbol = QStringLiteral("NoSymbol");
const QString DateKey = QStringLiteral("DateResultAccumulator");

// Compares the identity of the class object, so an accumulator reporting a different class object
// does not count as a signal.
bool isSignalTransaction(const sim::ResultAccumulator* accumulator)
{
    return accumulator && &accumulator->accumulatorClass() == &sim::SignalTransactionResultAccumulator::staticClass();
}

// A component missing from a short list counts as 0, so an empty list gives opaque black.
QColor calibratedColor(const QList<double>& rgb)
{
    return QColor::fromRgbF(float(rgb.value(0)), float(rgb.value(1)), float(rgb.value(2)), 1.0f);
}

// The values that size the value axis: the numbers, missing values and texts left out.
QList<double> numbersOf(const QVariantList& values)
{
    QList<double> numbers;
    numbers.reserve(values.size());
    for (const QVariant& value : values) {
        if (!sim::isNumberValue(value)) continue;
        const double number = value.toDouble();
        // NaN must not get through: compareNumbers() would call it equal to any number, which
        // upsets the search for the extremes.
        if (std::isfinite(number)) numbers.append(number);
    }
    return numbers;
}

int compareNumbers(double a, double b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Stops at the first real value; null markers further on are not counted.
int leadingNullMarkers(const QVariantList& values)
{
    int count = 0;
    while (count < values.size() && isNullMarker(values[count])) ++count;
    return count;
}

}  // namespace

// A circle of radius 5 around the origin with a line of length 20 from its edge, on the positive y
// side for buy and on the negative side for sell.
QPainterPath signalSymbolPath(bool buy)
{
    QPainterPath path;
    path.moveTo(0, buy ? 25 : -25);
    path.lineTo(0, buy ? 5 : -5);
    path.addEllipse(QRectF(-5, -5, 10, 10));
    return path;
}

// The underscore keeps pairs apart that would otherwise read alike: chart 1 with plot 12 gives
// "1_12", chart 11 with plot 2 gives "11_2".
QString ResultsCharts::plotIdentifier(unsigned chartIndex, unsigned plotIndex)
{
    return QString::asprintf("%d_", int(chartIndex)) + QString::asprintf("%d", int(plotIndex));
}

// Reads the selection at the time of the call, whereas axes and null counts are fixed when a chart
// is built. After the selection changes, loadCharts() has to run again for the two to agree. A
// missing accumulator gives an empty list.
QVariantList ResultsCharts::valuesOf(const QString& accumulatorClass) const
{
    const sim::ResultAccumulator* accumulator = accumulatorForKey(selection_.get(), accumulatorClass);
    return accumulator ? accumulator->allResults() : QVariantList();
}

std::unique_ptr<NRTXYChart> ResultsCharts::chartForChartDictionary(const ChartConfiguration& chart, unsigned chartIndex)
{
    auto view = std::make_unique<NRTXYChart>(QRectF(0, 0, 10, 10));
    // The attributes file is read from a Qt resource path, so the resources have to be registered
    // before it is looked up.
    ResultsConfiguration::registerResources();
    if (!chart.chartAttributesFile.isEmpty())
        view->setAttributesFromDictionary(
            dictionaryFromPropertyListResource(QStringLiteral(":/%1.plist").arg(chart.chartAttributesFile)));
    view->setAttribute(chart.chartTitle, NRTTitleCA);

    const float pixelsPerDay = chart.pixelsPerDay;
    double highest = 0.0;
    double lowest = FLT_MAX;
    qsizetype longest = 0;
    bool valueFound = false;
    QStringList signalPlots;

    for (qsizetype k = 0; k < chart.plots.size(); ++k) {
        const PlotConfiguration& configuration = chart.plots[k];
        const QString identifier = plotIdentifier(chartIndex, unsigned(k));
        auto plot = std::make_shared<NRTScatterPlot>(identifier, this);
        plot->setAttribute(configuration.plotLineWidth, NRTLineWidthAttrib);
        plot->setAttribute(calibratedColor(configuration.plotLineRGB), NRTLineColorAttrib);
        plot->setConnectPoints(false);

        std::shared_ptr<NRTClusterGraphic> graphic = NRTClusterGraphic::graphicWithClassName(configuration.dataClusterClass);
        if (!graphic) raise(InvalidType, InvalidClusterGraphicReason);
        const QColor graphicColor = calibratedColor(configuration.clusterGraphicRGB);
        graphic->setAttribute(graphicColor, NRTFillColorAttrib);
        graphic->setAttribute(graphicColor, NRTLineColorAttrib);
        graphic->setAttribute(configuration.clusterGraphicLineWidth, NRTLineWidthAttrib);
        switch (graphic->kind()) {
        case NRTClusterGraphic::Kind::Symbol: {
            auto* symbol = static_cast<NRTSymbolClusterGraphic*>(graphic.get());
            if (configuration.symbolType == SellSignalSymbol || configuration.symbolType == BuySignalSymbol) {
                symbol->setBezierPath(signalSymbolPath(configuration.symbolType == BuySignalSymbol));
            } else if (configuration.symbolType == NoSymbol) {
                // An empty path leaves no mark at the points, so the plot shows as the line
                // connecting them.
                symbol->setBezierPath(QPainterPath());
                plot->setConnectPoints(true);
            } else {
                raise(InvalidType, InvalidSymbolTypeReason);
            }
            symbol->setSize(QSizeF(pixelsPerDay, 3.0 * pixelsPerDay));
            break;
        }
        case NRTClusterGraphic::Kind::Bar:
            static_cast<NRTBarClusterGraphic*>(graphic.get())->setBarWidth(0.0);
            break;
        case NRTClusterGraphic::Kind::OHLC:
            static_cast<NRTOHLCClusterGraphic*>(graphic.get())->setWidth(pixelsPerDay);
            break;
        }
        plot->setClusterGraphic(graphic);
        view->addPlot(plot);
        plotAccumulators_.insert(identifier, configuration.resultsAccumulators);

        for (const PlotAccumulatorEntry& entry : configuration.resultsAccumulators) {
            const sim::ResultAccumulator* accumulator = accumulatorForKey(selection_.get(), entry.accumulatorClass);
            const QVariantList values = accumulator ? accumulator->allResults() : QVariantList();
            const QList<double> numbers = numbersOf(values);
            // Signal values are codes to match against a trigger, not heights, so they do not
            // stretch the value axis; they still count towards its length in days below.
            if (!isSignalTransaction(accumulator) && !numbers.isEmpty()) {
                const qsizetype maxIndex = indexOfMaxObjectUsingSelector(numbers, compareNumbers);
                QV_ASSERT(maxIndex >= 0, QStringLiteral("Failed to find max value of results"));
                highest = std::max(highest, numbers[maxIndex]);
                if (chart.adjustsToData()) {
                    const qsizetype minIndex = indexOfMinObjectUsingSelector(numbers, compareNumbers);
                    QV_ASSERT(minIndex >= 0, QStringLiteral("Failed to find min value of results"));
                    lowest = std::min(lowest, numbers[minIndex]);
                } else {
                    lowest = 0.0;
                }
                valueFound = true;
                // Keeps the span from being zero: when all results are 0, highest becomes 1e-10.
                highest = std::max(highest, lowest + 1e-10);
            }
            longest = std::max(longest, values.size());
        }

        ChartDataParameters parameters;
        if (!configuration.resultsAccumulators.isEmpty()) {
            const QString& first = configuration.resultsAccumulators.first().accumulatorClass;
            // The first accumulator alone decides how many leading values are skipped, and the
            // skip then applies to the plot's other accumulators as well.
            parameters.numberOfNullsAtStart = leadingNullMarkers(valuesOf(first));
            if (isSignalTransaction(accumulatorForKey(selection_.get(), first))) {
                parameters.displayTriggerValue = configuration.displayTriggerValue;
                // Still a fraction of the axis height here; it becomes a coordinate further down,
                // once the range of the axis is known from all plots.
                parameters.yPlotCoordinate = configuration.verticalDisplacementFactor;
                signalPlots.append(identifier);
            }
        }
        parameters_.insert(identifier, parameters);
    }

    if (!valueFound) {
        highest = 100.0;
        lowest = 0.0;
    }

    // The value axis, with the room the scale factor asks for: shared above and below the values
    // when the axis follows them, all of it on top when the axis starts at 0. Never below 0.
    const double scale = chart.plotAreaVerticalScaleFactor;
    const double share = chart.adjustsToData() ? 0.5 : 1.0;
    // Values from 40 to 100 with a scale of 1.5 give a room of 30, so an axis that follows the
    // data runs from 25 to 115. An axis starting at 0 has a span of 100, hence a room of 50, and
    // runs from 0 to 150.
    const double room = (scale - 1.0) * (highest - lowest);
    const double low = std::floor(std::max(0.0, lowest - (1.0 - share) * room));
    const double high = highest + share * room;
    view->setAttribute(NRTMakeTwoNumbers(0.0, double(longest)), NRTBottomXAxisCoordinateRangeCA);
    view->setAttribute(NRTMakeTwoNumbers(low, high), NRTLeftYAxisCoordinateRangeCA);

    for (const QString& identifier : signalPlots) {
        ChartDataParameters& parameters = parameters_[identifier];
        // A factor of 0.9 on an axis from 20 to 120 puts the signals at 110.
        parameters.yPlotCoordinate = *parameters.yPlotCoordinate * (high - low) + low;
    }

    QVariantList valueTicks, valueLabels;
    // The discretizer's range is a start and a length, unlike the axis attribute above, which
    // takes both ends.
    const NRTFloatRangeDiscretizer discretizer(NRTMakeFloatRange(float(low), float(high - low)),
                                               chart.desiredNumberOfYAxisTicks, true);
    for (float tick : discretizer.discretePoints()) {
        valueTicks.append(double(tick));
        valueLabels.append(QString::asprintf(chart.exponentialLabels() ? "%.2e" : "%.2f", double(tick)));
    }
    view->setAttribute(valueTicks, NRTLeftYAxisTickCoordinatesCA);
    view->setAttribute(valueLabels, NRTLeftYAxisLabelsCA);

    // A day tick wherever the month changes.
    QVariantList dayTicks, dayLabels;
    const QVariantList dates = valuesOf(DateKey);
    std::optional<int> month;
    // Starts at 1 because the value at index 0 is never plotted. The first date found merely sets
    // the month: with 30 January, 31 January and 1 February at indexes 1 to 3, the one tick is at
    // 3. Entries that are not dates leave the month as it was.
    for (qsizetype index = 1; index < dates.size(); ++index) {
        if (dates[index].typeId() != QMetaType::QDateTime) continue;
        const CalendarDate date = dates[index].toDateTime();
        const int dateMonth = date.date().month();
        if (month && *month != dateMonth) {
            dayTicks.append(double(index));
            dayLabels.append(sim::formatCalendarDate(QStringLiteral("%m/%y"), date));
        }
        month = dateMonth;
    }
    view->setAttribute(dayTicks, NRTBottomXAxisTickCoordinatesCA);
    view->setAttribute(dayLabels, NRTBottomXAxisLabelsCA);

    // Each day gets its pixels; the title stays centred over the plot area.
    const auto frame = NRTTwoNumbers(view->attributeForKey(NRTPlotAreaFrameXRangeCA)).value_or(std::pair{0.0, 0.0});
    // The frame grows but never shrinks: 250 values at 4 pixels a day widen a frame of 600 to
    // 1000. This pair holds a start and a width, which is why loadCharts() adds the two to get the
    // width of the widget.
    const double width = std::max(frame.second, double(longest) * double(pixelsPerDay));
    view->setAttribute(NRTMakeTwoNumbers(frame.first, width), NRTPlotAreaFrameXRangeCA);
    const auto title = NRTTwoNumbers(view->attributeForKey(NRTTitlePlotViewVectorCA)).value_or(std::pair{0.0, 0.0});
    view->setAttribute(NRTMakeTwoNumbers((width + frame.first) / 2.0, title.second), NRTTitlePlotViewVectorCA);
    return view;
}

void ResultsCharts::loadCharts(QWidget* box)
{
    plotAccumulators_.clear();
    parameters_.clear();
    // The old charts are forgotten before the box deletes its children, so the list is not left
    // pointing at deleted widgets.
    charts_.clear();
    if (!box) return;
    qDeleteAll(box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));

    struct Placed {
        NRTXYChart* chart;
        int bottom;  // above the box's bottom edge
        int width, height;
    };
    QList<Placed> placed;
    int runningHeight = 0;
    int widest = 0;
    const QList<ChartConfiguration> charts = configuration_ ? configuration_->chartResults() : QList<ChartConfiguration>();
    try {
        unsigned chartIndex = 0;
        // Runs from the last configuration to the first because the stack is built from the
        // bottom; the first one ends up on top. The chart index in the identifiers follows this
        // building order, so 0 is the last configuration.
        for (qsizetype i = charts.size() - 1; i >= 0; --i, ++chartIndex) {
            std::unique_ptr<NRTXYChart> chart = chartForChartDictionary(charts[i], chartIndex);
            const auto xRange = NRTTwoNumbers(chart->attributeForKey(NRTPlotAreaFrameXRangeCA)).value_or(std::pair{0.0, 0.0});
            const auto yRange = NRTTwoNumbers(chart->attributeForKey(NRTPlotAreaFrameYRangeCA)).value_or(std::pair{0.0, 0.0});
            const int width = std::max(1, int(std::lround(xRange.first + xRange.second)));
            const int height = std::max(1, int(std::lround(yRange.second + double(charts[i].pixelsAboveChart))));
            NRTXYChart* view = chart.release();
            // From here on the box owns the chart and deletes it on the next load.
            view->setParent(box);
            placed.append({view, runningHeight, width, height});
            charts_.append(view);
            runningHeight += height;
            widest = std::max(widest, width);
        }
    } catch (const Exception& failure) {
        // Charts finished before the failure are kept and placed below; the one being built is
        // released by its unique pointer.
        Log::write(QStringLiteral("The results charts could not be built: %1").arg(failure.reason()));
    }
    // The box's coordinates grow upwards, so each chart sits above those built before it.
    for (const Placed& chart : placed) {
        // Needs the total height, so it waits until the charts are built. With heights of 100 and
        // then 150, the first built sits at y 150 and the second at 0.
        chart.chart->setGeometry(0, runningHeight - chart.bottom - chart.height, chart.width, chart.height);
        chart.chart->show();
    }
    box->setFixedSize(std::max(1, widest), std::max(1, runningHeight));
    box->update();
}

int ResultsCharts::skippedValues(const QString& plotIdentifier) const
{
    // At least one value is skipped even without leading nulls; five leading nulls skip five.
    return std::max(1, parameters_.value(plotIdentifier).numberOfNullsAtStart);
}

unsigned ResultsCharts::numberOfDataClustersForPlot(const NRTScatterPlot& plot)
{
    const auto entries = plotAccumulators_.constFind(plot.identifier());
    if (entries == plotAccumulators_.constEnd() || entries->isEmpty()) return 0;
    const qsizetype count = valuesOf(entries->first().accumulatorClass).size();
    const int skipped = skippedValues(plot.identifier());
    // Ten values with three skipped give seven clusters, indexes 0 to 6. The comparison keeps a
    // negative difference from turning into a huge unsigned count.
    return count > skipped ? unsigned(count - skipped) : 0u;
}

QVariantMap ResultsCharts::clusterCoordinatesForPlot(const NRTScatterPlot& plot, unsigned index)
{
    QVariantMap coordinates;
    // Back to the position in the full result list: with three skipped, cluster 0 is value 3. The
    // day ticks use the same positions, so points and month labels line up.
    const qsizetype v = qsizetype(index) + skippedValues(plot.identifier());
    coordinates.insert(NRTXClusterIdentifier, float(v));
    const ChartDataParameters parameters = parameters_.value(plot.identifier());
    for (const PlotAccumulatorEntry& entry : plotAccumulators_.value(plot.identifier())) {
        const sim::ResultAccumulator* accumulator = accumulatorForKey(selection_.get(), entry.accumulatorClass);
        const QVariantList values = accumulator ? accumulator->allResults() : QVariantList();
        if (isSignalTransaction(accumulator)) {
            // A signal plot's clusters share one height; the value only decides whether the symbol
            // is shown on that day.
            coordinates.insert(entry.clusterCoordinateIdentifier, parameters.yPlotCoordinate.value_or(0.0));
            const QVariant value = values.value(v);
            coordinates.insert(NRTShouldDisplayClusterIdentifier,
                               sim::isNumberValue(value) && parameters.displayTriggerValue &&
                                   value.toInt() == *parameters.displayTriggerValue);
        } else {
            // An accumulator with fewer results than the plot's first one yields an invalid
            // variant past its end.
            coordinates.insert(entry.clusterCoordinateIdentifier, values.value(v));
        }
    }
    return coordinates;
}

}  // namespace qv::app
