/*
 * Decides whether a rule's signal fires on a day and, separately, builds the signal with its order
 * outcome and prices. Both paths bind a price data set and a day index into an evaluation
 * dictionary, check the values of a tree and only then evaluate that tree. The checks share one
 * failure table and keep a record for each tree, so checks that cannot change from day to day run
 * once. The day-bound methods merge what the expression reads with what the order type reads,
 * which gives the days a run must skip at either end.
 */
#include "SignalRule.h"

#include "expressions/BranchExpression.h"
#include "expressions/EvaluationDictionary.h"
#include "expressions/Expression.h"
#include "expressions/Literal.h"
#include "expressions/ParameterDescription.h"
#include "expressions/ParameterRelationship.h"
#include "expressions/Table.h"
#include "foundation/Exception.h"

#include <atomic>

namespace qv::sim {

using namespace qv::expr;

namespace {
// Every check gets a fresh failure table; copying the template shares its column lists.
Table freshFailureTable()
{
    static const Table failureTemplate = Table::failureTable();
    return failureTemplate;
}

EvaluationDictionary dictionaryFor(const marketdata::PriceDataSet& set, size_t dayIndex)
{
    return EvaluationDictionary(&set, static_cast<int32_t>(dayIndex));
}

// One flag for all rules. It guards no other data, so relaxed ordering is enough.
std::atomic<bool> remembersPassedValueChecks{true};

// Whether every argument that a value check of the tree looks at is constant. Literals check
// nothing; a branch checks the arguments in slots with an allowed interval and those its kind's
// relationships name, then its sub-expressions; a node of any other kind may check anything.
bool valueChecksAreConstant(const Expression& expression)
{
    if (dynamic_cast<const Literal*>(&expression)) return true;
    const auto* branch = dynamic_cast<const BranchExpression*>(&expression);
    // An unknown kind of node counts as not constant, which costs repeated checks but cannot hide
    // a failing one.
    if (!branch) return false;
    const SubExpressions& subs = branch->subExpressions();
    const ParameterDescriptions& slots = branch->kind().parameterDescriptions();
    for (size_t i = 0; i < slots.size() && i < subs.size(); ++i)
        if (slots[i].numericConstraint() && !subs[i]->isConstant()) return false;
    // An index outside the sub-expressions also answers false, so the checks keep running for such
    // a tree.
    for (const ParameterRelationship& relationship : branch->kind().parameterRelationships()) {
        for (const int32_t index : relationship.parameterIndexes())
            if (index < 0 || static_cast<size_t>(index) >= subs.size() || !subs[size_t(index)]->isConstant()) return false;
    }
    for (const ExpressionPtr& sub : subs)
        if (!valueChecksAreConstant(*sub)) return false;
    return true;
}
}  // namespace

void SignalRule::setRemembersPassedValueChecks(bool remembers)
{
    remembersPassedValueChecks.store(remembers, std::memory_order_relaxed);
}

// A first day of -5 gives 5 days to skip, and 0 or later gives none. TIME_INDEPENDENT is itself
// negative, so without its own test it would count as a reach into the past. Widening to 64 bits
// before the sign change keeps the lowest int32_t from overflowing.
uint32_t excessLowerValues(int32_t firstDay)
{
    if (firstDay == TIME_INDEPENDENT || firstDay >= 0) return 0;
    return static_cast<uint32_t>(-static_cast<int64_t>(firstDay));
}

// A last day of 2 means that the final two days of a set cannot be decided, so the result is 2.
uint32_t excessUpperValues(int32_t lastDay)
{
    if (lastDay == TIME_INDEPENDENT || lastDay <= 0) return 0;
    return static_cast<uint32_t>(lastDay);
}

SignalRule::SignalRule(ExpressionPtr signalExpression, std::unique_ptr<OrderType> orderType)
    : orderType_(std::move(orderType)), failures_(freshFailureTable())
{
    setSignalExpression(std::move(signalExpression));
}

bool SignalRule::valuesAreValid(Expression& expression, EvaluationDictionary& dictionary, ValueChecks& known,
                                QString* reasons) const
{
    // The record belongs to one tree, known by its address. Another tree starts a new record that
    // has not passed, and the walk over its arguments is done once here, not on each day.
    if (known.tree != &expression) known = ValueChecks{&expression, valueChecksAreConstant(expression), false};
    if (known.passed && remembersPassedValueChecks.load(std::memory_order_relaxed)) return true;
    // A check that passes adds no row, so one empty table serves every check of every day; it
    // is only copied, or started afresh, when a check fails.
    if (expression.validateExpressionTreeValuesForDictionary(dictionary, failures_)) {
        if (failures_.numberOfRows() != 0) failures_ = freshFailureTable();
        // With an argument that varies by day, constant is false, so passed stays false and the
        // next day is checked again.
        known.passed = known.constant;
        return true;
    }
    // The reasons have to be read out before the next line replaces the table that holds them.
    if (reasons) *reasons = failures_.concatenatedFailureReasons();
    failures_ = freshFailureTable();
    return false;
}

void SignalRule::setSignalExpression(ExpressionPtr expression)
{
    QV_ASSERT(expression != nullptr, QStringLiteral("Signal rule is nil"));
    QV_ASSERT(expression->hasBooleanValue(), QStringLiteral("Signal rule did not evaluate to a boolean"));
    signalExpression_ = std::move(expression);
    // A new tree may be given the address of the one just released, and the address test in
    // valuesAreValid would then keep the old answer. Clearing the record rules that out.
    signalChecks_ = ValueChecks();
}

bool SignalRule::signalIsGeneratedForPriceDataSet(const marketdata::PriceDataSet& set, size_t dayIndex) const
{
    EvaluationDictionary dictionary = dictionaryFor(set, dayIndex);
    QString reasons;
    if (!valuesAreValid(*signalExpression_, dictionary, signalChecks_, &reasons))
        raise(expr::ExceptionName::BadlyFormedExpression, reasons);
    return signalExpression_->booleanValueForDictionary(dictionary);
}

// Does not evaluate the signal expression; whether the rule fires is the question of
// signalIsGeneratedForPriceDataSet. The day may lie just past the data: with 100 entries, index
// 100 is the next trading day, and its outcome is undetermined.
TradeSignal SignalRule::signalForPriceDataSet(const marketdata::PriceDataSet& set, size_t dayIndex) const
{
    EvaluationDictionary dictionary = dictionaryFor(set, dayIndex);
    const int64_t entries = static_cast<int64_t>(set.numberOfEntries());
    const int64_t day = static_cast<int64_t>(dayIndex);

    const Expression* condition = orderType_ ? orderType_->conditionalExpression().get() : nullptr;
    if (condition) {
        // The condition is checked even when the outcome will be undetermined, so an invalid one
        // shows up on that day too.
        QV_ASSERT(valuesAreValid(*orderType_->conditionalExpression(), dictionary, conditionChecks_),
                  QStringLiteral("conditionalExpression was invalid."));
    }

    int32_t outcome;
    // This test comes first because the condition may read the day's own prices, which do not
    // exist past the last entry. A rule without an order type counts as executed on any day that
    // has data.
    if (day >= entries) outcome = OrderOutcome::Undetermined;
    else if (!orderType_) outcome = OrderOutcome::Executed;
    else outcome = orderType_->conditionalExpression()->booleanValueForDictionary(dictionary)
                       ? OrderOutcome::Executed
                       : OrderOutcome::NotExecuted;

    // The fill price of an order that does not execute is never used, and its tree may well give
    // a negative number on such a day (a limit price far below the market), so it stays 0.
    float fillPrice = 0.0f;
    if (outcome == OrderOutcome::Executed && orderType_ && orderType_->executionPriceExpression()) {
        Expression& fill = *orderType_->executionPriceExpression();
        QV_ASSERT(valuesAreValid(fill, dictionary, fillChecks_),
                  QStringLiteral("The execution price expression was invalid in signalForPriceDataSet:..."));
        // The fill may need a later day than the signal. With 100 entries and a last day of 1, day
        // 98 reads index 99 and gets a price, while day 99 would need index 100 and keeps 0.
        // TIME_INDEPENDENT is negative, so a constant price passes the test.
        const int32_t last = fill.lastDayOfRequiredDataForDictionary(dictionary);
        if (day + last < entries) fillPrice = fill.floatValueForDictionary(dictionary);
    }

    // The order price stays -1 for market orders and for rules without an order type. For the
    // others it is worked out whatever the outcome, so an order that is still undetermined carries
    // its price.
    float orderPrice = -1.0f;
    if (orderType_) {
        if (const ExpressionPtr* p = orderType_->orderPriceExpression()) orderPrice = (*p)->floatValueForDictionary(dictionary);
    }

    const int32_t order = orderType_ ? orderType_->order() : Order::None;
    const int32_t time = orderType_ ? orderType_->timeOfTrade() : TimeOfTrade::None;
    return makeSignal(signalClass(), set.stock(), fillPrice, orderPrice, order, time, outcome);
}

// The signal expression's bounds combined with the order type's; a rule without an order type
// needs only what its expression reads.
int32_t SignalRule::firstDayWithOrderDay(int32_t (OrderType::*orderDay)() const) const
{
    EvaluationDictionary empty;
    // The member pointer calls the override of the actual order type, so this one body serves both
    // the placement and the outcome bounds.
    return MinOfDayIndexes(signalExpression_->firstDayOfRequiredDataForDictionary(empty),
                           orderType_ ? (orderType_.get()->*orderDay)() : TIME_INDEPENDENT);
}

int32_t SignalRule::lastDayWithOrderDay(int32_t (OrderType::*orderDay)() const) const
{
    EvaluationDictionary empty;
    return MaxOfDayIndexes(signalExpression_->lastDayOfRequiredDataForDictionary(empty),
                           orderType_ ? (orderType_.get()->*orderDay)() : TIME_INDEPENDENT);
}

int32_t SignalRule::firstDayOfRequiredDataForSignalGeneration() const
{
    return firstDayWithOrderDay(&OrderType::firstDayOfRequiredDataForOrderPlacement);
}

int32_t SignalRule::lastDayOfRequiredDataForSignalGeneration() const
{
    return lastDayWithOrderDay(&OrderType::lastDayOfRequiredDataForOrderPlacement);
}

int32_t SignalRule::firstDayOfRequiredDataForOrderOutcomeEvaluation() const
{
    return firstDayWithOrderDay(&OrderType::firstDayOfRequiredDataForOrderOutcomeEvaluation);
}

int32_t SignalRule::lastDayOfRequiredDataForOrderOutcomeEvaluation() const
{
    return lastDayWithOrderDay(&OrderType::lastDayOfRequiredDataForOrderOutcomeEvaluation);
}

// Uses the outcome bounds rather than the placement bounds, so the days left in a run have the
// data for deciding execution and price as well as for placing the order.
uint32_t SignalRule::numExcessLowerValues() const
{
    return excessLowerValues(firstDayOfRequiredDataForOrderOutcomeEvaluation());
}

uint32_t SignalRule::numExcessUpperValues() const
{
    return excessUpperValues(lastDayOfRequiredDataForOrderOutcomeEvaluation());
}

// Takes ownership of both arguments and hands them to the rule it makes; the SignalRule
// constructor then refuses a missing or non-boolean expression. The order type is passed on as it
// is, also when it is null.
std::unique_ptr<SignalRule> SignalRuleFactory::signalRuleForType(int32_t signalType, ExpressionPtr signalExpression,
                                                                 std::unique_ptr<OrderType> orderType)
{
    switch (signalType) {
    case RuleSignalType::Buy: return std::make_unique<BuyRule>(std::move(signalExpression), std::move(orderType));
    case RuleSignalType::Hold: return std::make_unique<HoldRule>(std::move(signalExpression), std::move(orderType));
    case RuleSignalType::Sell: return std::make_unique<SellRule>(std::move(signalExpression), std::move(orderType));
    default: break;
    }
    raise(QStringLiteral("InvalidSignalTypeException"),
          QStringLiteral("An invalid signal type was specified in signal rule factory method"));
}

}  // namespace qv::sim
