/*
 * Stands in for a chart's data in tests: clusters are set by hand, and the log of questions shows
 * what a plot asked and in which order.
 */
#pragma once

#include "plotting/NRTPlotDataSource.h"
#include "plotting/NRTScatterPlot.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <stdexcept>

namespace qv::test {

// Clusters stored per plot identifier; records every question in the order asked.
class StoredPlotDataSource : public plotting::NRTPlotDataSource {
public:
    QHash<QString, QList<QVariantMap>> clusters;
    QStringList questions;
    bool failing = false;

    unsigned numberOfDataClustersForPlot(const plotting::NRTScatterPlot& plot) override
    {
        // Thrown before the question is noted, so a failed request leaves no entry.
        if (failing) throw std::runtime_error("no data");
        questions.append(QStringLiteral("count %1").arg(plot.identifier()));
        return unsigned(clusters.value(plot.identifier()).size());
    }
    QVariantMap clusterCoordinatesForPlot(const plotting::NRTScatterPlot& plot, unsigned index) override
    {
        questions.append(QStringLiteral("cluster %1 %2").arg(plot.identifier()).arg(index));
        // An unknown plot or an index past the end gives an empty map.
        return clusters.value(plot.identifier()).value(qsizetype(index));
    }
};

}  // namespace qv::test
