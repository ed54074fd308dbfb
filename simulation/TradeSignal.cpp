/*
 * Turns a signal's kind, order, time and outcome into its texts, its transaction code and its
 * effect on cash and shares. Behaviour is chosen by switching on the stored kind, not by
 * overriding, so a BuySignal returned as a plain TradeSignal still acts as a buy. Cash and shares
 * can change only for an executed buy or sell, and they change at the price, while the description
 * shows the order price.
 */
#include "TradeSignal.h"

#include "MoneyFormat.h"
#include "expressions/ExpressionConstants.h"
#include "foundation/Exception.h"

#include <cmath>
#include <limits>

namespace qv::sim {

using expr::FLOAT_PRECISION;

namespace {
const QString InvalidEnumerator = QStringLiteral("InvalidEnumeratorException");
}

TradeSignal::TradeSignal(Kind kind, const marketdata::Stock& stock, float price, float orderPrice,
                         int32_t order, int32_t timeOfTrade, int32_t orderOutcome)
    : kind_(kind)
{
    // Going through setPrice means that a bad price raises during construction too.
    setStock(stock);
    setPrice(price);
    setOrderPrice(orderPrice);
    setOrder(order);
    setTimeOfTrade(timeOfTrade);
    setOrderOutcome(orderOutcome);
}

TradeSignal makeSignal(TradeSignal::Kind kind, const marketdata::Stock& stock, float price, float orderPrice,
                       int32_t order, int32_t timeOfTrade, int32_t orderOutcome)
{
    switch (kind) {
    case TradeSignal::Kind::Buy: return BuySignal(stock, price, orderPrice, order, timeOfTrade, orderOutcome);
    case TradeSignal::Kind::Sell: return SellSignal(stock, price, orderPrice, order, timeOfTrade, orderOutcome);
    case TradeSignal::Kind::Hold: return HoldSignal(stock, price, orderPrice, order, timeOfTrade, orderOutcome);
    case TradeSignal::Kind::Abstract: break;
    }
    raiseInternalInconsistency(QStringLiteral("A signal of no kind was asked for"));
}

void TradeSignal::setPrice(float price)
{
    // The negated comparison also catches NaN, which fails every comparison. A value within
    // FLOAT_PRECISION below zero passes and is stored as it is.
    if (!(price >= -FLOAT_PRECISION)) raiseInternalInconsistency(QStringLiteral("An attempt to set a negative price was made"));
    price_ = price;
}

QString TradeSignal::baseName() const
{
    switch (kind_) {
    case Kind::Buy: return QStringLiteral("Buy");
    case Kind::Sell: return QStringLiteral("Sell");
    case Kind::Hold: return QStringLiteral("Hold");
    case Kind::Abstract: break;
    }
    raiseInternalInconsistency(QStringLiteral("TradeSignal does not implement _baseName"));
}

bool TradeSignal::signalGeneratesOrder() const
{
    return kind_ == Kind::Buy || kind_ == Kind::Sell;
}

int32_t TradeSignal::transactionType() const
{
    switch (kind_) {
    case Kind::Buy: return TransactionType::Buy;
    case Kind::Sell: return TransactionType::Sell;
    case Kind::Hold: return TransactionType::Hold;
    case Kind::Abstract: break;
    }
    raiseInternalInconsistency(QStringLiteral("TradeSignal does not implement transactionType"));
}

QString TradeSignal::signalTitle() const
{
    // The order is a plain integer that setOrder takes unchecked, so an unknown code comes to
    // light here, as an exception.
    switch (order_) {
    case Order::Market: return QStringLiteral("Market-") + baseName();
    case Order::Stop: return baseName() + QStringLiteral("-Stop");
    case Order::Limit: return baseName() + QStringLiteral("-Limit");
    case Order::None: return baseName();
    default: break;
    }
    raise(InvalidEnumerator, QStringLiteral("An invalid order type was encountered in TradeSignal"));
}

QString TradeSignal::signalDescription() const
{
    QString text = signalTitle();
    // A hold places no order and a market order names no price, so neither shows the order price.
    if (signalGeneratesOrder() && order_ != Order::Market) text += QStringLiteral(" at ") + formatMoney(orderPrice_);
    switch (timeOfTrade_) {
    case TimeOfTrade::AtOpen: text += QStringLiteral(" at open of trading"); break;
    case TimeOfTrade::AtClose: text += QStringLiteral(" at close of trading"); break;
    case TimeOfTrade::None:
    case TimeOfTrade::DuringDay: break;
    default: raise(InvalidEnumerator, QStringLiteral("An invalid time of trade was encountered in TradeSignal"));
    }
    return text;
}

void TradeSignal::forAvailableCash(float cash, uint32_t shares, float* cashChange, int32_t* shareChange) const
{
    // Tiny negative cash, as rounding can leave behind, is accepted; NaN raises.
    if (!(cash > -FLOAT_PRECISION)) raiseInternalInconsistency(QStringLiteral("A cash amount was negative."));
    float dc = 0.0f;
    int32_t ds = 0;
    if (orderOutcome_ == OrderOutcome::Executed) {
        if (kind_ == Kind::Sell) {
            // The count is capped at 2147483647 before the cast, so neither the cast nor the
            // negation can overflow. Selling 100 shares at 12.5 gives -100 shares and +1250 cash.
            ds = -static_cast<int32_t>(std::min<uint32_t>(shares, std::numeric_limits<int32_t>::max()));
            dc = static_cast<float>(shares) * price_;
        } else if (kind_ == Kind::Buy) {
            // A zero, tiny or non-finite price buys nothing rather than an undefined number of shares.
            const float quotient = cash / price_;
            // With the price above FLOAT_PRECISION and cash above its negative, the quotient is
            // greater than -1 and truncates to zero at worst, never to a negative number of
            // shares.
            if (price_ > FLOAT_PRECISION && std::isfinite(quotient)) {
                const float limit = 2147483520.0f;  // the largest float below 2^31
                // Only whole shares are bought: 1000 in cash at a price of 30 gives 33.33, so 33
                // shares and a cash change of -990. The cap keeps the cast within int32_t.
                const int32_t n = static_cast<int32_t>(std::min(std::trunc(quotient), limit));
                ds = n;
                dc = static_cast<float>(-n) * price_;
            }
        }
    }
    // Tested whatever the outcome, so a signal without a kind raises even when it was not
    // executed, and the two outputs stay unwritten.
    if (kind_ == Kind::Abstract) raiseInternalInconsistency(QStringLiteral("TradeSignal does not implement the cash and share change"));
    *cashChange = dc;
    *shareChange = ds;
}

}  // namespace qv::sim
