/*
 * Makes a new graphic, with its class's default settings, from an exact, case-sensitive match with
 * a subclass's ClassName; a further subclass needs its own line here to be found by name.
 */
#include "NRTClusterGraphic.h"

#include "NRTBarClusterGraphic.h"
#include "NRTOHLCClusterGraphic.h"
#include "NRTSymbolClusterGraphic.h"

namespace qv::plotting {

std::unique_ptr<NRTClusterGraphic> NRTClusterGraphic::graphicWithClassName(const QString& className)
{
    if (className == NRTSymbolClusterGraphic::ClassName) return std::make_unique<NRTSymbolClusterGraphic>();
    if (className == NRTBarClusterGraphic::ClassName) return std::make_unique<NRTBarClusterGraphic>();
    if (className == NRTOHLCClusterGraphic::ClassName) return std::make_unique<NRTOHLCClusterGraphic>();
    return nullptr;
}

}  // namespace qv::plotting
