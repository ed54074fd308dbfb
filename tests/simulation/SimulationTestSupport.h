#pragma once

#include "expressions/Expression.h"
#include "foundation/NotificationCenter.h"
#include "marketdata/PriceDataSet.h"
#include "simulation/SignalRule.h"
#include "simulation/SimulationNotifications.h"
#include "simulation/SimulationUserInfo.h"
#include "simulation/TradeStrategy.h"

#include <QString>
#include <QStringList>
#include <condition_variable>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>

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

// Holds the analysis, on its own thread, at the start of the first day the filter accepts (any
// day without one) until the test releases it; then runs the action there. The analysis may
// still be leaving the gate when the test drops it, so what both threads touch is shared.
class DayGate {
public:
    using Filter = std::function<bool(const sim::SimulationUserInfo&)>;
    explicit DayGate(Filter accepts = {}, std::function<void()> then = {})
        : registration_(NotificationCenter::defaultCenter(), sim::TradingDayWillBegin, nullptr,
                        [state = state_, accepts = std::move(accepts), then = std::move(then)](const Notification& n) {
                            const auto* info = sim::SimulationUserInfo::of(n);
                            if (accepts && (!info || !accepts(*info))) return;
                            {
                                std::unique_lock lock(state->mutex);
                                state->reached = true;
                                state->changed.notify_all();
                                state->changed.wait(lock, [&] { return state->released; });
                            }
                            if (then) then();
                        })
    {
    }
    ~DayGate() { release(); }
    static Filter onDay(int day)
    {
        return [day](const sim::SimulationUserInfo& info) { return info.dayIndex == day; };
    }
    static Filter ofStrategy(QString name)
    {
        return [name](const sim::SimulationUserInfo& info) { return info.strategy && info.strategy->name() == name; };
    }
    bool reached()
    {
        std::lock_guard lock(state_->mutex);
        return state_->reached;
    }
    void release()
    {
        std::lock_guard lock(state_->mutex);
        state_->released = true;
        state_->changed.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool reached = false;
        bool released = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    ObserverRegistration registration_;
};

}  // namespace qv::test
