/*
 * Builds a symbol's outline around its origin, with a circle standing in when no path was given.
 */
#include "NRTSymbolClusterGraphic.h"

#include <QTransform>

namespace qv::plotting {

namespace {

constexpr double DefaultSymbolDiameter = 3.0;

}  // namespace

QPainterPath NRTSymbolClusterGraphic::drawnPath() const
{
    if (!path_) {
        // The circle takes the shorter side, so a 6 by 4 size gives diameter 4.
        const double side = size_ ? std::min(size_->width(), size_->height()) : DefaultSymbolDiameter;
        QPainterPath circle;
        circle.addEllipse(QPointF(0, 0), side / 2, side / 2);
        return circle;
    }
    if (path_->isEmpty()) return {};
    // y up to y down.
    QPainterPath path = QTransform::fromScale(1, -1).map(*path_);
    if (size_) {
        const QRectF bounds = path.boundingRect();
        // A path without width, such as a vertical stroke, keeps factor 1 here instead of dividing
        // by zero.
        const double sx = bounds.width() > 0 ? size_->width() / bounds.width() : 1.0;
        const double sy = bounds.height() > 0 ? size_->height() / bounds.height() : 1.0;
        path = QTransform::fromScale(sx, sy).map(path);
    }
    return path;
}

}  // namespace qv::plotting
