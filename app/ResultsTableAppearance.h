#pragma once

#include "simulation/ResultFormatter.h"

#include <QColor>
#include <QVariant>

namespace qv::app {

// The colours of the results tables' cells.
namespace ResultsTableAppearance {

inline QColor summaryValueBackground()
{
    return QColor::fromRgbF(1.0f, 0.9f, 0.9f, 1.0f);
}
inline QColor summaryLabelBackground()
{
    return QColor::fromRgbF(0.9f, 0.9f, 1.0f, 1.0f);
}
inline QColor signalRowBackground()
{
    return QColor::fromRgbF(0.95f, 0.95f, 1.0f, 1.0f);
}

// The colour the formatter draws the value in, as a foreground role answers it (nothing: the
// table's own).
inline QVariant textColor(const QVariant& value, const sim::ResultFormatter* formatter)
{
    if (!formatter) return {};
    const auto color = formatter->textColorForObjectValue(value);
    if (!color) return {};
    return QColor::fromRgbF(float(color->red), float(color->green), float(color->blue), float(color->alpha));
}

}  // namespace ResultsTableAppearance

}  // namespace qv::app
