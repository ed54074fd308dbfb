/*
 * Takes both lists by value and moves them into the analyzer's members.
 */
#include "TradingConfigAnalyzer.h"

namespace qv::sim {

TradingConfigAnalyzer::TradingConfigAnalyzer(TradeStrategyList strategies, PriceDataSetList priceDataSets)
    : strategies_(std::move(strategies)), priceDataSets_(std::move(priceDataSets))
{
}

}  // namespace qv::sim
