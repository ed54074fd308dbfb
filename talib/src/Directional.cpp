// Wilder's directional movement system (DM, DI, DX, ADX, ADXR), true range and its average.
#include "Indicators.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorvane::talib {

namespace {

// The bar's range is stretched to reach the previous close, so that a gap counts: high 12, low 11
// and previous close 9 give 12 - 9 = 3. The index must be at least 1.
double trueRange(const Inputs &in, int i)
{
    const double previous = in.close[i - 1];
    return std::max(in.high[i], previous) - std::min(in.low[i], previous);
}

// Directional movement of bar i against bar i - 1; only the larger move counts.
void movement(const Inputs &in, int i, double &plus, double &minus)
{
    const double up = in.high[i] - in.high[i - 1];
    const double down = in.low[i - 1] - in.low[i];
    // Highs going from 10 to 12 and lows from 8 to 5 give up = 2 and down = 3, so plus is 0 and
    // minus is 3. Equal moves cancel: both come out 0.
    plus = (up > 0 && up > down) ? up : 0.0;
    minus = (down > 0 && down > up) ? down : 0.0;
}

// Wilder's running sums of +DM, -DM and TR: the plain sum of the first period - 1 bars, then
// each bar replaces 1/period of the total. DM alone is given no closes and keeps no TR.
class DirectionalSums {
public:
    // Bar first serves only as the predecessor of first + 1; with a period of 1 the loop adds
    // nothing.
    DirectionalSums(const Inputs &in, int period, int first) : in_(in), period_(period), withRange_(in.close != nullptr)
    {
        for (int i = first + 1; i < first + period; ++i)
            add(i);
    }
    // Call it once per bar, in rising order, from first + period on. The decay comes before the
    // new amount: with period 14 a sum of 28 drops to 26 and then gains the new bar's movement.
    void step(int i)
    {
        plus_ -= plus_ / period_;
        minus_ -= minus_ / period_;
        range_ -= range_ / period_;
        add(i);
    }
    double plus() const { return plus_; }
    double minus() const { return minus_; }
    // A zero range gives 0 and avoids a division by zero.
    double plusDI() const { return range_ != 0.0 ? 100.0 * (plus_ / range_) : 0.0; }
    double minusDI() const { return range_ != 0.0 ? 100.0 * (minus_ / range_) : 0.0; }
    double dx() const
    {
        const double p = plusDI(), m = minusDI();
        const double total = p + m;
        return total != 0.0 ? 100.0 * (std::fabs(p - m) / total) : 0.0;
    }

private:
    void add(int i)
    {
        double p, m;
        movement(in_, i, p, m);
        plus_ += p;
        minus_ += m;
        if (withRange_)
            range_ += trueRange(in_, i);
    }
    const Inputs &in_;
    int period_;
    bool withRange_;
    double plus_ = 0.0, minus_ = 0.0, range_ = 0.0;
};

int dmLookback(const double *opt, int unstable)
{
    const int p = optInt(opt, 0);
    // Even a period of 1 needs one earlier bar to compare with; a period of 14 needs 13, plus the
    // unstable bars.
    return (p > 1 ? p - 1 : 1) + unstable;
}

template <bool Plus>
void runDM(const Call &c)
{
    const int period = optInt(c.opt, 0);
    // Not negative, because TA_CallFunc has raised the start to at least the lookback.
    const int first = c.start - dmLookback(c.opt, c.unstable);
    DirectionalSums sums(c.in, period, first);
    auto value = [&] { return Plus ? sums.plus() : sums.minus(); };
    // The last bar the constructor has summed. With period 14, no unstable period and start 13,
    // first is 0 and seeded is 13, so the plain sum is itself the first output. With period 1 each
    // step discards the old sum entirely, leaving the raw movement.
    const int seeded = first + period - 1;
    if (period > 1 && seeded >= c.start)
        c.out.real[0][seeded - c.start] = value();
    for (int t = seeded + 1; t <= c.end; ++t) {
        sums.step(t);
        if (t >= c.start)
            c.out.real[0][t - c.start] = value();
    }
}

int diLookback(const double *opt, int unstable) { return optInt(opt, 0) + unstable; }

template <class Value>
void runDI(const Call &c, Value value)
{
    const int period = optInt(c.opt, 0);
    const int first = c.start - diLookback(c.opt, c.unstable);
    DirectionalSums sums(c.in, period, first);
    // Unlike in runDM(), the plain sum is not output: a step comes first, which makes the lookback
    // one bar longer for periods above 1.
    for (int t = first + period; t <= c.end; ++t) {
        sums.step(t);
        if (t >= c.start)
            c.out.real[0][t - c.start] = value(sums);
    }
}

// Average of DX: a plain mean of its first `period` values, then Wilder's smoothing. Calls
// emit(t, adx) for every bar from the first ADX on.
template <class Emit>
void adxSeries(const Call &c, int first, Emit emit)
{
    const int period = optInt(c.opt, 0);
    DirectionalSums sums(c.in, period, first);
    double adx = 0.0;
    int t = first + period;
    // With period 14 and first 0 this adds up the DX of bars 14 to 27, so the first average falls
    // on bar 27, in agreement with lookback_ADX(): 2 * 14 - 1.
    for (; t < first + 2 * period; ++t) {
        sums.step(t);
        adx += sums.dx();
    }
    adx /= period;
    emit(t - 1, adx);
    for (; t <= c.end; ++t) {
        sums.step(t);
        adx = (adx * (period - 1) + sums.dx()) / period;
        emit(t, adx);
    }
}

} // namespace

int lookback_PLUS_DM(const double *opt, int unstable) { return dmLookback(opt, unstable); }
int lookback_MINUS_DM(const double *opt, int unstable) { return dmLookback(opt, unstable); }
void run_PLUS_DM(const Call &c) { runDM<true>(c); }
void run_MINUS_DM(const Call &c) { runDM<false>(c); }

int lookback_PLUS_DI(const double *opt, int unstable) { return diLookback(opt, unstable); }
int lookback_MINUS_DI(const double *opt, int unstable) { return diLookback(opt, unstable); }
int lookback_DX(const double *opt, int unstable) { return diLookback(opt, unstable); }
void run_PLUS_DI(const Call &c) { runDI(c, [](const DirectionalSums &s) { return s.plusDI(); }); }
void run_MINUS_DI(const Call &c) { runDI(c, [](const DirectionalSums &s) { return s.minusDI(); }); }
void run_DX(const Call &c) { runDI(c, [](const DirectionalSums &s) { return s.dx(); }); }

int lookback_ADX(const double *opt, int unstable) { return 2 * optInt(opt, 0) - 1 + unstable; }

void run_ADX(const Call &c)
{
    adxSeries(c, c.start - lookback_ADX(c.opt, c.unstable), [&](int t, double adx) {
        if (t >= c.start)
            c.out.real[0][t - c.start] = adx;
    });
}

// Mean of today's ADX and the one period - 1 bars back.
int lookback_ADXR(const double *opt, int unstable) { return 3 * optInt(opt, 0) - 2 + unstable; }

void run_ADXR(const Call &c)
{
    const int period = optInt(c.opt, 0);
    const int lag = period - 1;
    std::vector<double> recent(static_cast<size_t>(lag) + 1);
    adxSeries(c, c.start - lookback_ADXR(c.opt, c.unstable), [&](int t, double adx) {
        const size_t slot = static_cast<size_t>(t) % recent.size();
        // With period 14 the first ADX is at first + 27 and the start at first + 40 or later, so
        // the value 13 bars back already exists. The ring of 14 entries still holds it at this
        // point.
        if (t >= c.start)
            c.out.real[0][t - c.start] = (adx + recent[(static_cast<size_t>(t - lag)) % recent.size()]) / 2.0;
        recent[slot] = adx;
    });
}

int lookback_TRANGE(const double *, int) { return 1; }

void run_TRANGE(const Call &c)
{
    for (int t = c.start; t <= c.end; ++t)
        c.out.real[0][t - c.start] = trueRange(c.in, t);
}

// Plain mean of the first `period` true ranges, then Wilder's smoothing.
int lookback_ATR(const double *opt, int unstable) { return optInt(opt, 0) + unstable; }

void run_ATR(const Call &c)
{
    const int period = optInt(c.opt, 0);
    const int first = c.start - lookback_ATR(c.opt, c.unstable);
    double atr = 0.0;
    for (int i = first + 1; i <= first + period; ++i)
        atr += trueRange(c.in, i);
    atr /= period;
    // Only without an unstable period does the plain mean fall on the start bar; otherwise it
    // merely seeds the smoothing.
    if (first + period >= c.start)
        c.out.real[0][first + period - c.start] = atr;
    for (int t = first + period + 1; t <= c.end; ++t) {
        // With period 14, an average of 2 and a new range of 16 give (2 * 13 + 16) / 14 = 3.
        atr = (atr * (period - 1) + trueRange(c.in, t)) / period;
        if (t >= c.start)
            c.out.real[0][t - c.start] = atr;
    }
}

} // namespace quorvane::talib
