#pragma once

#include "OrderType.h"
#include "TradeSignal.h"
#include "expressions/ExpressionFwd.h"
#include "expressions/Table.h"
#include "marketdata/PriceDataSet.h"

#include <memory>

namespace qv::sim {

// A boolean signal expression and, but for hold rules, the order type that carries its signal out.
class SignalRule {
public:
    virtual ~SignalRule() = default;

    // The kind of signal the rule gives.
    virtual TradeSignal::Kind signalClass() const = 0;

    // Refuses (internal inconsistency) no expression and one without a boolean value.
    void setSignalExpression(expr::ExpressionPtr expression);
    const expr::ExpressionPtr& signalExpression() const { return signalExpression_; }
    void setOrderType(std::unique_ptr<OrderType> orderType) { orderType_ = std::move(orderType); }
    const OrderType* orderType() const { return orderType_.get(); }

    // Does the rule fire on the day? Raises "BadlyFormedExpression" with the failure reasons when
    // the expression's values do not hold for the day.
    bool signalIsGeneratedForPriceDataSet(const marketdata::PriceDataSet& set, size_t dayIndex) const;
    TradeSignal signalForPriceDataSet(const marketdata::PriceDataSet& set, size_t dayIndex) const;

    int32_t firstDayOfRequiredDataForSignalGeneration() const;
    int32_t lastDayOfRequiredDataForSignalGeneration() const;
    int32_t firstDayOfRequiredDataForOrderOutcomeEvaluation() const;
    int32_t lastDayOfRequiredDataForOrderOutcomeEvaluation() const;
    uint32_t numExcessLowerValues() const;
    uint32_t numExcessUpperValues() const;

protected:
    SignalRule(expr::ExpressionPtr signalExpression, std::unique_ptr<OrderType> orderType);

private:
    // Runs the value checks of a tree for the day; when they fail, their reasons.
    bool valuesAreValid(expr::Expression& expression, expr::EvaluationDictionary& dictionary,
                        QString* reasons = nullptr) const;
    int32_t firstDayWithOrderDay(int32_t (OrderType::*orderDay)() const) const;
    int32_t lastDayWithOrderDay(int32_t (OrderType::*orderDay)() const) const;

    expr::ExpressionPtr signalExpression_;
    std::unique_ptr<OrderType> orderType_;
    // Empty between checks. A rule, like its trees, serves one thread at a time.
    mutable expr::Table failures_;
};

class BuyRule final : public SignalRule {
public:
    BuyRule(expr::ExpressionPtr e, std::unique_ptr<OrderType> o) : SignalRule(std::move(e), std::move(o)) {}
    TradeSignal::Kind signalClass() const override { return TradeSignal::Kind::Buy; }
};

class SellRule final : public SignalRule {
public:
    SellRule(expr::ExpressionPtr e, std::unique_ptr<OrderType> o) : SignalRule(std::move(e), std::move(o)) {}
    TradeSignal::Kind signalClass() const override { return TradeSignal::Kind::Sell; }
};

class HoldRule final : public SignalRule {
public:
    HoldRule(expr::ExpressionPtr e, std::unique_ptr<OrderType> o) : SignalRule(std::move(e), std::move(o)) {}
    TradeSignal::Kind signalClass() const override { return TradeSignal::Kind::Hold; }
};

class SignalRuleFactory {
public:
    // Rule signal type 0 gives a buy, 1 a hold and 2 a sell rule; another code raises
    // "InvalidSignalTypeException".
    static std::unique_ptr<SignalRule> signalRuleForType(int32_t signalType, expr::ExpressionPtr signalExpression,
                                                         std::unique_ptr<OrderType> orderType);
};

// Turns a first or last relative day into the number of days a run must skip at that end.
uint32_t excessLowerValues(int32_t firstDay);
uint32_t excessUpperValues(int32_t lastDay);

}  // namespace qv::sim
