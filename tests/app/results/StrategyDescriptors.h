#pragma once

#include "simulation/SignalRuleDescriptor.h"
#include "simulation/TradeStrategyDescriptor.h"

namespace qv::test {

// A strategy as the document keeps it: a name and one signal rule.
inline sim::TradeStrategyDescriptorPtr strategyDescriptor(const QString& name, const QString& expression)
{
    auto strategy = sim::TradeStrategyDescriptor::create();
    strategy->setName(name);
    auto rule = std::make_shared<sim::SignalRuleDescriptor>();
    rule->setExpressionString(expression);
    strategy->setSignalRuleDescriptors({rule});
    return strategy;
}

}  // namespace qv::test
