// Index of the highest (or lowest) value over a sliding window, amortised O(1) per bar.
#pragma once

#include <cstddef>
#include <vector>

namespace quorvane::talib {

// Among equal values the most recent bar wins.
template <bool Highest>
class WindowExtreme {
public:
    explicit WindowExtreme(int window) : ring_(static_cast<std::size_t>(window) + 1) {}

    // Adds bar i, then drops bars before `oldest`.
    void push(const double *x, int i, int oldest)
    {
        while (size_ > 0 && !beats(x[back()], x[i])) {
            --size_;
        }
        ring_[(head_ + size_) % ring_.size()] = i;
        ++size_;
        while (ring_[head_] < oldest) {
            head_ = (head_ + 1) % ring_.size();
            --size_;
        }
    }
    int index() const { return ring_[head_]; }

private:
    static bool beats(double kept, double incoming) { return Highest ? kept > incoming : kept < incoming; }
    int back() const { return ring_[(head_ + size_ - 1) % ring_.size()]; }

    std::vector<int> ring_;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};

} // namespace quorvane::talib
