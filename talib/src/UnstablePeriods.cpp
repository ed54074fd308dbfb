/*
 * Stores one unstable period per function id in an array of atomics, shared by the C entry points
 * and the internal reader. Setting the ALL id fills every slot, while reading it, or an id out of
 * range, gives 0.
 */
#include "UnstablePeriods.h"

#include <atomic>

namespace quorvane::talib {

namespace {
// Longer than any price history; keeps every lookback far inside int.
constexpr unsigned kMaxUnstablePeriod = 1000000;

// Static storage starts these at zero, so no set-up call is needed before the first read.
std::atomic<unsigned> gPeriods[TA_FUNC_UNST_ALL];

bool isSingle(TA_FuncUnstId id) { return id >= 0 && id < TA_FUNC_UNST_ALL; }
} // namespace

int unstablePeriod(TA_FuncUnstId id)
{
    return isSingle(id) ? static_cast<int>(gPeriods[id].load(std::memory_order_relaxed)) : 0;
}

void resetUnstablePeriods()
{
    for (auto &p : gPeriods)
        p.store(0, std::memory_order_relaxed);
}

} // namespace quorvane::talib

using namespace quorvane::talib;

extern "C" TA_RetCode TA_SetUnstablePeriod(TA_FuncUnstId id, unsigned int period)
{
    // Checked before anything is stored, so a rejected period leaves the slots unchanged.
    if (period > kMaxUnstablePeriod)
        return TA_BAD_PARAM;
    if (id == TA_FUNC_UNST_ALL) {
        for (auto &p : gPeriods)
            p.store(period, std::memory_order_relaxed);
        return TA_SUCCESS;
    }
    if (!isSingle(id))
        return TA_BAD_PARAM;
    gPeriods[id].store(period, std::memory_order_relaxed);
    return TA_SUCCESS;
}

extern "C" unsigned int TA_GetUnstablePeriod(TA_FuncUnstId id)
{
    return static_cast<unsigned>(unstablePeriod(id));
}
