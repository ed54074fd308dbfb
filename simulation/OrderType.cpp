/*
 * Describes orders as two expressions: the price at which an order executes and the condition
 * under which it does. Market orders execute unconditionally at the open or close, while limit and
 * stop orders derive both expressions from an order price, the side and the direction of price
 * movement that triggers them. Each setter rebuilds the expressions that depend on it, so they
 * stay in step with the fields. The day ranges tell a caller which data placing an order needs and
 * which data judging its outcome needs.
 */
#include "OrderType.h"

#include "expressions/BooleanConstant.h"
#include "expressions/BranchExpression.h"
#include "expressions/ClosePrice.h"
#include "expressions/EvaluationDictionary.h"
#include "expressions/GreaterOrEqualOperator.h"
#include "expressions/HighPrice.h"
#include "expressions/LessOrEqualOperator.h"
#include "expressions/Literal.h"
#include "expressions/LowPrice.h"
#include "expressions/MaxOperator.h"
#include "expressions/MinOperator.h"
#include "expressions/OpenPrice.h"
#include "foundation/Exception.h"

namespace qv::sim {

using namespace qv::expr;

namespace {
// A price accessor at relative day 0.
template <class Price> ExpressionPtr priceToday()
{
    return BranchExpression::branchExpressionWithSubExpressions<Price>({Literal::literalWithInt(0)});
}

template <class Kind> ExpressionPtr binary(ExpressionPtr left, ExpressionPtr right)
{
    return BranchExpression::branchExpressionWithSubExpressions<Kind>({std::move(left), std::move(right)});
}
}  // namespace

// Judging the outcome evaluates both expressions, so the window starts at the earlier of their
// first days and, in the method below, ends at the later of their last days.
int32_t OrderType::firstDayOfRequiredDataForOrderOutcomeEvaluation() const
{
    EvaluationDictionary empty;
    return MinOfDayIndexes(executionPriceExpression_->firstDayOfRequiredDataForDictionary(empty),
                           conditionalExpression_->firstDayOfRequiredDataForDictionary(empty));
}

int32_t OrderType::lastDayOfRequiredDataForOrderOutcomeEvaluation() const
{
    EvaluationDictionary empty;
    return MaxOfDayIndexes(executionPriceExpression_->lastDayOfRequiredDataForDictionary(empty),
                           conditionalExpression_->lastDayOfRequiredDataForDictionary(empty));
}

// ---- market orders ----

MarketOrderType::MarketOrderType(int32_t timeOfTrade)
{
    setTimeOfTrade(timeOfTrade);
    conditionalExpression_ = Literal::literalWithBool(true);
    createExecutionPriceExpression();
}

void MarketOrderType::setTimeOfTrade(int32_t timeOfTrade)
{
    timeOfTrade_ = timeOfTrade;
    createExecutionPriceExpression();
}

// Only the open and the close have a price to execute at; another time raises an exception.
void MarketOrderType::createExecutionPriceExpression()
{
    switch (timeOfTrade_) {
    case TimeOfTrade::AtOpen: executionPriceExpression_ = priceToday<OpenPrice>(); return;
    case TimeOfTrade::AtClose: executionPriceExpression_ = priceToday<ClosePrice>(); return;
    default: break;
    }
    raise(expr::ExceptionName::InvalidType, QStringLiteral("Can't execute market order at non-specific time"));
}

// Placing a market order evaluates no price, so it depends on no day's data.
int32_t MarketOrderType::firstDayOfRequiredDataForOrderPlacement() const
{
    return TIME_INDEPENDENT;
}

int32_t MarketOrderType::lastDayOfRequiredDataForOrderPlacement() const
{
    return TIME_INDEPENDENT;
}

// ---- limit and stop orders ----

void NonMarketOrder::initWithOrderPriceExpression(ExpressionPtr priceExpression, bool isBuy)
{
    // The side must be stored first, because setting the price builds both expressions and they
    // read isBuy_ through triggeredByRisingPrice().
    isBuy_ = isBuy;
    setOrderPriceExpression(std::move(priceExpression));
}

void NonMarketOrder::setOrderPriceExpression(ExpressionPtr priceExpression)
{
    // The check precedes the assignment and the rebuilding, since both expressions use the price
    // as a number.
    QV_ASSERT(priceExpression && priceExpression->hasFloatValue(),
              QStringLiteral("Actual price expression does not have float value."));
    orderPriceExpr_ = std::move(priceExpression);
    createExecutionPriceExpression();
    createConditionalExpression();
}

// Changing the side reverses the trigger direction, which swaps the maximum for the minimum and
// the high for the low, so both expressions are rebuilt.
void NonMarketOrder::setIsBuy(bool isBuy)
{
    isBuy_ = isBuy;
    createExecutionPriceExpression();
    createConditionalExpression();
}

// True when the side matches the class's rule for buys. If buys trigger on a rise, sells trigger
// on a fall, and the other way round.
bool NonMarketOrder::triggeredByRisingPrice() const
{
    const bool rising = buyTriggeredByRisingPrice();
    return (rising && isBuy_) || (!rising && !isBuy_);
}

// An order triggered by a rising price fills at the larger of P and the open, so a market that
// opens beyond P fills at the open; the others at the smaller of the two.
void NonMarketOrder::createExecutionPriceExpression()
{
    // With an order price of 100, a rising trigger fills at 103 when the market opens at 103, and
    // at 100 when it opens at 98. A falling trigger fills at 97 for an open of 97, and at 100 for
    // an open of 102.
    if (triggeredByRisingPrice()) executionPriceExpression_ = binary<MaxOperator>(orderPriceExpr_, priceToday<OpenPrice>());
    else executionPriceExpression_ = binary<MinOperator>(orderPriceExpr_, priceToday<OpenPrice>());
}

// The day's high or low decides whether the price was reached, and touching it is enough: a high
// of exactly 100 triggers a rising order at 100.
void NonMarketOrder::createConditionalExpression()
{
    if (triggeredByRisingPrice())
        conditionalExpression_ = binary<GreaterOrEqualOperator>(priceToday<HighPrice>(), orderPriceExpr_);
    else conditionalExpression_ = binary<LessOrEqualOperator>(priceToday<LowPrice>(), orderPriceExpr_);
}

// Placement needs only the order price's own data. The open, high and low of the trading day
// belong to the outcome.
int32_t NonMarketOrder::firstDayOfRequiredDataForOrderPlacement() const
{
    EvaluationDictionary empty;
    return orderPriceExpr_->firstDayOfRequiredDataForDictionary(empty);
}

int32_t NonMarketOrder::lastDayOfRequiredDataForOrderPlacement() const
{
    EvaluationDictionary empty;
    return orderPriceExpr_->lastDayOfRequiredDataForDictionary(empty);
}

LimitOrderType::LimitOrderType(ExpressionPtr priceExpression, bool isBuy)
{
    initWithOrderPriceExpression(std::move(priceExpression), isBuy);
}

StopOrderType::StopOrderType(ExpressionPtr priceExpression, bool isBuy)
{
    initWithOrderPriceExpression(std::move(priceExpression), isBuy);
}

// The order kind decides which arguments count: a market order uses only the time of trade, a stop
// or limit order only the price and side. An unknown kind raises an exception instead of returning
// null.
std::unique_ptr<OrderType> OrderTypeFactory::orderType(int32_t order, int32_t timeOfTrade,
                                                       ExpressionPtr priceExpression, bool isBuy) const
{
    switch (order) {
    case Order::Market: return std::make_unique<MarketOrderType>(timeOfTrade);
    case Order::Stop: return std::make_unique<StopOrderType>(std::move(priceExpression), isBuy);
    case Order::Limit: return std::make_unique<LimitOrderType>(std::move(priceExpression), isBuy);
    default: break;
    }
    raise(QStringLiteral("InvalidEnumeratorException"), QStringLiteral("An invalid order type was passed to the OrderTypeFactory"));
}

}  // namespace qv::sim
