#pragma once

#include <QVariantMap>

namespace qv::marketdata {

// The defaults of the market-data settings: the selected source (the quotes source), the
// adjustment option (3 when that source adjusts for both, else 0), the retrieval order (0), storing
// (1), the folder of the price files and the two base addresses of the web services. The
// application registers them with its other defaults at launch; the developer tools too.
class MarketDataDefaults {
public:
    static QVariantMap defaults();
    // Registers the defaults with the standard user defaults.
    static void registerDefaults();
};

}  // namespace qv::marketdata
