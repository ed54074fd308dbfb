/*
 * Reads a plot's points from its data source and works out the range of a coordinate over them.
 * Nothing is cached: each range request pulls every cluster again, so it reflects what the source
 * answers at that moment and costs a full pass. Missing or non-numeric entries become NaN while
 * pulling, and the range calculation passes over them.
 */
#include "NRTScatterPlot.h"

#include "NRTAttributeValues.h"
#include "NRTPlotDataSource.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv::plotting {

namespace {

double valueOf(const QVariantMap& coordinates, const QString& key)
{
    const auto found = coordinates.constFind(key);
    return found == coordinates.constEnd() ? std::numeric_limits<double>::quiet_NaN() : NRTNumericValue(*found);
}

bool isValueAxis(const QString& identifier)
{
    return identifier == NRTYCoordinateIdentifier || identifier == NRTYClusterIdentifier;
}

}  // namespace

NRTScatterPlot::NRTScatterPlot(QString identifier, NRTPlotDataSource* dataSource)
    : identifier_(std::move(identifier)), dataSource_(dataSource)
{
}

QList<NRTScatterPlot::Cluster> NRTScatterPlot::pullClusters() const
{
    QList<Cluster> clusters;
    if (!dataSource_) return clusters;
    // The count is asked once per pass, so the source has to be able to answer every index below
    // it until the pass ends.
    const unsigned count = dataSource_->numberOfDataClustersForPlot(*this);
    clusters.reserve(qsizetype(count));
    for (unsigned i = 0; i < count; ++i) {
        const QVariantMap coordinates = dataSource_->clusterCoordinatesForPlot(*this, i);
        Cluster cluster;
        cluster.x = valueOf(coordinates, NRTXClusterIdentifier);
        // Presence decides, not content: a Y entry that holds no number gives NaN even when the
        // value coordinate beside it holds one.
        cluster.y = coordinates.contains(NRTYClusterIdentifier) ? valueOf(coordinates, NRTYClusterIdentifier)
                                                                : valueOf(coordinates, NRTYCoordinateIdentifier);
        cluster.open = valueOf(coordinates, NRTOpenClusterIdentifier);
        cluster.high = valueOf(coordinates, NRTHighClusterIdentifier);
        cluster.low = valueOf(coordinates, NRTLowClusterIdentifier);
        cluster.close = valueOf(coordinates, NRTCloseClusterIdentifier);
        const auto flag = coordinates.constFind(NRTShouldDisplayClusterIdentifier);
        // A cluster without the flag is shown; only a flag that reads as false hides it.
        cluster.shown = flag == coordinates.constEnd() || flag->toBool();
        clusters.append(cluster);
    }
    return clusters;
}

std::optional<NRTFloatRange> NRTScatterPlot::rangeForCoordinateWithIdentifier(const QString& identifier) const
{
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -std::numeric_limits<double>::infinity();
    const auto take = [&](double value) {
        // Tested after narrowing to float, the type of the result. A value such as 1e300 is finite
        // as a double but infinite as a float, and would spoil the whole range.
        if (!std::isfinite(float(value))) return;
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    };
    for (const Cluster& cluster : pullClusters()) {
        if (!cluster.shown) continue;
        if (isValueAxis(identifier)) {
            // Entries a cluster lacks are NaN and drop out, so one list serves every kind of
            // graphic. A cluster with only the prices 10, 12, 9 and 11 gives location 9 and length
            // 3.
            for (double value : {cluster.y, cluster.open, cluster.high, cluster.low, cluster.close}) take(value);
        } else if (identifier == NRTXClusterIdentifier) {
            take(cluster.x);
        } else if (identifier == NRTOpenClusterIdentifier) {
            take(cluster.open);
        } else if (identifier == NRTHighClusterIdentifier) {
            take(cluster.high);
        } else if (identifier == NRTLowClusterIdentifier) {
            take(cluster.low);
        } else if (identifier == NRTCloseClusterIdentifier) {
            take(cluster.close);
        }
    }
    // The starting infinities are still in place only when no value was taken, which also happens
    // for an identifier not handled above. A single value passes and gives a range of length 0.
    if (lowest > highest) return std::nullopt;
    return NRTMakeFloatRange(float(lowest), float(highest - lowest));
}

}  // namespace qv::plotting
