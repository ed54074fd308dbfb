#pragma once

#include "NRTClusterGraphic.h"

namespace qv::plotting {

// A bar from the value 0 to each point's value; a bar width of 0 draws one line of the graphic's
// line width.
class NRTBarClusterGraphic : public NRTClusterGraphic {
public:
    static inline const QString ClassName = QStringLiteral("NRTBarClusterGraphic");

    Kind kind() const override { return Kind::Bar; }
    QString className() const override { return ClassName; }

    void setBarWidth(double width) { barWidth_ = width; }
    double barWidth() const { return barWidth_; }

private:
    double barWidth_ = 0.0;
};

}  // namespace qv::plotting
