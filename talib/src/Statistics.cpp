// Linear regression family, variance, standard deviation, Bollinger bands, correlation.
#include "Indicators.h"

#include <cmath>

namespace quorvane::talib {

namespace {

constexpr double kRadiansToDegrees = 180.0 / 3.14159265358979323846;

// Least-squares line over the last `period` bars ending at each bar: slope per bar and the
// line's value at the window's oldest bar. Sums roll from bar to bar and are recomputed every
// `period` bars so rounding cannot build up over long histories.
template <class Emit>
void regression(const double *x, int start, int end, int period, Emit emit)
{
    const double p = period;
    // Closed forms for the sums of 0 to p - 1 and of their squares: p = 5 gives 10 and 30, so the
    // divisor is 100 - 150 = -50. A period of 1 would make the divisor zero, so the fit needs at
    // least two bars.
    const double sumX = p * (p - 1) * 0.5;
    const double sumXSqr = p * (p - 1) * (2 * p - 1) / 6.0;
    const double divisor = sumX * sumX - p * sumXSqr;
    double sumY = 0.0, sumXY = 0.0; // x counts bars back from the window's newest bar
    for (int t = start; t <= end; ++t) {
        // The first bar takes this branch too, so the rolling update below starts from filled
        // sums.
        if ((t - start) % period == 0) {
            sumY = sumXY = 0.0;
            for (int i = 0; i < period; ++i) {
                sumY += x[t - i];
                sumXY += i * x[t - i];
            }
        } else {
            const double leaving = x[t - period];
            // Sliding the window moves each remaining bar one place further back, which adds their
            // sum once; the leaving bar sat at p - 1 and the new one enters at 0. This must run
            // before sumY changes. For 1, 2, 3 followed by 4: 4 - 2 * 1 + (6 - 1) = 7, which
            // equals 0 * 4 + 1 * 3 + 2 * 2.
            sumXY = sumXY - (p - 1) * leaving + (sumY - leaving);
            sumY = sumY - leaving + x[t];
        }
        // Positions count backwards, but the divisor is negated as well, so a rising series gives
        // a positive slope. Values 1, 2, 3 give (3 * 4 - 3 * 6) / -6 = 1, and then b = (6 - 1 * 3)
        // / 3 = 1, the oldest bar.
        const double m = (p * sumXY - sumX * sumY) / divisor;
        const double b = (sumY - m * sumX) / p;
        emit(t, m, b);
    }
}

// The first option is the window length; the window is full once that many bars less one lie
// before the current bar.
int periodLookback(const double *opt) { return optInt(opt, 0) - 1; }

// Population variance over `period` bars from running sums of values and squares.
template <class Emit>
void variance(const double *x, int start, int end, int period, Emit emit)
{
    // The sums are preloaded with all but the newest bar of the first window. Each pass then adds
    // bar t, emits, and drops the oldest bar, so the sums cover exactly `period` bars at the emit.
    // Values 2, 4, 6 give a mean of 4 and a variance of 56 / 3 - 16, about 2.67.
    double total = 0.0, totalSq = 0.0;
    const int first = start - (period - 1);
    for (int i = first; i < start; ++i) {
        total += x[i];
        totalSq += x[i] * x[i];
    }
    int trailing = first;
    for (int t = start; t <= end; ++t) {
        total += x[t];
        totalSq += x[t] * x[t];
        const double mean = total / period;
        const double meanSq = totalSq / period;
        emit(t, mean, meanSq - mean * mean);
        total -= x[trailing];
        totalSq -= x[trailing] * x[trailing];
        ++trailing;
    }
}

// Rounding in the running sums can leave a flat window with a tiny negative variance, whose root
// would be NaN; such a window counts as having no deviation.
double standardDeviation(double var) { return var > 0.0 ? std::sqrt(var) : 0.0; }

} // namespace

int lookback_LINEARREG(const double *opt, int) { return periodLookback(opt); }
int lookback_LINEARREG_SLOPE(const double *opt, int) { return periodLookback(opt); }
int lookback_LINEARREG_ANGLE(const double *opt, int) { return periodLookback(opt); }
int lookback_LINEARREG_INTERCEPT(const double *opt, int) { return periodLookback(opt); }
int lookback_TSF(const double *opt, int) { return periodLookback(opt); }

// The newest bar lies p - 1 steps after the oldest, where b is measured.
void run_LINEARREG(const Call &c)
{
    const int p = optInt(c.opt, 0);
    regression(c.in.real[0], c.start, c.end, p,
               [&](int t, double m, double b) { c.out.real[0][t - c.start] = b + m * (p - 1); });
}

void run_LINEARREG_SLOPE(const Call &c)
{
    regression(c.in.real[0], c.start, c.end, optInt(c.opt, 0),
               [&](int t, double m, double) { c.out.real[0][t - c.start] = m; });
}

void run_LINEARREG_ANGLE(const Call &c)
{
    regression(c.in.real[0], c.start, c.end, optInt(c.opt, 0), [&](int t, double m, double) {
        // The angle depends on the units of the data: a slope of one unit per bar is 45 degrees.
        c.out.real[0][t - c.start] = std::atan(m) * kRadiansToDegrees;
    });
}

void run_LINEARREG_INTERCEPT(const Call &c)
{
    regression(c.in.real[0], c.start, c.end, optInt(c.opt, 0),
               [&](int t, double, double b) { c.out.real[0][t - c.start] = b; });
}

// One step further than run_LINEARREG, so the line is read at the bar after the window: 1, 2, 3
// give 1 + 1 * 3 = 4.
void run_TSF(const Call &c)
{
    const int p = optInt(c.opt, 0);
    regression(c.in.real[0], c.start, c.end, p,
               [&](int t, double m, double b) { c.out.real[0][t - c.start] = b + m * p; });
}

int lookback_VAR(const double *opt, int) { return periodLookback(opt); }

void run_VAR(const Call &c)
{
    variance(c.in.real[0], c.start, c.end, optInt(c.opt, 0),
             [&](int t, double, double var) { c.out.real[0][t - c.start] = var; });
}

int lookback_STDDEV(const double *opt, int) { return periodLookback(opt); }

void run_STDDEV(const Call &c)
{
    const double nbDev = c.opt[1];
    variance(c.in.real[0], c.start, c.end, optInt(c.opt, 0), [&](int t, double, double var) {
        c.out.real[0][t - c.start] = standardDeviation(var) * nbDev;
    });
}

// Only the simple moving average is offered as the middle band.
int lookback_BBANDS(const double *opt, int) { return optInt(opt, 3) == 0 ? periodLookback(opt) : -1; }

void run_BBANDS(const Call &c)
{
    // The two widths are independent, so the bands need not be symmetric. A mean of 4 with
    // deviation 2, up 2 and down 1 gives 8, 4 and 2, written as upper, middle and lower.
    const double up = c.opt[1], down = c.opt[2];
    variance(c.in.real[0], c.start, c.end, optInt(c.opt, 0), [&](int t, double mean, double var) {
        const double sd = standardDeviation(var);
        c.out.real[0][t - c.start] = mean + up * sd;
        c.out.real[1][t - c.start] = mean;
        c.out.real[2][t - c.start] = mean - down * sd;
    });
}

int lookback_CORREL(const double *opt, int) { return periodLookback(opt); }

void run_CORREL(const Call &c)
{
    const int period = optInt(c.opt, 0);
    const double *x = c.in.real[0], *y = c.in.real[1];
    const int first = c.start - (period - 1);
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int i = first; i < c.start; ++i) {
        sx += x[i];
        sy += y[i];
        sxx += x[i] * x[i];
        syy += y[i] * y[i];
        sxy += x[i] * y[i];
    }
    int trailing = first;
    for (int t = c.start; t <= c.end; ++t) {
        sx += x[t];
        sy += y[t];
        sxx += x[t] * x[t];
        syy += y[t] * y[t];
        sxy += x[t] * y[t];
        // Each factor is a sum of squared deviations from the mean. A series that is flat over the
        // window makes the product zero, and the result is then 0 instead of a division by zero.
        // For 1, 2, 3 against 2, 4, 6 it is 2 * 8 = 16, and the result 4 / 4 = 1.
        const double denominator = (sxx - sx * sx / period) * (syy - sy * sy / period);
        c.out.real[0][t - c.start] = denominator > 0.0 ? (sxy - sx * sy / period) / std::sqrt(denominator) : 0.0;
        const double xo = x[trailing], yo = y[trailing];
        ++trailing;
        sx -= xo;
        sy -= yo;
        sxx -= xo * xo;
        syy -= yo * yo;
        sxy -= xo * yo;
    }
}

} // namespace quorvane::talib
