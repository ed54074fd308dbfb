// Streaming building blocks shared by the moving averages and oscillators.
#pragma once

namespace quorvane::talib {

// One step of an exponential average with smoothing factor k.
inline double emaStep(double x, double previous, double k) { return (x - previous) * k + previous; }

// Exponential average seeded with the simple average of its first `period` values; releases
// its value once `skip` more values have gone through, so cascades add up their lookbacks.
class EmaStage {
public:
    EmaStage(int period, int skip) : period_(period), release_(period + skip), k_(2.0 / (period + 1)) {}

    bool push(double x)
    {
        if (seen_ < period_) {
            sum_ += x;
            if (++seen_ < period_)
                return false;
            value_ = sum_ / period_;
        } else {
            value_ = emaStep(x, value_, k_);
            ++seen_;
        }
        return seen_ >= release_;
    }
    double value() const { return value_; }

private:
    int period_;
    int release_;
    double k_;
    int seen_ = 0;
    double sum_ = 0.0;
    double value_ = 0.0;
};

// Simple moving average over a stream: the window's values are read back from the source
// array, so no buffer is needed.
inline void smaSeries(const double *x, int first, int period, int start, int end, double *out)
{
    double total = 0.0;
    int i = first;
    for (; i < first + period - 1; ++i)
        total += x[i];
    int trailing = first;
    for (; i <= end; ++i) {
        total += x[i];
        if (i >= start)
            out[i - start] = total / period;
        total -= x[trailing++];
    }
}

} // namespace quorvane::talib
