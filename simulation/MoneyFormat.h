#pragma once

#include <QString>

namespace qv::sim {

// Money as the results and the signal descriptions show it: thousands grouped with ",", exactly
// two decimals, digits before the point only where there are any (0.5 shows as ".50"), zero as
// "0.00". Negative amounts keep their minus sign, so a loss never reads as a gain or as nothing.
// The pattern's parts: "#,###.00;0.00;-#,###.00".
QString formatMoney(double value);

// The pattern formatMoney writes with.
const QString& moneyPattern();

}  // namespace qv::sim
