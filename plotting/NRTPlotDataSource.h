#pragma once

#include <QVariantMap>

namespace qv::plotting {

class NRTScatterPlot;

// Supplies a plot's data clusters (points). A chart asks for the count, then for each cluster by
// index, whenever it lays out; it reads the X position under NRTXClusterIdentifier, the values
// under the plot's coordinate identifiers and the show flag under
// NRTShouldDisplayClusterIdentifier, and ignores every other entry. Both calls are made while
// the chart paints, so they must not throw.
class NRTPlotDataSource {
public:
    virtual ~NRTPlotDataSource() = default;
    virtual unsigned numberOfDataClustersForPlot(const NRTScatterPlot& plot) = 0;
    virtual QVariantMap clusterCoordinatesForPlot(const NRTScatterPlot& plot, unsigned index) = 0;
};

}  // namespace qv::plotting
