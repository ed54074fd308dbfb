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
    void setOrderType(std::unique_ptr<OrderType> orderType)
    {
        orderType_ = std::move(orderType);
        conditionChecks_ = fillChecks_ = ValueChecks();
    }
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

    // Lets a test run every value check on every day, to compare.
    static void setRemembersPassedValueChecks(bool remembers);

protected:
    SignalRule(expr::ExpressionPtr signalExpression, std::unique_ptr<OrderType> orderType);

private:
    // What is known of one tree's value checks. The checks look at the values of the argument
    // slots that have an allowed interval and of those that a relationship ties together; when
    // every such argument is constant, the checks answer the same on every day of every set,
    // so once they have passed they need not run again.
    struct ValueChecks {
        const expr::Expression* tree = nullptr;
        bool constant = false;
        bool passed = false;
    };
    // Runs the value checks of a tree for the day, unless they are known to pass; when they
    // fail, their reasons.
    bool valuesAreValid(expr::Expression& expression, expr::EvaluationDictionary& dictionary, ValueChecks& known,
                        QString* reasons = nullptr) const;
    int32_t firstDayWithOrderDay(int32_t (OrderType::*orderDay)() const) const;
    int32_t lastDayWithOrderDay(int32_t (OrderType::*orderDay)() const) const;

    expr::ExpressionPtr signalExpression_;
    std::unique_ptr<OrderType> orderType_;
    // Empty between checks. A rule, like its trees, serves one thread at a time, and the trees
    // of a compiled rule do not change.
    mutable expr::Table failures_;
    mutable ValueChecks signalChecks_, conditionChecks_, fillChecks_;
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
