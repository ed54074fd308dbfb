#pragma once

#include "ResultAccumulator.h"

#include <algorithm>
#include <cmath>

namespace qv::sim {

// Judges a run by its closed positions. A position is the stretch from the trade that takes the
// holding away from zero to the trade that brings it back to zero or across it; adding to it or
// selling part of it does not count. Both ends are valued at the close of the trade's day, after
// the trade and its commission; a position closed at more than it opened at won, any other lost.
// A position still open at the end of the run is not counted. Subclasses turn the hooks into
// their results, percentages as single-precision numbers of per cent.
class PerformanceResultAccumulator : public ResultAccumulator {
public:
    // One performance-percentage formatter, shared by every subclass.
    static const std::shared_ptr<const ResultFormatter>& sharedFormatter();

    void subscribeForNotificationsForAccount(TradingAccount& account) override;
    void simulationWillBegin(const Notification& notification) override;
    void tradeWasMade(const Notification& notification) override;
    void dayDidEnd(const Notification& notification) override;

    virtual void positionDidOpenWithAccountValue(float value) { (void)value; }
    virtual void winningPositionDidCloseWithAccountValue(float value) { (void)value; }
    virtual void losingPositionDidCloseWithAccountValue(float value) { (void)value; }

    bool positionIsOpen() const { return positionIsOpen_; }
    float valueAtStartOfTransaction() const { return valueAtStartOfTransaction_; }

protected:
    using ResultAccumulator::ResultAccumulator;

    // The gain and the loss of a closed position in per cent of its opening value: the
    // difference in single precision, the rest in double, the opening value floored at 1e-6.
    static double gainPercentage(float start, float value);
    static double lossPercentage(float start, float value);

private:
    void open(float value);

    bool positionIsOpen_ = false;
    float valueAtStartOfTransaction_ = 0.0f;
};

// The mean (or, with Deviation, the population standard deviation) of the percentage gains of
// the winning positions (Winning) or of the percentage losses of the losing ones; closes of the
// other kind leave it as it is.
template <bool Winning, bool Deviation>
class PositionPercentageResultAccumulator : public PerformanceResultAccumulator {
public:
    void simulationWillBegin(const Notification& notification) override
    {
        PerformanceResultAccumulator::simulationWillBegin(notification);
        setLatestFloat(0.0f);
        storeLatestResultIfNecessary();
        numberOfTrades_ = 0;
        totalPercentage_ = totalSquaredPercentage_ = 0.0;
        valueAtStartOfCombination_ = 0.0f;
    }
    void positionDidOpenWithAccountValue(float value) override { valueAtStartOfCombination_ = value; }
    void winningPositionDidCloseWithAccountValue(float value) override
    {
        if (Winning) count(gainPercentage(valueAtStartOfCombination_, value));
    }
    void losingPositionDidCloseWithAccountValue(float value) override
    {
        if (!Winning) count(lossPercentage(valueAtStartOfCombination_, value));
    }

protected:
    using PerformanceResultAccumulator::PerformanceResultAccumulator;

private:
    void count(double percentage)
    {
        ++numberOfTrades_;
        totalPercentage_ += percentage;
        totalSquaredPercentage_ += percentage * percentage;
        const double n = numberOfTrades_;
        if (!Deviation) {
            setLatestFloat(static_cast<float>(totalPercentage_ / n));
            return;
        }
        // Rounding can leave the difference a hair below zero for equal percentages.
        const double variance = std::max((totalSquaredPercentage_ - totalPercentage_ * totalPercentage_ / n) / n, 0.0);
        setLatestFloat(static_cast<float>(std::sqrt(variance)));
    }

    uint32_t numberOfTrades_ = 0;
    double totalPercentage_ = 0.0;
    double totalSquaredPercentage_ = 0.0;
    float valueAtStartOfCombination_ = 0.0f;  // the account value when the open position opened
};

}  // namespace qv::sim
