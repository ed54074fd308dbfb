// Oscillators: RSI, APO, Aroon, CCI, MFI, Williams' %R, the ultimate oscillator.
#include "Indicators.h"
#include "WindowExtreme.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace quorvane::talib {

// Wilder: simple averages of gains and losses over the first `period` changes, then
// smoothed with weight 1/period.
int lookback_RSI(const double *opt, int unstable) { return optInt(opt, 0) + unstable; }

void run_RSI(const Call &c)
{
    const int period = optInt(c.opt, 0);
    const double *x = c.in.real[0];
    const int first = c.start - lookback_RSI(c.opt, c.unstable);
    double gain = 0.0, loss = 0.0;
    for (int i = first + 1; i <= first + period; ++i) {
        const double d = x[i] - x[i - 1];
        if (d > 0)
            gain += d;
        else
            loss -= d;
    }
    gain /= period;
    loss /= period;
    auto emit = [&](int t) {
        const double total = gain + loss;
        c.out.real[0][t - c.start] = total != 0.0 ? 100.0 * (gain / total) : 0.0;
    };
    if (first + period >= c.start)
        emit(first + period);
    for (int t = first + period + 1; t <= c.end; ++t) {
        const double d = x[t] - x[t - 1];
        gain *= period - 1;
        loss *= period - 1;
        if (d > 0)
            gain += d;
        else
            loss -= d;
        gain /= period;
        loss /= period;
        if (t >= c.start)
            emit(t);
    }
}

// Only simple moving averages are offered.
int lookback_APO(const double *opt, int)
{
    if (optInt(opt, 2) != 0)
        return -1;
    return std::max(optInt(opt, 0), optInt(opt, 1)) - 1;
}

void run_APO(const Call &c)
{
    const int fast = optInt(c.opt, 0), slow = optInt(c.opt, 1);
    const double *x = c.in.real[0];
    double fastSum = 0.0, slowSum = 0.0;
    for (int i = c.start - fast + 1; i < c.start; ++i)
        fastSum += x[i];
    for (int i = c.start - slow + 1; i < c.start; ++i)
        slowSum += x[i];
    for (int t = c.start; t <= c.end; ++t) {
        fastSum += x[t];
        slowSum += x[t];
        c.out.real[0][t - c.start] = fastSum / fast - slowSum / slow;
        fastSum -= x[t - fast + 1];
        slowSum -= x[t - slow + 1];
    }
}

// Aroon looks at period + 1 bars: 100 when the extreme is today, 0 when it is the oldest.
int lookback_AROON(const double *opt, int) { return optInt(opt, 0); }
int lookback_AROONOSC(const double *opt, int) { return optInt(opt, 0); }

namespace {
template <class Emit>
void aroon(const Call &c, Emit emit)
{
    const int period = optInt(c.opt, 0);
    const double factor = 100.0 / period;
    WindowExtreme<true> highest(period + 1);
    WindowExtreme<false> lowest(period + 1);
    for (int t = c.start - period; t <= c.end; ++t) {
        highest.push(c.in.high, t, t - period);
        lowest.push(c.in.low, t, t - period);
        if (t >= c.start)
            emit(t, factor * (period - (t - lowest.index())), factor * (period - (t - highest.index())));
    }
}
} // namespace

void run_AROON(const Call &c)
{
    aroon(c, [&](int t, double down, double up) {
        c.out.real[0][t - c.start] = down;
        c.out.real[1][t - c.start] = up;
    });
}

void run_AROONOSC(const Call &c)
{
    aroon(c, [&](int t, double down, double up) { c.out.real[0][t - c.start] = up - down; });
}

namespace {
double typical(const Inputs &in, int i) { return (in.high[i] + in.low[i] + in.close[i]) / 3.0; }
} // namespace

// Mean deviation has no running form, so each bar costs one pass over its window.
int lookback_CCI(const double *opt, int) { return optInt(opt, 0) - 1; }

void run_CCI(const Call &c)
{
    const int period = optInt(c.opt, 0);
    double total = 0.0;
    for (int i = c.start - period + 1; i < c.start; ++i)
        total += typical(c.in, i);
    for (int t = c.start; t <= c.end; ++t) {
        const double today = typical(c.in, t);
        total += today;
        const double mean = total / period;
        double deviation = 0.0;
        for (int i = t - period + 1; i <= t; ++i)
            deviation += std::fabs(typical(c.in, i) - mean);
        deviation /= period;
        c.out.real[0][t - c.start] = deviation != 0.0 ? (today - mean) / (0.015 * deviation) : 0.0;
        total -= typical(c.in, t - period + 1);
    }
}

int lookback_MFI(const double *opt, int unstable) { return optInt(opt, 0) + unstable; }

namespace {
// Typical prices of bars [first, last] into tp[0 ...], two bars a step so the divisions can
// go in pairs.
void typicalPrices(const Inputs &in, int first, int last, double *tp)
{
    int i = first;
    for (; i < last; i += 2, tp += 2) {
        const double a = typical(in, i), b = typical(in, i + 1); // both read before either is stored
        tp[0] = a;
        tp[1] = b;
    }
    if (i == last)
        tp[0] = typical(in, i);
}
} // namespace

// Money flow of each bar, signed by the move of the typical price, summed apart by sign over
// the last `period` bars. The ring keeps each bar's share of both sums, so it leaves them as it
// entered. A share a flow does not have is +0.0, which changes no value a sum can hold (each
// starts at +0.0 and adds only nonzero values, so it is never -0.0): every sum sees exactly the
// operations of its own flows, without a branch on the data.
void run_MFI(const Call &c)
{
    const int period = optInt(c.opt, 0);
    const int first = c.start - lookback_MFI(c.opt, c.unstable);
    const std::unique_ptr<double[]> typicalBuffer(new double[static_cast<std::size_t>(c.end - first + 1)]);
    typicalPrices(c.in, first, c.end, typicalBuffer.get());
    const double *tp = typicalBuffer.get() - first;
    const double *volume = c.in.volume;
    double *out = c.out.real[0] - c.start;
    struct Shares {
        double positive, negative;
    };
    std::vector<Shares> ring(static_cast<std::size_t>(period));
    Shares *const ringEnd = ring.data() + period;
    Shares *slot = ring.data(); // where bar i's shares go, and where bar i - period + 1's are kept
    double positive = 0.0, negative = 0.0;
    auto enter = [&](int i) {
        // +1, -1 or 0 times the flow: a bar without a move has neither share.
        const double flow = static_cast<double>((tp[i] > tp[i - 1]) - (tp[i] < tp[i - 1])) * (tp[i] * volume[i]);
        const Shares s{flow > 0.0 ? flow : 0.0, -flow > 0.0 ? -flow : 0.0};
        *slot = s;
        if (++slot == ringEnd)
            slot = ring.data();
        positive += s.positive;
        negative += s.negative;
    };
    auto leave = [&] {
        // Bar t - period + 1 leaves: it sits where bar t + 1 will go.
        positive -= slot->positive;
        negative -= slot->negative;
    };
    auto ratio = [&] {
        const double total = positive + negative;
        return total >= 1.0 ? 100.0 * (positive / total) : 0.0;
    };
    int t = first + 1;
    for (; t < first + period; ++t)
        enter(t);
    for (; t < c.start; ++t) {
        enter(t);
        leave();
    }
    for (; t <= c.end; ++t) {
        enter(t);
        out[t] = ratio();
        leave();
    }
}

int lookback_WILLR(const double *opt, int) { return optInt(opt, 0) - 1; }

void run_WILLR(const Call &c)
{
    const int period = optInt(c.opt, 0);
    const int first = c.start - period + 1, bars = c.end - first + 1;
    if (!holdsNaN(c.in.high + first, bars) && !holdsNaN(c.in.low + first, bars)) {
        // The extremes of each window's values do not depend on which bar holds them.
        const std::size_t days = static_cast<std::size_t>(c.end - c.start + 1);
        // Every value is written before it is read: no buffer is cleared first.
        const std::unique_ptr<double[]> buffer(new double[2 * days + 2 * static_cast<std::size_t>(bars)]);
        double *const hh = buffer.get(), *const ll = hh + days, *const scratch = ll + days;
        slidingExtremeValues<true>(c.in.high + first, bars, period, hh, scratch);
        slidingExtremeValues<false>(c.in.low + first, bars, period, ll, scratch);
        const double *close = c.in.close + c.start;
        double *out = c.out.real[0];
        for (std::size_t k = 0; k < days; ++k) {
            const double range = hh[k] - ll[k];
            out[k] = range != 0.0 ? -100.0 * (hh[k] - close[k]) / range : 0.0;
        }
        return;
    }
    WindowExtreme<true> highest(period);
    WindowExtreme<false> lowest(period);
    for (int t = c.start - period + 1; t <= c.end; ++t) {
        highest.push(c.in.high, t, t - period + 1);
        lowest.push(c.in.low, t, t - period + 1);
        if (t < c.start)
            continue;
        const double hh = highest.value(), ll = lowest.value();
        const double range = hh - ll;
        c.out.real[0][t - c.start] = range != 0.0 ? -100.0 * (hh - c.in.close[t]) / range : 0.0;
    }
}

// Buying pressure over true range on three horizons, weighted 4:2:1 from the shortest.
int lookback_ULTOSC(const double *opt, int)
{
    return std::max({optInt(opt, 0), optInt(opt, 1), optInt(opt, 2)});
}

void run_ULTOSC(const Call &c)
{
    int periods[3] = {optInt(c.opt, 0), optInt(c.opt, 1), optInt(c.opt, 2)};
    std::sort(periods, periods + 3);
    const Inputs &in = c.in;
    auto pressure = [&](int i, double &bp, double &tr) {
        const double trueLow = std::min(in.low[i], in.close[i - 1]);
        const double trueHigh = std::max(in.high[i], in.close[i - 1]);
        bp = in.close[i] - trueLow;
        tr = trueHigh - trueLow;
    };
    double bpSum[3] = {0, 0, 0}, trSum[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k)
        for (int i = c.start - periods[k] + 1; i < c.start; ++i) {
            double bp, tr;
            pressure(i, bp, tr);
            bpSum[k] += bp;
            trSum[k] += tr;
        }
    for (int t = c.start; t <= c.end; ++t) {
        double bp, tr;
        pressure(t, bp, tr);
        double average[3];
        for (int k = 0; k < 3; ++k) {
            bpSum[k] += bp;
            trSum[k] += tr;
            average[k] = trSum[k] != 0.0 ? bpSum[k] / trSum[k] : 0.0;
        }
        c.out.real[0][t - c.start] = 100.0 * ((4.0 * average[0]) + (2.0 * average[1]) + average[2]) / 7.0;
        for (int k = 0; k < 3; ++k) {
            double obp, otr;
            pressure(t - periods[k] + 1, obp, otr);
            bpSum[k] -= obp;
            trSum[k] -= otr;
        }
    }
}

} // namespace quorvane::talib
