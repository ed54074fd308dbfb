#pragma once

#include "simulation/TradeStrategyDescriptor.h"
#include "simulation/TradingSpecs.h"

#include <QString>
#include <optional>
#include <vector>

namespace qv::tools {

// A strategy file of the developer tools (JSON): strategies with their rule descriptors, the
// trading specifications and the initial investment.
struct StrategyFile {
    std::vector<sim::TradeStrategyDescriptorPtr> strategies;
    sim::TradingSpecs tradingSpecs;
    float initialInvestment = 0.0f;
};

// Gives nothing, with the reason in error, when the file cannot be read or is malformed.
std::optional<StrategyFile> readStrategyFile(const QString& path, QString& error);

}  // namespace qv::tools
