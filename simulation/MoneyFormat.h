#pragma once

#include <QString>

namespace qv::sim {

// Money as the results and the signal descriptions show it: thousands grouped with ",", exactly
// two decimals, digits before the point only where there are any (0.5 shows as ".50"), zero as
// "0.00". Negative amounts keep their minus sign, so a loss never reads as a gain or as nothing.
QString formatMoney(double value);

}  // namespace qv::sim
