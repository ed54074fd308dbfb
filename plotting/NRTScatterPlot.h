#pragma once

#include "NRTAttributes.h"
#include "NRTClusterGraphic.h"
#include "NRTFloatRange.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

namespace qv::plotting {

class NRTPlotDataSource;

// One series of a chart: its points come from a data source, each drawn by the plot's cluster
// graphic, and consecutive points joined by a line of the plot's NRTLineColorAttrib and
// NRTLineWidthAttrib when the plot connects its points. The data source is not owned; it must
// outlive the plot or be replaced first.
class NRTScatterPlot {
public:
    NRTScatterPlot(QString identifier, NRTPlotDataSource* dataSource);

    const QString& identifier() const { return identifier_; }
    NRTPlotDataSource* dataSource() const { return dataSource_; }
    void setDataSource(NRTPlotDataSource* dataSource) { dataSource_ = dataSource; }

    QVariant attributeForKey(const QString& key) const { return attributes_.value(key); }
    void setAttribute(const QVariant& value, const QString& key) { attributes_.insert(key, value); }
    const NRTAttributes& attributes() const { return attributes_; }

    bool connectPoints() const { return connectPoints_; }
    void setConnectPoints(bool connect) { connectPoints_ = connect; }

    NRTClusterGraphic* clusterGraphic() const { return clusterGraphic_.get(); }
    void setClusterGraphic(std::shared_ptr<NRTClusterGraphic> graphic) { clusterGraphic_ = std::move(graphic); }

    // One cluster as the chart reads it: its X position, the values of the coordinates it draws
    // (NaN where a value is missing or no number) and whether it is shown.
    struct Cluster {
        double x = 0.0;
        double y = 0.0;
        double open = 0.0, high = 0.0, low = 0.0, close = 0.0;
        bool shown = true;
    };
    // Asks the data source for every cluster, in index order; none without a data source.
    QList<Cluster> pullClusters() const;

    // The values of one coordinate over the shown clusters, as the smallest value and the
    // distance to the largest; NaN values are passed over, and nothing answers a plot without
    // values. NRTYCoordinateIdentifier (or NRTYClusterIdentifier) covers the value axis: the Y
    // entries and the four prices of an open-high-low-close mark.
    std::optional<NRTFloatRange> rangeForCoordinateWithIdentifier(const QString& identifier) const;

private:
    QString identifier_;
    NRTPlotDataSource* dataSource_;
    NRTAttributes attributes_;
    bool connectPoints_ = false;
    std::shared_ptr<NRTClusterGraphic> clusterGraphic_;
};

}  // namespace qv::plotting
