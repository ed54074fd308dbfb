#pragma once

#include "NRTClusterGraphic.h"

#include <QPainterPath>
#include <QSizeF>
#include <optional>

namespace qv::plotting {

// A symbol at each point. The path is in points, y up, with the point at its origin; with a size
// set, the path's bounds are scaled to that size (the origin keeps its place in them). A graphic
// without a path draws a small filled circle; one given the empty path draws nothing.
class NRTSymbolClusterGraphic : public NRTClusterGraphic {
public:
    static inline const QString ClassName = QStringLiteral("NRTSymbolClusterGraphic");

    Kind kind() const override { return Kind::Symbol; }
    QString className() const override { return ClassName; }

    void setBezierPath(const QPainterPath& path) { path_ = path; }
    const std::optional<QPainterPath>& bezierPath() const { return path_; }
    void setSize(const QSizeF& size) { size_ = size; }
    const std::optional<QSizeF>& size() const { return size_; }

    // The symbol as it is drawn: in pixels, y down, the point at the origin; empty for no symbol.
    QPainterPath drawnPath() const;

private:
    std::optional<QPainterPath> path_;
    std::optional<QSizeF> size_;
};

}  // namespace qv::plotting
