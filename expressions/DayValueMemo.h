#pragma once

#include <cstdint>
#include <memory>

namespace qv::expr {

// The values one node has computed, one per evaluated day, so that a parent evaluating the node
// over a run of days does not compute again what it computed for the day before. An entry is
// found only under the exact tag it was stored with: the caller builds the tag from the bars'
// revision (PriceDataSet::revision(), unique process-wide) and the kind of value, so a value of
// other bars or of another kind is never served. Direct-mapped by day: a later day may replace an
// entry, never change what a lookup answers.
//
// Not thread-safe: it belongs to one node, which one thread at a time evaluates.
class DayValueMemo {
public:
    // Tags name a value kind in their top two bits and the bars' revision in the rest; a tag
    // without a revision serves a constant node, whose value is the same on every day and for
    // every set. Tag 0 is never built, so an empty slot never matches.
    static constexpr uint64_t tagFor(int32_t numericType, uint64_t revision)
    {
        return (uint64_t(numericType) << 62) | (revision & ((uint64_t(1) << 62) - 1));
    }

    // Makes room for this many consecutive days without replacing one of them (at most 65536;
    // beyond that only the speed suffers).
    void reserveDays(int64_t days);
    uint32_t capacity() const { return capacity_; }

    bool find(uint64_t tag, int32_t day, uint32_t& bits) const
    {
        if (!slots_) return false;
        const Slot& slot = slots_[uint32_t(day) & (capacity_ - 1)];
        if (slot.tag != tag || slot.day != day) return false;
        bits = slot.bits;
        return true;
    }
    void store(uint64_t tag, int32_t day, uint32_t bits)
    {
        if (!slots_ || capacity_ < wantedCapacity_) [[unlikely]] allocate();
        slots_[uint32_t(day) & (capacity_ - 1)] = Slot{tag, day, bits};
    }
    // Forgets every value (the node's arguments changed).
    void clear();

private:
    struct Slot {
        uint64_t tag = 0;
        int32_t day = 0;
        uint32_t bits = 0;
    };
    void allocate();

    std::unique_ptr<Slot[]> slots_;
    uint32_t capacity_ = 0;
    uint32_t wantedCapacity_ = 16;
};

}  // namespace qv::expr
