/*
 * Maps archived class names to functions that rebuild the objects from a decoder. Stock lists and
 * tables register themselves; the other classes are registered here with lambdas that hand the
 * decoder to initWithCoder().
 */
#include "ArchiveClasses.h"

#include "SignalRuleDescriptor.h"
#include "TradeStrategyDescriptor.h"
#include "TradingSpecs.h"
#include "expressions/Table.h"
#include "foundation/KeyedUnarchiver.h"
#include "marketdata/StockList.h"

namespace qv::sim {

void registerArchiveClasses(KeyedUnarchiver& unarchiver)
{
    marketdata::StockList::registerArchiveClass(unarchiver);
    expr::Table::registerArchiveClass(unarchiver);
    // The decoded specifications are moved into a shared object, the form handed to the
    // unarchiver.
    unarchiver.registerClass(TradingSpecs::ClassName, [](ArchiveDecoder& c) {
        return std::make_shared<TradingSpecs>(TradingSpecs::initWithCoder(c));
    });
    unarchiver.registerClass(SignalRuleDescriptor::ClassName, [](ArchiveDecoder& c) {
        return SignalRuleDescriptor::initWithCoder(c);
    });
    unarchiver.registerClass(TradeStrategyDescriptor::ClassName, [](ArchiveDecoder& c) {
        return TradeStrategyDescriptor::initWithCoder(c);
    });
}

}  // namespace qv::sim
