#pragma once

#include "expressions/Expression.h"
#include "foundation/NotificationCenter.h"
#include "marketdata/PriceDataSet.h"
#include "simulation/SignalRule.h"
#include "simulation/TradeStrategy.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

namespace qv::test {

struct Bar {
    float open, high, low, close;
    uint32_t volume = 1000;
};

// A set of consecutive days from 2005-01-03 holding the given bars.
marketdata::PriceDataSet priceDataSet(std::initializer_list<Bar> bars, const QString& ticker = QStringLiteral("AAA"));
marketdata::PriceDataSetPtr sharedSet(std::initializer_list<Bar> bars, const QString& ticker = QStringLiteral("AAA"));
// Days whose four prices all equal the closes.
marketdata::PriceDataSetPtr setOfCloses(const std::vector<float>& closes, const QString& ticker = QStringLiteral("AAA"));
// A random walk of the given number of days, the same for the same seed.
marketdata::PriceDataSetPtr randomWalk(int days, uint32_t seed, const QString& ticker);

// Parses and type-checks an expression text; fails the test when it does not parse.
expr::ExpressionPtr parse(const QString& text);

// A rule of the rule signal type (0 buy, 1 hold, 2 sell) with an order type unless order is -1.
std::shared_ptr<sim::SignalRule> rule(int32_t type, const char* signal, int32_t order = -1, int32_t time = 0,
                                      const char* price = "Close(-1)");
sim::TradeStrategyPtr strategy(const QString& name, std::initializer_list<std::shared_ptr<sim::SignalRule>> rules);

// Records every simulation notification from any object as "Name", followed by " day" when the
// user information holds a day index, while it lives. The hook runs after each is recorded.
class NotificationRecorder {
public:
    explicit NotificationRecorder(std::function<void(const Notification&)> hook = {});
    QStringList names;

private:
    std::vector<ObserverRegistration> registrations_;
};

}  // namespace qv::test
