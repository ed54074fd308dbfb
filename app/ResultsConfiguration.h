#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace qv::app {

// One column of the detailed results table.
struct IntermediateResultEntry {
    QString className;  // the accumulator class, also the column identifier
    QString columnTitle;
    int columnWidth = 0;
};

// One row of the summary table.
struct FinalResultEntry {
    QString className;
    QString description;  // the row's label
};

// One value a chart plot draws.
struct PlotAccumulatorEntry {
    QString accumulatorClass;
    QString clusterCoordinateIdentifier;
};

struct PlotConfiguration {
    QVariant plotLineWidth;  // handed to the plot unchanged
    QList<double> plotLineRGB;
    QList<double> clusterGraphicRGB;
    QString dataClusterClass;
    QVariant clusterGraphicLineWidth;  // handed to the graphic unchanged
    QString symbolType;
    int displayTriggerValue = 0;
    double verticalDisplacementFactor = 0.0;
    QList<PlotAccumulatorEntry> resultsAccumulators;
};

struct ChartConfiguration {
    QString chartAttributesFile;  // the name of a further "plist" resource
    QString chartTitle;
    float pixelsAboveChart = 0.0f;
    float pixelsPerDay = 0.0f;
    float plotAreaVerticalScaleFactor = 0.0f;
    int desiredNumberOfYAxisTicks = 0;
    QString yAxisMinimumType;
    QString yAxisLabelFormatter;
    QList<PlotConfiguration> plots;

    bool adjustsToData() const { return yAxisMinimumType == QStringLiteral("AdjustsToData"); }
    bool exponentialLabels() const { return yAxisLabelFormatter == QStringLiteral("Exponential"); }
};

// What the results window shows: the columns of the detailed table, the groups of summary rows
// and the charts, read from the resource "defaultResultsConfig". Entries of the wrong form are
// passed over and missing numbers read as 0, so a damaged resource gives a smaller window, never
// a failure; a missing one gives an empty configuration.
class ResultsConfiguration {
public:
    ResultsConfiguration() = default;
    static ResultsConfiguration fromDictionary(const QVariantMap& dictionary);
    // The application's "defaultResultsConfig".
    static ResultsConfiguration fromResource();
    static inline const QString ResourcePath = QStringLiteral(":/defaultResultsConfig.plist");
    // Makes the configuration and the chart attribute files readable under ":/".
    static void registerResources();

    const QVariantMap& dictionary() const { return dictionary_; }
    const QList<IntermediateResultEntry>& intermediateResults() const { return intermediateResults_; }
    const QList<QList<FinalResultEntry>>& finalResults() const { return finalResults_; }
    const QList<ChartConfiguration>& chartResults() const { return chartResults_; }

    // Every accumulator class the configuration names, in the order it names them.
    QStringList classNames() const;

private:
    QVariantMap dictionary_;
    QList<IntermediateResultEntry> intermediateResults_;
    QList<QList<FinalResultEntry>> finalResults_;
    QList<ChartConfiguration> chartResults_;
};

}  // namespace qv::app
