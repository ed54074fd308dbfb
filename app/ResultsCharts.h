#pragma once

#include "ResultsConfiguration.h"
#include "ResultsStore.h"
#include "plotting/NRTPlotDataSource.h"
#include "plotting/NRTXYChart.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class QPainterPath;
class QWidget;

namespace qv::app {

// A signal marker, y up: a circle of 10 points round the point with a tail of 20 points below it
// (sell) or above it (buy).
QPainterPath signalSymbolPath(bool buy);

// The drawing parameters of one plot.
struct ChartDataParameters {
    // The null markers at the start of the values of the plot's first accumulator.
    int numberOfNullsAtStart = 0;
    // Signal plots only: the transaction code whose days get a marker, and the marker's height,
    // first as a fraction of the value axis, then in value units.
    std::optional<int> displayTriggerValue;
    std::optional<double> yPlotCoordinate;

    bool isSignalPlot() const { return displayTriggerValue.has_value(); }
};

// The charts view of the results window: one chart per entry of the configuration's
// "chartResults", stacked with the first entry on top, each plotting the chosen pair's
// accumulators. The value axis spans the values with some room, the day axis is ticked at every
// change of month and each day gets the chart's pixels per day. The charts read their clusters
// from this object while they draw; it answers from the selection it was given with the last
// reload.
class ResultsCharts : public plotting::NRTPlotDataSource {
public:
    explicit ResultsCharts(const ResultsConfiguration* configuration) : configuration_(configuration) {}

    void setSelection(std::shared_ptr<const AccumulatorSet> selection) { selection_ = std::move(selection); }
    const std::shared_ptr<const AccumulatorSet>& selection() const { return selection_; }

    // Rebuilds the charts into the box, replacing whatever it held, and sizes the box to them.
    // A chart that cannot be built ends the reload with a log line, keeping those built before.
    void loadCharts(QWidget* box);
    // A new chart for the configuration entry; charts are counted from the bottom one. Raises
    // "InvalidType" for a symbol type or cluster graphic class it does not know.
    std::unique_ptr<plotting::NRTXYChart> chartForChartDictionary(const ChartConfiguration& chart, unsigned chartIndex);

    // The charts of the last reload, bottom first.
    const QList<QPointer<plotting::NRTXYChart>>& chartViews() const { return charts_; }

    // Plot identifier ("chart_plot") to the plot's accumulator entries and to its parameters.
    const QHash<QString, QList<PlotAccumulatorEntry>>& plotAccumulatorClusterDict() const { return plotAccumulators_; }
    const QHash<QString, ChartDataParameters>& chartDataParameters() const { return parameters_; }

    unsigned numberOfDataClustersForPlot(const plotting::NRTScatterPlot& plot) override;
    QVariantMap clusterCoordinatesForPlot(const plotting::NRTScatterPlot& plot, unsigned index) override;

    static QString plotIdentifier(unsigned chartIndex, unsigned plotIndex);

    static inline const QString InvalidSymbolTypeReason = QStringLiteral("An invalid symbol type was used");
    static inline const QString InvalidClusterGraphicReason = QStringLiteral("An invalid cluster graphic class was used");

private:
    QVariantList valuesOf(const QString& accumulatorClass) const;
    // The first n values that a plot passes over: its run's start value and the leading null markers.
    int skippedValues(const QString& plotIdentifier) const;

    const ResultsConfiguration* configuration_;
    std::shared_ptr<const AccumulatorSet> selection_;
    QHash<QString, QList<PlotAccumulatorEntry>> plotAccumulators_;
    QHash<QString, ChartDataParameters> parameters_;
    QList<QPointer<plotting::NRTXYChart>> charts_;
};

}  // namespace qv::app
