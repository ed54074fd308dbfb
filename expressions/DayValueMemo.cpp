/*
 * Manages the storage of the memo: a reservation only records the wanted size, and the table is
 * allocated at the next store.
 */
#include "DayValueMemo.h"

#include <algorithm>
#include <bit>

namespace qv::expr {

namespace {
constexpr int64_t largestCapacity = 65536;
}

void DayValueMemo::reserveDays(int64_t days)
{
    // Lookups mask the day with capacity - 1, which needs a power of two: 20 days give 32. The
    // clamp comes before the conversion, so zero or negative days become 1.
    const uint32_t wanted = std::bit_ceil(uint32_t(std::clamp<int64_t>(days, 1, largestCapacity)));
    wantedCapacity_ = std::max(wantedCapacity_, wanted);
}

void DayValueMemo::allocate()
{
    capacity_ = wantedCapacity_;
    // A new table starts with empty slots, so growing drops the stored values and they are
    // computed again.
    slots_ = std::make_unique<Slot[]>(capacity_);
}

void DayValueMemo::clear()
{
    slots_.reset();
    capacity_ = 0;
}

}  // namespace qv::expr
