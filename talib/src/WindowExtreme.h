// Index of the highest (or lowest) value over a sliding window, amortised O(1) per bar: a
// monotonic deque in a ring whose size is a power of two, each entry keeping its value beside
// its bar so the comparisons need not go back to the input.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace quorvane::talib {

// Among equal values the most recent bar wins.
template <bool Highest>
class WindowExtreme {
public:
    // Holds up to window + 1 bars: the one just added before the oldest is dropped.
    explicit WindowExtreme(int window) : ring_(capacityFor(static_cast<std::size_t>(window) + 1)), mask_(ring_.size() - 1) {}

    // Adds bar i, then drops bars before `oldest`.
    void push(const double *x, int i, int oldest)
    {
        const double incoming = x[i];
        while (tail_ != head_ && !beats(ring_[(tail_ - 1) & mask_].value, incoming))
            --tail_;
        ring_[tail_ & mask_] = {incoming, i};
        ++tail_;
        while (ring_[head_ & mask_].index < oldest)
            ++head_;
    }
    int index() const { return ring_[head_ & mask_].index; }
    double value() const { return ring_[head_ & mask_].value; }

private:
    struct Entry {
        double value;
        int index;
    };
    static std::size_t capacityFor(std::size_t n)
    {
        std::size_t c = 1;
        while (c < n)
            c <<= 1;
        return c;
    }
    static bool beats(double kept, double incoming) { return Highest ? kept > incoming : kept < incoming; }

    std::vector<Entry> ring_;
    std::size_t mask_;
    std::size_t head_ = 0; // counts up without wrapping; the mask picks the slot
    std::size_t tail_ = 0;
};

// The highest (or lowest) value of every window of `window` bars over x[0, n): out[k] for the
// bars k to k + window - 1, for each k up to n - window. Values only, without a branch on the
// data: running extremes from the start of each block of `window` bars and from its end meet in
// every window, which spans at most two blocks. For series without NaN, whose order is total.
// `scratch` holds 2 * n values.
template <bool Highest>
void slidingExtremeValues(const double *x, int n, int window, double *out, double *scratch)
{
    if (n < window || window < 1)
        return;
    auto pick = [](double a, double b) { return (Highest ? a > b : a < b) ? a : b; };
    double *const fromStart = scratch, *const fromEnd = scratch + n;
    for (int block = 0; block < n; block += window) {
        const int last = std::min(block + window, n) - 1;
        double running = x[block];
        fromStart[block] = running;
        for (int i = block + 1; i <= last; ++i)
            fromStart[i] = running = pick(running, x[i]);
        running = x[last];
        fromEnd[last] = running;
        for (int i = last - 1; i >= block; --i)
            fromEnd[i] = running = pick(running, x[i]);
    }
    for (int k = 0; k + window <= n; ++k)
        out[k] = pick(fromEnd[k], fromStart[k + window - 1]);
}

inline bool holdsNaN(const double *x, int n)
{
    bool nan = false;
    for (int i = 0; i < n; ++i)
        nan |= x[i] != x[i];
    return nan;
}

} // namespace quorvane::talib
