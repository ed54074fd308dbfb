#pragma once

#include <QString>

namespace qv::sim {

// Notification names and user-information keys of a simulation; each key's text is its name.
inline const QString TraderDidMakeTrade = QStringLiteral("TraderDidMakeTrade");

inline const QString SNTrader = QStringLiteral("SNTrader");
inline const QString SNSimulatingAnalyzer = QStringLiteral("SNSimulatingAnalyzer");
inline const QString SNStrategy = QStringLiteral("SNStrategy");
inline const QString SNPriceDataSet = QStringLiteral("SNPriceDataSet");
inline const QString SNAccount = QStringLiteral("SNAccount");
inline const QString SNStock = QStringLiteral("SNStock");
inline const QString SNPrice = QStringLiteral("SNPrice");
inline const QString SNCommission = QStringLiteral("SNCommission");
inline const QString SNDayIndex = QStringLiteral("SNDayIndex");
inline const QString SNChangeNumberShares = QStringLiteral("SNChangeNumberShares");
inline const QString SNSignal = QStringLiteral("SNSignal");

}  // namespace qv::sim
