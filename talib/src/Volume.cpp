// Volume-based lines: on-balance volume, the accumulation/distribution line and its oscillator.
#include "Indicators.h"

#include <algorithm>

namespace quorvane::talib {

namespace {
// Close location value times volume; a bar without range adds nothing.
double moneyFlowVolume(const Inputs &in, int i)
{
    const double h = in.high[i], l = in.low[i], cl = in.close[i];
    const double range = h - l;
    return range > 0.0 ? (((cl - l) - (h - cl)) / range) * in.volume[i] : 0.0;
}
} // namespace

// Both lines start from the first bar they are given.
int lookback_OBV(const double *, int) { return 0; }

void run_OBV(const Call &c)
{
    const double *x = c.in.real[0], *v = c.in.volume;
    double obv = v[c.start];
    c.out.real[0][0] = obv;
    for (int t = c.start + 1; t <= c.end; ++t) {
        if (x[t] > x[t - 1])
            obv += v[t];
        else if (x[t] < x[t - 1])
            obv -= v[t];
        c.out.real[0][t - c.start] = obv;
    }
}

int lookback_AD(const double *, int) { return 0; }

void run_AD(const Call &c)
{
    double ad = 0.0;
    for (int t = c.start; t <= c.end; ++t) {
        ad += moneyFlowVolume(c.in, t);
        c.out.real[0][t - c.start] = ad;
    }
}

// Fast minus slow EMA of the A/D line, both started at the line's first value.
int lookback_ADOSC(const double *opt, int unstable)
{
    return std::max(optInt(opt, 0), optInt(opt, 1)) - 1 + unstable;
}

void run_ADOSC(const Call &c)
{
    const double fastK = 2.0 / (optInt(c.opt, 0) + 1);
    const double slowK = 2.0 / (optInt(c.opt, 1) + 1);
    const int first = c.start - lookback_ADOSC(c.opt, c.unstable);
    double ad = moneyFlowVolume(c.in, first);
    double fast = ad, slow = ad;
    for (int t = first + 1; t <= c.end; ++t) {
        ad += moneyFlowVolume(c.in, t);
        fast = (ad - fast) * fastK + fast;
        slow = (ad - slow) * slowK + slow;
        if (t >= c.start)
            c.out.real[0][t - c.start] = fast - slow;
    }
}

} // namespace quorvane::talib
