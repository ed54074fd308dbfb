#pragma once

#include "TradingCodes.h"
#include "marketdata/Stock.h"

#include <QString>
#include <cstdint>

namespace qv::sim {

// The decision of one strategy for one stock on one day. A value: the kind (buy, sell or hold)
// travels with the signal, so BuySignal, SellSignal and HoldSignal add no fields and copying a
// signal by value keeps its behaviour. A default-made TradeSignal has no kind; asking it for its
// base name or transaction type is an error.
class TradeSignal {
public:
    enum class Kind : uint8_t { Abstract, Buy, Sell, Hold };

    TradeSignal() = default;  // no stock, price 0, order price 0, order none, time none, undetermined

    Kind kind() const { return kind_; }

    float price() const { return price_; }
    // A price below -FLOAT_PRECISION or not a number is an internal inconsistency.
    void setPrice(float price);
    float orderPrice() const { return orderPrice_; }
    void setOrderPrice(float price) { orderPrice_ = price; }
    const marketdata::Stock& stock() const { return stock_; }
    void setStock(const marketdata::Stock& stock) { stock_ = stock; }
    int32_t order() const { return order_; }
    void setOrder(int32_t order) { order_ = order; }
    int32_t timeOfTrade() const { return timeOfTrade_; }
    void setTimeOfTrade(int32_t time) { timeOfTrade_ = time; }
    int32_t orderOutcome() const { return orderOutcome_; }
    void setOrderOutcome(int32_t outcome) { orderOutcome_ = outcome; }

    QString baseName() const;
    bool signalGeneratesOrder() const;
    // "Market-Buy", "Sell-Stop", "Buy-Limit", "Hold".
    QString signalTitle() const;
    // "Market-Buy at open of trading", "Buy-Limit at 1,234.50", "Hold".
    QString signalDescription() const;
    int32_t transactionType() const;

    // The change of the cash balance (negative when paying) and of the shares held (negative when
    // selling) that the signal implies for the available cash and the shares held.
    void forAvailableCash(float cash, uint32_t shares, float* cashChange, int32_t* shareChange) const;

protected:
    TradeSignal(Kind kind, const marketdata::Stock& stock, float price, float orderPrice, int32_t order,
                int32_t timeOfTrade, int32_t orderOutcome);

private:
    Kind kind_ = Kind::Abstract;
    float price_ = 0.0f;
    float orderPrice_ = 0.0f;
    marketdata::Stock stock_;
    int32_t order_ = Order::None;
    int32_t timeOfTrade_ = TimeOfTrade::None;
    int32_t orderOutcome_ = OrderOutcome::Undetermined;
};

class BuySignal : public TradeSignal {
public:
    BuySignal(const marketdata::Stock& stock, float price, float orderPrice, int32_t order, int32_t timeOfTrade,
              int32_t orderOutcome)
        : TradeSignal(Kind::Buy, stock, price, orderPrice, order, timeOfTrade, orderOutcome) {}
};

class SellSignal : public TradeSignal {
public:
    SellSignal(const marketdata::Stock& stock, float price, float orderPrice, int32_t order, int32_t timeOfTrade,
               int32_t orderOutcome)
        : TradeSignal(Kind::Sell, stock, price, orderPrice, order, timeOfTrade, orderOutcome) {}
};

class HoldSignal : public TradeSignal {
public:
    HoldSignal(const marketdata::Stock& stock, float price, float orderPrice, int32_t order, int32_t timeOfTrade,
               int32_t orderOutcome)
        : TradeSignal(Kind::Hold, stock, price, orderPrice, order, timeOfTrade, orderOutcome) {}
};

// Makes a signal of the given kind (as a rule makes the signal of its class).
TradeSignal makeSignal(TradeSignal::Kind kind, const marketdata::Stock& stock, float price, float orderPrice,
                       int32_t order, int32_t timeOfTrade, int32_t orderOutcome);

}  // namespace qv::sim
