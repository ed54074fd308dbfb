/*
 * Lets a strategy's ordered rules decide a day, and works out how many days at either end of a
 * price data set cannot be run. The rules' needs are merged into one range, from the smallest
 * first day to the largest last day, and the excess counts are derived from its ends.
 */
#include "TradeStrategy.h"

#include "expressions/ExpressionConstants.h"
#include "foundation/Exception.h"

namespace qv::sim {

using expr::TIME_INDEPENDENT;

TradeStrategy::TradeStrategy(const QString& name) : name_(name)
{
    // An empty name passes; only a null one raises.
    QV_ASSERT(!name.isNull(), QStringLiteral("Nil string passed to initWithName in TradeStrategy"));
}

TradeSignal TradeStrategy::signalForPriceDataSet(const marketdata::PriceDataSet& set, size_t dayIndex) const
{
    // Rules behind the first that fires are not asked, so their order is their priority.
    for (const auto& rule : rules_) {
        if (rule->signalIsGeneratedForPriceDataSet(set, dayIndex)) return rule->signalForPriceDataSet(set, dayIndex);
    }
    return HoldSignal(set.stock(), 0.0f, 0.0f, Order::None, TimeOfTrade::None, OrderOutcome::NotExecuted);
}

int32_t TradeStrategy::firstDayOfRequiredDataWithOrderOutcomeEvaluation(bool withOutcome) const
{
    // Without rules the start value is itself the answer.
    int32_t first = TIME_INDEPENDENT;
    for (const auto& rule : rules_) {
        first = expr::MinOfDayIndexes(first, withOutcome ? rule->firstDayOfRequiredDataForOrderOutcomeEvaluation()
                                                         : rule->firstDayOfRequiredDataForSignalGeneration());
    }
    return first;
}

int32_t TradeStrategy::lastDayOfRequiredDataWithOrderOutcomeEvaluation(bool withOutcome) const
{
    int32_t last = TIME_INDEPENDENT;
    for (const auto& rule : rules_) {
        last = expr::MaxOfDayIndexes(last, withOutcome ? rule->lastDayOfRequiredDataForOrderOutcomeEvaluation()
                                                       : rule->lastDayOfRequiredDataForSignalGeneration());
    }
    return last;
}

uint32_t TradeStrategy::numExcessLowerValues() const
{
    // Passing true includes the days needed to judge an order's outcome, not just those that
    // generate the signal.
    return excessLowerValues(firstDayOfRequiredDataWithOrderOutcomeEvaluation(true));
}

uint32_t TradeStrategy::numExcessUpperValues() const
{
    return excessUpperValues(lastDayOfRequiredDataWithOrderOutcomeEvaluation(true));
}

}  // namespace qv::sim
