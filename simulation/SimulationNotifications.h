#pragma once

#include <QString>

namespace qv::sim {

// The notifications of a simulation and the keys of their user information; each text equals
// its name. All are posted through the default notification center, synchronously, on the
// thread that runs the analysis.
inline const QString SimulationSuiteWillBegin = QStringLiteral("SimulationSuiteWillBegin");
inline const QString TradeSimulationWillBegin = QStringLiteral("TradeSimulationWillBegin");
inline const QString TradeSimulationDidBegin = QStringLiteral("TradeSimulationDidBegin");
inline const QString TradeSimulationDidAbort = QStringLiteral("TradeSimulationDidAbort");
inline const QString TradingDayWillBegin = QStringLiteral("TradingDayWillBegin");
inline const QString TradeSignalWasGenerated = QStringLiteral("TradeSignalWasGenerated");
inline const QString TraderDidMakeTrade = QStringLiteral("TraderDidMakeTrade");
inline const QString TradingDayDidEnd = QStringLiteral("TradingDayDidEnd");
inline const QString TradeSimulationDidEnd = QStringLiteral("TradeSimulationDidEnd");
inline const QString SimulationSuiteDidEnd = QStringLiteral("SimulationSuiteDidEnd");

inline const QString SNTrader = QStringLiteral("SNTrader");
inline const QString SNSimulatingAnalyzer = QStringLiteral("SNSimulatingAnalyzer");
inline const QString SNStrategy = QStringLiteral("SNStrategy");
inline const QString SNPriceDataSet = QStringLiteral("SNPriceDataSet");
inline const QString SNAccount = QStringLiteral("SNAccount");
inline const QString SNDayIndex = QStringLiteral("SNDayIndex");
inline const QString SNSignal = QStringLiteral("SNSignal");
inline const QString SNStock = QStringLiteral("SNStock");
inline const QString SNPrice = QStringLiteral("SNPrice");
inline const QString SNCommission = QStringLiteral("SNCommission");
inline const QString SNChangeNumberShares = QStringLiteral("SNChangeNumberShares");

}  // namespace qv::sim
