/*
 * Turns the shares held at each day's end into a daily change by subtracting the previous day's
 * holding.
 */
#include "ChangeInSharesResultAccumulator.h"

#include <algorithm>
#include <cstdint>

namespace qv::sim {

const ResultAccumulatorClass& ChangeInSharesResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("ChangeInSharesResultAccumulator"), QStringLiteral("Shares Bought"),
                                            ResultFormatter::make(ResultFormatter::Kind::ShareChange), &make);
    return cls;
}

void ChangeInSharesResultAccumulator::simulationWillBegin(const Notification&)
{
    setLatestResult(QStringLiteral(""));
    // A new run starts from no shares, so the first day's change is its whole holding.
    sharesOwnedYesterday_ = 0;
    storeLatestResultIfNecessary();
}

void ChangeInSharesResultAccumulator::dayDidEnd(const Notification& notification)
{
    const int64_t held = sharesHeld(notification);
    // Subtracted in 64 bits and then clamped, so an extreme change saturates instead of wrapping;
    // going from 100 shares to 40 gives -60.
    setLatestResult(static_cast<int32_t>(std::clamp<int64_t>(held - sharesOwnedYesterday_, INT32_MIN, INT32_MAX)));
    // Replaced only after the subtraction, which still needs the previous holding.
    sharesOwnedYesterday_ = static_cast<int32_t>(std::min<int64_t>(held, INT32_MAX));
    storeLatestResultIfNecessary();
}

}  // namespace qv::sim
