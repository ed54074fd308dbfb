// Exponential family (EMA, DEMA, TEMA, TRIX, T3), Kaufman's adaptive average, and the
// weighted and triangular averages.
#include "Indicators.h"
#include "Smoothing.h"

#include <cmath>

namespace quorvane::talib {

namespace {
int emaLookback(int period, int unstable) { return period - 1 + unstable; }
}

int lookback_EMA(const double *opt, int unstable) { return emaLookback(optInt(opt, 0), unstable); }

void run_EMA(const Call &c)
{
    const int period = optInt(c.opt, 0);
    const double *x = c.in.real[0];
    EmaStage ema(period, c.unstable);
    for (int i = c.start - lookback_EMA(c.opt, c.unstable); i <= c.end; ++i)
        if (ema.push(x[i]))
            c.out.real[0][i - c.start] = ema.value();
}

int lookback_DEMA(const double *opt, int unstable) { return 2 * emaLookback(optInt(opt, 0), unstable); }

void run_DEMA(const Call &c)
{
    const int period = optInt(c.opt, 0);
    const double *x = c.in.real[0];
    EmaStage e1(period, c.unstable), e2(period, c.unstable);
    for (int i = c.start - lookback_DEMA(c.opt, c.unstable); i <= c.end; ++i)
        if (e1.push(x[i]) && e2.push(e1.value()))
            c.out.real[0][i - c.start] = 2.0 * e1.value() - e2.value();
}

int lookback_TEMA(const double *opt, int unstable) { return 3 * emaLookback(optInt(opt, 0), unstable); }

void run_TEMA(const Call &c)
{
    const int period = optInt(c.opt, 0);
    const double *x = c.in.real[0];
    EmaStage e1(period, c.unstable), e2(period, c.unstable), e3(period, c.unstable);
    for (int i = c.start - lookback_TEMA(c.opt, c.unstable); i <= c.end; ++i)
        if (e1.push(x[i]) && e2.push(e1.value()) && e3.push(e2.value()))
            c.out.real[0][i - c.start] = 3.0 * e1.value() - 3.0 * e2.value() + e3.value();
}

// A one-bar rate of change of a triple EMA; period 1 would make the EMAs the input itself
// and is refused.
int lookback_TRIX(const double *opt, int unstable)
{
    const int period = optInt(opt, 0);
    if (period < 2)
        return -1;
    return 3 * emaLookback(period, unstable) + 1;
}

void run_TRIX(const Call &c)
{
    const int period = optInt(c.opt, 0);
    const double *x = c.in.real[0];
    EmaStage e1(period, c.unstable), e2(period, c.unstable), e3(period, c.unstable);
    bool havePrevious = false;
    double previous = 0.0;
    for (int i = c.start - lookback_TRIX(c.opt, c.unstable); i <= c.end; ++i) {
        if (!(e1.push(x[i]) && e2.push(e1.value()) && e3.push(e2.value())))
            continue;
        const double v = e3.value();
        if (havePrevious)
            c.out.real[0][i - c.start] = previous != 0.0 ? ((v - previous) / previous) * 100.0 : 0.0;
        previous = v;
        havePrevious = true;
    }
}

// Tillson's T3: six cascaded EMAs combined with weights from the volume factor.
int lookback_T3(const double *opt, int unstable) { return 6 * (optInt(opt, 0) - 1) + unstable; }

void run_T3(const Call &c)
{
    const int period = optInt(c.opt, 0);
    const double a = c.opt[1];
    const double *x = c.in.real[0];
    const double a2 = a * a, a3 = a2 * a;
    const double c1 = -a3;
    const double c2 = 3.0 * (a2 + a3);
    const double c3 = -6.0 * a2 - 3.0 * (a + a3);
    const double c4 = 1.0 + 3.0 * a + a3 + 3.0 * a2;
    // The stages start one after another; the last starts at bar c.start - c.unstable.
    EmaStage e[6] = {{period, 0}, {period, 0}, {period, 0}, {period, 0}, {period, 0}, {period, 0}};
    const int allStarted = c.start - c.unstable;
    int i = c.start - lookback_T3(c.opt, c.unstable);
    for (; i <= allStarted; ++i) {
        double v = x[i];
        for (EmaStage &stage : e) {
            if (!stage.push(v))
                break;
            v = stage.value();
        }
    }
    // From here every stage moves on each bar, held in registers rather than in the stages.
    const double k = 2.0 / (period + 1);
    double e1 = e[0].value(), e2 = e[1].value(), e3 = e[2].value(), e4 = e[3].value(), e5 = e[4].value(),
           e6 = e[5].value();
    auto emit = [&](int t) { c.out.real[0][t - c.start] = c1 * e6 + c2 * e5 + c3 * e4 + c4 * e3; };
    auto step = [&](int t) {
        e1 = emaStep(x[t], e1, k);
        e2 = emaStep(e1, e2, k);
        e3 = emaStep(e2, e3, k);
        e4 = emaStep(e3, e4, k);
        e5 = emaStep(e4, e5, k);
        e6 = emaStep(e5, e6, k);
    };
    if (allStarted >= c.start)
        emit(allStarted);
    for (; i < c.start; ++i)
        step(i);
    for (; i <= c.end; ++i) {
        step(i);
        emit(i);
    }
}

// Kaufman: the smoothing constant follows the efficiency ratio between a 2-bar and a 30-bar EMA.
int lookback_KAMA(const double *opt, int unstable) { return optInt(opt, 0) + unstable; }

void run_KAMA(const Call &c)
{
    const int period = optInt(c.opt, 0);
    const double *x = c.in.real[0];
    const double fast = 2.0 / (2.0 + 1.0);
    const double slow = 2.0 / (30.0 + 1.0);
    const int first = c.start - lookback_KAMA(c.opt, c.unstable);
    double volatility = 0.0;
    for (int i = first + 1; i < first + period; ++i)
        volatility += std::fabs(x[i] - x[i - 1]);
    double kama = x[first + period - 1];
    for (int i = first + period; i <= c.end; ++i) {
        volatility += std::fabs(x[i] - x[i - 1]);
        if (i - period - 1 >= first)
            volatility -= std::fabs(x[i - period] - x[i - period - 1]);
        const double change = std::fabs(x[i] - x[i - period]);
        const double er = (volatility <= change || volatility == 0.0) ? 1.0 : change / volatility;
        const double sc = er * (fast - slow) + slow;
        kama = kama + sc * sc * (x[i] - kama);
        if (i >= c.start)
            c.out.real[0][i - c.start] = kama;
    }
}

int lookback_WMA(const double *opt, int) { return optInt(opt, 0) - 1; }

void run_WMA(const Call &c)
{
    const int period = optInt(c.opt, 0);
    const double *x = c.in.real[0];
    const double divider = period * (period + 1) / 2.0;
    const int first = c.start - (period - 1);
    double weighted = 0.0, plain = 0.0;
    for (int i = first; i < c.start; ++i) {
        weighted += x[i] * (i - first + 1);
        plain += x[i];
    }
    int trailing = first;
    for (int i = c.start; i <= c.end; ++i) {
        plain += x[i];
        weighted += x[i] * period;
        c.out.real[0][i - c.start] = weighted / divider;
        weighted -= plain;
        plain -= x[trailing++];
    }
}

// Triangular average as an average of an average: for odd n two of length (n+1)/2, for even
// n lengths n/2+1 and n/2, which gives the weights 1, 2, .., 2, 1.
int lookback_TRIMA(const double *opt, int) { return optInt(opt, 0) - 1; }

void run_TRIMA(const Call &c)
{
    const int period = optInt(c.opt, 0);
    const double *x = c.in.real[0];
    const int n1 = period % 2 ? (period + 1) / 2 : period / 2 + 1;
    const int n2 = period + 1 - n1;
    const int first = c.start - (period - 1);
    // Inner sums over n1 bars, outer sum of the last n2 inner sums; the oldest inner sum is
    // kept as a rolling sum of its own instead of storing all of them.
    double inner = 0.0;
    for (int i = first; i < first + n1 - 1; ++i)
        inner += x[i];
    double outer = 0.0, oldest = 0.0;
    int oldestEnd = 0, count = 0;
    for (int i = first + n1 - 1; i <= c.end; ++i) {
        inner += x[i];
        outer += inner;
        if (++count == 1) {
            oldest = inner;
            oldestEnd = i;
        } else if (count > n2) {
            outer -= oldest;
            ++oldestEnd;
            oldest += x[oldestEnd] - x[oldestEnd - n1];
        }
        if (count >= n2 && i >= c.start)
            c.out.real[0][i - c.start] = outer / (static_cast<double>(n1) * n2);
        inner -= x[i - n1 + 1];
    }
}

} // namespace quorvane::talib
