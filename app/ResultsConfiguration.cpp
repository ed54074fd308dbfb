/*
 * Turns the property list of the results window into typed entries for the table columns, the
 * summary groups and the charts. fromResource registers the resources, reads the dictionary and
 * hands it to fromDictionary, which walks three arrays and builds their entries with the small
 * readers of the anonymous namespace. Those readers check a value's form before they use it, so a
 * wrong value becomes an empty string, 0 or an invalid variant and the walk goes on. classNames
 * then goes through the finished entries.
 */
#include "ResultsConfiguration.h"

#include "PropertyListResource.h"
#include "plotting/NRTAttributeValues.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Stands outside the namespaces because Q_INIT_RESOURCE declares a function of the global
// namespace and cannot be used inside another one.
static void initResultsResources()
{
    Q_INIT_RESOURCE(results);
}

namespace qv::app {

namespace {

// No conversion takes place: a number under the key gives a null string, not its digits.
QString text(const QVariantMap& map, const QString& key)
{
    const QVariant value = map.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

double real(const QVariantMap& map, const QString& key)
{
    const double value = plotting::NRTNumericValue(map.value(key));
    // NaN and infinity become 0 here, so the callers can truncate, clamp and cast without meeting
    // them.
    return std::isfinite(value) ? value : 0.0;
}

// As a number's integer value: towards zero, within the integer range.
int integer(const QVariantMap& map, const QString& key)
{
    const double value = std::trunc(real(map, key));
    constexpr double low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
    // Clamped before the cast, since casting a double outside the integer range is undefined. 2.9
    // gives 2, -2.9 gives -2 and 3e10 gives 2147483647.
    return int(std::clamp(value, low, high));
}

// Keeps the number as it was stored. An absent or wrong one stays an invalid variant instead of 0,
// so the receiver can tell the two apart.
QVariant number(const QVariantMap& map, const QString& key)
{
    const QVariant value = map.value(key);
    return plotting::NRTIsNumber(value) ? value : QVariant();
}

QList<double> rgb(const QVariantMap& map, const QString& key)
{
    QList<double> components;
    for (const QVariant& component : map.value(key).toList()) {
        const double value = plotting::NRTNumericValue(component);
        // A component that is not finite is replaced, not dropped, so that those after it keep
        // their places: 1.5, NaN, 0.4 becomes 1, 0, 0.4. The list is as long as the array; its
        // length is not checked here.
        components.append(std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0);
    }
    return components;
}

// The dictionaries of an array; anything else in it is passed over.
QList<QVariantMap> dictionaries(const QVariant& array)
{
    QList<QVariantMap> maps;
    if (array.typeId() != QMetaType::QVariantList) return maps;
    for (const QVariant& entry : array.toList())
        if (entry.typeId() == QMetaType::QVariantMap) maps.append(entry.toMap());
    return maps;
}

PlotConfiguration plotFrom(const QVariantMap& map)
{
    PlotConfiguration plot;
    plot.plotLineWidth = number(map, QStringLiteral("plotLineWidth"));
    plot.plotLineRGB = rgb(map, QStringLiteral("plotLineRGB"));
    plot.clusterGraphicRGB = rgb(map, QStringLiteral("clusterGraphicRGB"));
    plot.dataClusterClass = text(map, QStringLiteral("dataClusterClass"));
    plot.clusterGraphicLineWidth = number(map, QStringLiteral("clusterGraphicLineWidth"));
    plot.symbolType = text(map, QStringLiteral("symbolType"));
    plot.displayTriggerValue = integer(map, QStringLiteral("displayTriggerValue"));
    plot.verticalDisplacementFactor = real(map, QStringLiteral("verticalDisplacementFactor"));
    // A dictionary that lacks one of the two keys still makes an entry, with an empty string in
    // that place.
    for (const QVariantMap& entry : dictionaries(map.value(QStringLiteral("resultsAccumulators"))))
        plot.resultsAccumulators.append({text(entry, QStringLiteral("accumulatorClass")),
                                         text(entry, QStringLiteral("clusterCoordinateIdentifier"))});
    return plot;
}

ChartConfiguration chartFrom(const QVariantMap& map)
{
    ChartConfiguration chart;
    chart.chartAttributesFile = text(map, QStringLiteral("chartAttributesFile"));
    chart.chartTitle = text(map, QStringLiteral("chartTitle"));
    chart.pixelsAboveChart = float(real(map, QStringLiteral("pixelsAboveChart")));
    chart.pixelsPerDay = float(real(map, QStringLiteral("pixelsPerDay")));
    chart.plotAreaVerticalScaleFactor = float(real(map, QStringLiteral("plotAreaVerticalScaleFactor")));
    chart.desiredNumberOfYAxisTicks = integer(map, QStringLiteral("desiredNumberOfYAxisTicks"));
    chart.yAxisMinimumType = text(map, QStringLiteral("yAxisMinimumType"));
    chart.yAxisLabelFormatter = text(map, QStringLiteral("yAxisLabelFormatter"));
    for (const QVariantMap& plot : dictionaries(map.value(QStringLiteral("plots")))) chart.plots.append(plotFrom(plot));
    return chart;
}

}  // namespace

ResultsConfiguration ResultsConfiguration::fromDictionary(const QVariantMap& dictionary)
{
    ResultsConfiguration configuration;
    // The source is kept whole, including the parts that the walk below passes over.
    configuration.dictionary_ = dictionary;
    for (const QVariantMap& entry : dictionaries(dictionary.value(QStringLiteral("intermediateResults"))))
        configuration.intermediateResults_.append({text(entry, QStringLiteral("className")),
                                                   text(entry, QStringLiteral("columnTitle")),
                                                   integer(entry, QStringLiteral("columnWidth"))});
    const QVariant groups = dictionary.value(QStringLiteral("finalResults"));
    if (groups.typeId() == QMetaType::QVariantList) {
        for (const QVariant& group : groups.toList()) {
            // A group that is no array vanishes, but an array without usable dictionaries stays as
            // an empty group. A string, an empty array and an array of two rows thus give two
            // groups, of 0 and 2 rows.
            if (group.typeId() != QMetaType::QVariantList) continue;
            QList<FinalResultEntry> rows;
            for (const QVariantMap& entry : dictionaries(group))
                rows.append({text(entry, QStringLiteral("className")), text(entry, QStringLiteral("description"))});
            configuration.finalResults_.append(rows);
        }
    }
    for (const QVariantMap& chart : dictionaries(dictionary.value(QStringLiteral("chartResults"))))
        configuration.chartResults_.append(chartFrom(chart));
    return configuration;
}

void ResultsConfiguration::registerResources()
{
    // The initialiser of a static local runs once, even when several threads arrive together;
    // later calls find it done.
    static const bool registered = [] {
        initResultsResources();
        return true;
    }();
    (void)registered;
}

ResultsConfiguration ResultsConfiguration::fromResource()
{
    // Comes before the read because Qt does not register resources by itself when they are linked
    // in from a static library, and the path under ":/" would then not be found.
    registerResources();
    return fromDictionary(dictionaryFromPropertyListResource(ResourcePath));
}

// Goes through columns, charts and summary rows in that order, as createResultAccumulators does.
// Repeats are kept: a class used by a column and a plot is listed twice.
QStringList ResultsConfiguration::classNames() const
{
    QStringList names;
    for (const IntermediateResultEntry& entry : intermediateResults_) names.append(entry.className);
    for (const ChartConfiguration& chart : chartResults_)
        for (const PlotConfiguration& plot : chart.plots)
            for (const PlotAccumulatorEntry& entry : plot.resultsAccumulators) names.append(entry.accumulatorClass);
    for (const auto& group : finalResults_)
        for (const FinalResultEntry& entry : group) names.append(entry.className);
    return names;
}

}  // namespace qv::app
