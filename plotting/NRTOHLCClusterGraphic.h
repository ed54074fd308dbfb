#pragma once

#include "NRTClusterGraphic.h"

namespace qv::plotting {

// An open-high-low-close mark at each point: a line from the low to the high with the open to the
// left and the close to the right, read from the clusters' NRTOpenClusterIdentifier,
// NRTHighClusterIdentifier, NRTLowClusterIdentifier and NRTCloseClusterIdentifier entries.
class NRTOHLCClusterGraphic : public NRTClusterGraphic {
public:
    static inline const QString ClassName = QStringLiteral("NRTOHLCClusterGraphic");

    Kind kind() const override { return Kind::OHLC; }
    QString className() const override { return ClassName; }

    // The mark's width in pixels.
    void setWidth(double width) { width_ = width; }
    double width() const { return width_; }

private:
    double width_ = 3.0;
};

}  // namespace qv::plotting
