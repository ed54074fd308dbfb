#pragma once

#include "NRTAttributes.h"

#include <QString>
#include <QVariant>
#include <memory>

namespace qv::plotting {

// Draws each data cluster (point) of a scatter plot: a symbol, a bar or an open-high-low-close
// mark. Its attributes are NRTFillColorAttrib, NRTLineColorAttrib and NRTLineWidthAttrib.
class NRTClusterGraphic {
public:
    enum class Kind { Symbol, Bar, OHLC };

    virtual ~NRTClusterGraphic() = default;

    virtual Kind kind() const = 0;
    virtual QString className() const = 0;

    QVariant attributeForKey(const QString& key) const { return attributes_.value(key); }
    void setAttribute(const QVariant& value, const QString& key) { attributes_.insert(key, value); }
    const NRTAttributes& attributes() const { return attributes_; }

    // A graphic made by its class name ("NRTSymbolClusterGraphic", "NRTBarClusterGraphic" or
    // "NRTOHLCClusterGraphic"); nothing for any other name.
    static std::unique_ptr<NRTClusterGraphic> graphicWithClassName(const QString& className);

private:
    NRTAttributes attributes_;
};

}  // namespace qv::plotting
