#pragma once

#include <QString>
#include <QVariantMap>

namespace qv::plotting {

// A chart's, a plot's or a cluster graphic's attributes: plain values under string keys. Ranges
// and positions are lists of two numbers, tick coordinates lists of numbers, labels lists of
// strings, colours QColor values and widths numbers. Every key's text equals its name, so
// attribute files name them as the code does.
using NRTAttributes = QVariantMap;

// Chart attributes.
inline const QString NRTTitleCA = QStringLiteral("NRTTitleCA");
// Coordinate ranges of the axes: (low, high).
inline const QString NRTBottomXAxisCoordinateRangeCA = QStringLiteral("NRTBottomXAxisCoordinateRangeCA");
inline const QString NRTLeftYAxisCoordinateRangeCA = QStringLiteral("NRTLeftYAxisCoordinateRangeCA");
// Ticks: coordinates and their labels, parallel lists.
inline const QString NRTBottomXAxisTickCoordinatesCA = QStringLiteral("NRTBottomXAxisTickCoordinatesCA");
inline const QString NRTBottomXAxisLabelsCA = QStringLiteral("NRTBottomXAxisLabelsCA");
inline const QString NRTLeftYAxisTickCoordinatesCA = QStringLiteral("NRTLeftYAxisTickCoordinatesCA");
inline const QString NRTLeftYAxisLabelsCA = QStringLiteral("NRTLeftYAxisLabelsCA");
// The plot area in view coordinates, y up from the view's bottom edge: (left, right) and
// (bottom, top).
inline const QString NRTPlotAreaFrameXRangeCA = QStringLiteral("NRTPlotAreaFrameXRangeCA");
inline const QString NRTPlotAreaFrameYRangeCA = QStringLiteral("NRTPlotAreaFrameYRangeCA");
// The centre of the title in view coordinates, y up: (x, y).
inline const QString NRTTitlePlotViewVectorCA = QStringLiteral("NRTTitlePlotViewVectorCA");

// Plot and cluster-graphic attributes.
inline const QString NRTLineColorAttrib = QStringLiteral("NRTLineColorAttrib");
inline const QString NRTLineWidthAttrib = QStringLiteral("NRTLineWidthAttrib");
inline const QString NRTFillColorAttrib = QStringLiteral("NRTFillColorAttrib");

// Entries of one data cluster (one point) as a data source answers it.
inline const QString NRTXClusterIdentifier = QStringLiteral("NRTXClusterIdentifier");
inline const QString NRTYClusterIdentifier = QStringLiteral("NRTYClusterIdentifier");
// A boolean; a cluster whose flag is false is not drawn and counts for no range.
inline const QString NRTShouldDisplayClusterIdentifier = QStringLiteral("NRTShouldDisplayClusterIdentifier");
// The value coordinate. A cluster may carry it instead of NRTYClusterIdentifier, and a plot's range
// for it covers the clusters' value-axis entries (the four prices of an open-high-low-close mark).
inline const QString NRTYCoordinateIdentifier = QStringLiteral("NRTYCoordinateIdentifier");
// The four prices an open-high-low-close graphic draws.
inline const QString NRTOpenClusterIdentifier = QStringLiteral("NRTOpenClusterIdentifier");
inline const QString NRTHighClusterIdentifier = QStringLiteral("NRTHighClusterIdentifier");
inline const QString NRTLowClusterIdentifier = QStringLiteral("NRTLowClusterIdentifier");
inline const QString NRTCloseClusterIdentifier = QStringLiteral("NRTCloseClusterIdentifier");

}  // namespace qv::plotting
