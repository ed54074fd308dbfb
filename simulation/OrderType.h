#pragma once

#include "TradingCodes.h"
#include "expressions/ExpressionFwd.h"

#include <cstdint>
#include <memory>

namespace qv::sim {

// How a buy or sell signal is carried out on its day: a condition (did the order execute?) and a
// fill-price expression, both built by the order type itself from price expressions at day 0.
class OrderType {
public:
    virtual ~OrderType() = default;

    virtual int32_t timeOfTrade() const = 0;
    virtual int32_t order() const = 0;
    // The relative days that placing the order needs.
    virtual int32_t firstDayOfRequiredDataForOrderPlacement() const = 0;
    virtual int32_t lastDayOfRequiredDataForOrderPlacement() const = 0;
    // The relative days that deciding the outcome and the fill price need.
    int32_t firstDayOfRequiredDataForOrderOutcomeEvaluation() const;
    int32_t lastDayOfRequiredDataForOrderOutcomeEvaluation() const;

    const expr::ExpressionPtr& conditionalExpression() const { return conditionalExpression_; }
    const expr::ExpressionPtr& executionPriceExpression() const { return executionPriceExpression_; }
    // The order-price expression; only limit and stop orders have one.
    virtual const expr::ExpressionPtr* orderPriceExpression() const { return nullptr; }

protected:
    OrderType() = default;
    expr::ExpressionPtr conditionalExpression_;
    expr::ExpressionPtr executionPriceExpression_;
};

// A market order at the open (time 0) or the close (time 1): it always executes.
class MarketOrderType final : public OrderType {
public:
    explicit MarketOrderType(int32_t timeOfTrade);

    int32_t timeOfTrade() const override { return timeOfTrade_; }
    // Raises "InvalidType" for a time other than the open or the close.
    void setTimeOfTrade(int32_t timeOfTrade);
    int32_t order() const override { return Order::Market; }
    int32_t firstDayOfRequiredDataForOrderPlacement() const override;
    int32_t lastDayOfRequiredDataForOrderPlacement() const override;

private:
    void createExecutionPriceExpression();
    int32_t timeOfTrade_ = TimeOfTrade::DuringDay;
};

// A limit or stop order at the price of the order-price expression P.
class NonMarketOrder : public OrderType {
public:
    int32_t timeOfTrade() const override { return TimeOfTrade::DuringDay; }
    int32_t firstDayOfRequiredDataForOrderPlacement() const override;
    int32_t lastDayOfRequiredDataForOrderPlacement() const override;
    const expr::ExpressionPtr* orderPriceExpression() const override { return &orderPriceExpr_; }
    // P must have a float value (an internal inconsistency otherwise).
    void setOrderPriceExpression(expr::ExpressionPtr priceExpression);
    bool isBuy() const { return isBuy_; }
    void setIsBuy(bool isBuy);

protected:
    NonMarketOrder() = default;
    // Called by the concrete constructors, once the kind's trigger direction is known.
    void initWithOrderPriceExpression(expr::ExpressionPtr priceExpression, bool isBuy);
    virtual bool buyTriggeredByRisingPrice() const = 0;

private:
    void createExecutionPriceExpression();
    void createConditionalExpression();
    bool triggeredByRisingPrice() const;

    expr::ExpressionPtr orderPriceExpr_;
    bool isBuy_ = true;
};

class LimitOrderType final : public NonMarketOrder {
public:
    LimitOrderType(expr::ExpressionPtr priceExpression, bool isBuy);
    int32_t order() const override { return Order::Limit; }

protected:
    bool buyTriggeredByRisingPrice() const override { return false; }
};

class StopOrderType final : public NonMarketOrder {
public:
    StopOrderType(expr::ExpressionPtr priceExpression, bool isBuy);
    int32_t order() const override { return Order::Stop; }

protected:
    bool buyTriggeredByRisingPrice() const override { return true; }
};

class OrderTypeFactory {
public:
    // Order 0 gives a market order at the time; 1 a stop and 2 a limit order at P (the time is
    // ignored); another code raises "InvalidEnumeratorException".
    std::unique_ptr<OrderType> orderType(int32_t order, int32_t timeOfTrade, expr::ExpressionPtr priceExpression,
                                         bool isBuy) const;
};

}  // namespace qv::sim
