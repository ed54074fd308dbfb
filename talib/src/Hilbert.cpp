// Ehlers' Hilbert-transform cycle measurements (dominant cycle period and phase, phasor,
// sine wave, trend mode, instantaneous trendline) and the MESA adaptive moving average.
#include "Indicators.h"

#include <cmath>

namespace quorvane::talib {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegrees = 180.0 / kPi;
constexpr int kSmoothedHistory = 50; // the longest dominant cycle measured

// Fixed-size history, newest first; starts as zeros. The ring is a power of two long so that
// indexing is a mask.
template <int N>
class History {
    static constexpr int ringSize()
    {
        int size = 1;
        while (size < N)
            size *= 2;
        return size;
    }
    static constexpr int kMask = ringSize() - 1;

public:
    void push(double v)
    {
        head_ = (head_ - 1) & kMask;
        v_[head_] = v;
    }
    double operator[](int back) const { return v_[(head_ + back) & kMask]; }

private:
    double v_[ringSize()] = {};
    int head_ = 0;
};

// The quadrature filter of Ehlers' cycle measurements.
double hilbert(const History<7> &h, double adjustment)
{
    return (0.0962 * h[0] + 0.5769 * h[2] - 0.5769 * h[4] - 0.0962 * h[6]) * adjustment;
}

// Per-bar state of the cycle measurement: the 4-bar weighted smoothing of the price, the
// in-phase and quadrature components, and the dominant cycle period.
class CycleMeasure {
public:
    void step(double smoothed)
    {
        const double adjustment = 0.075 * period_ + 0.54;
        smooth_.push(smoothed);
        detrender_.push(hilbert(smooth_, adjustment));
        i1_.push(detrender_[3]);
        q1_.push(hilbert(detrender_, adjustment));
        const double jI = hilbert(i1_, adjustment);
        const double jQ = hilbert(q1_, adjustment);
        const double i2 = 0.2 * (i1_[0] - jQ) + 0.8 * prevI2_;
        const double q2 = 0.2 * (q1_[0] + jI) + 0.8 * prevQ2_;
        re_ = 0.2 * (i2 * prevI2_ + q2 * prevQ2_) + 0.8 * re_;
        im_ = 0.2 * (i2 * prevQ2_ - q2 * prevI2_) + 0.8 * im_;
        prevI2_ = i2;
        prevQ2_ = q2;
        const double previous = period_;
        if (im_ != 0.0 && re_ != 0.0)
            period_ = 360.0 / (std::atan(im_ / re_) * kDegrees);
        if (period_ > 1.5 * previous)
            period_ = 1.5 * previous;
        if (period_ < 0.67 * previous)
            period_ = 0.67 * previous;
        if (period_ < 6.0)
            period_ = 6.0;
        else if (period_ > 50.0)
            period_ = 50.0;
        period_ = 0.2 * period_ + 0.8 * previous;
        smoothPeriod_ = 0.33 * period_ + 0.67 * smoothPeriod_;
    }

    double inPhase() const { return i1_[0]; }
    double quadrature() const { return q1_[0]; }
    double smoothPeriod() const { return smoothPeriod_; }

private:
    History<7> smooth_, detrender_, i1_, q1_;
    double prevI2_ = 0.0, prevQ2_ = 0.0, re_ = 0.0, im_ = 0.0;
    double period_ = 0.0, smoothPeriod_ = 0.0;
};

// 4-3-2-1 weighted average of the last four prices.
double smoothedPrice(const double *x, int t) { return (4.0 * x[t] + 3.0 * x[t - 1] + 2.0 * x[t - 2] + x[t - 3]) / 10.0; }

// Bars between the first one given and the first one the filters see. The smoothing alone
// needs 3; the period measurements start at 12 and the phase measurements at 37, which is
// what makes their lookbacks 32 and 63.
constexpr int kCyclePriming = 12;
constexpr int kPhasePriming = 37;

// Runs the measurement over [first + priming, end], calling visit(t, measure) per bar.
template <class Visit>
void measureCycles(const double *x, int first, int priming, int end, Visit visit)
{
    CycleMeasure m;
    for (int t = first + priming; t <= end; ++t) {
        m.step(smoothedPrice(x, t));
        visit(t, m);
    }
}

// sin and cos of i/n of a full turn for every cycle length n the phase measurement uses,
// computed once: the Fourier sum below would otherwise spend most of its time in them.
struct CycleTurns {
    double sine[kSmoothedHistory + 1][kSmoothedHistory];
    double cosine[kSmoothedHistory + 1][kSmoothedHistory];

    CycleTurns()
    {
        for (int n = 1; n <= kSmoothedHistory; ++n)
            for (int i = 0; i < n; ++i) {
                const double angle = (i * 2.0 * kPi) / n;
                sine[n][i] = std::sin(angle);
                cosine[n][i] = std::cos(angle);
            }
    }
};

const CycleTurns &cycleTurns()
{
    static const CycleTurns turns; // initialised once, thread-safe
    return turns;
}

// Phase of the dominant cycle from a one-cycle Fourier sum over the smoothed prices,
// with the trendline and trend mode derived from it.
class PhaseMeasure {
public:
    PhaseMeasure(const double *x, int first) : x_(x), first_(first) {}

    void step(int t, const CycleMeasure &m)
    {
        const double sp = smoothedPrice(x_, t);
        smoothed_.push(sp);
        const double smoothPeriod = m.smoothPeriod();
        // Rounded to whole bars; written so that a NaN from bad prices gives 0, not UB.
        int dcPeriod = 0;
        if (smoothPeriod + 0.5 >= kSmoothedHistory)
            dcPeriod = kSmoothedHistory;
        else if (smoothPeriod + 0.5 >= 1.0)
            dcPeriod = static_cast<int>(smoothPeriod + 0.5);
        double real = 0.0, imag = 0.0;
        const CycleTurns &turns = cycleTurns();
        for (int i = 0; i < dcPeriod; ++i) {
            real += turns.sine[dcPeriod][i] * smoothed_[i];
            imag += turns.cosine[dcPeriod][i] * smoothed_[i];
        }
        prevPhase_ = phase_;
        if (std::fabs(imag) > 0.0)
            phase_ = std::atan(real / imag) * kDegrees;
        else if (std::fabs(imag) <= 0.01) {
            if (real < 0.0)
                phase_ -= 90.0;
            else if (real > 0.0)
                phase_ += 90.0;
        }
        phase_ += 90.0;
        phase_ += 360.0 / smoothPeriod; // the smoothing's lag
        if (imag < 0.0)
            phase_ += 180.0;
        if (phase_ > 315.0)
            phase_ -= 360.0;

        prevSine_ = sine_;
        prevLeadSine_ = leadSine_;
        sine_ = std::sin(phase_ / kDegrees);
        leadSine_ = std::sin((phase_ + 45.0) / kDegrees);

        // Instantaneous trendline: the mean price over one dominant cycle, then smoothed.
        const int span = dcPeriod < t - first_ + 1 ? dcPeriod : t - first_ + 1;
        double sum = 0.0;
        for (int i = 0; i < span; ++i)
            sum += x_[t - i];
        iTrend_.push(span > 0 ? sum / span : 0.0);
        trendline_ = (4.0 * iTrend_[0] + 3.0 * iTrend_[1] + 2.0 * iTrend_[2] + iTrend_[3]) / 10.0;

        trend_ = 1;
        if ((sine_ > leadSine_ && prevSine_ <= prevLeadSine_) || (sine_ < leadSine_ && prevSine_ >= prevLeadSine_)) {
            daysInTrend_ = 0;
            trend_ = 0;
        }
        ++daysInTrend_;
        if (daysInTrend_ < 0.5 * smoothPeriod)
            trend_ = 0;
        const double advance = phase_ - prevPhase_;
        if (smoothPeriod != 0.0 && advance > 0.67 * 360.0 / smoothPeriod && advance < 1.5 * 360.0 / smoothPeriod)
            trend_ = 0;
        if (trendline_ != 0.0 && std::fabs((sp - trendline_) / trendline_) >= 0.015)
            trend_ = 1;
    }

    double phase() const { return phase_; }
    double sine() const { return sine_; }
    double leadSine() const { return leadSine_; }
    double trendline() const { return trendline_; }
    int trend() const { return trend_; }

private:
    const double *x_;
    int first_;
    History<kSmoothedHistory> smoothed_;
    History<4> iTrend_;
    double phase_ = 0.0, prevPhase_ = 0.0;
    double sine_ = 0.0, leadSine_ = 0.0, prevSine_ = 0.0, prevLeadSine_ = 0.0;
    double trendline_ = 0.0;
    int daysInTrend_ = 0;
    int trend_ = 0;
};

template <class Emit>
void runPhase(const Call &c, int lookback, Emit emit)
{
    const double *x = c.in.real[0];
    const int first = c.start - lookback;
    PhaseMeasure phase(x, first);
    measureCycles(x, first, kPhasePriming, c.end, [&](int t, const CycleMeasure &m) {
        phase.step(t, m);
        if (t >= c.start)
            emit(t - c.start, phase);
    });
}

} // namespace

int lookback_HT_DCPERIOD(const double *, int unstable) { return 32 + unstable; }
int lookback_HT_PHASOR(const double *, int unstable) { return 32 + unstable; }
int lookback_MAMA(const double *, int unstable) { return 32 + unstable; }
int lookback_HT_DCPHASE(const double *, int unstable) { return 63 + unstable; }
int lookback_HT_SINE(const double *, int unstable) { return 63 + unstable; }
int lookback_HT_TRENDMODE(const double *, int unstable) { return 63 + unstable; }
int lookback_HT_TRENDLINE(const double *, int unstable) { return 63 + unstable; }

void run_HT_DCPERIOD(const Call &c)
{
    measureCycles(c.in.real[0], c.start - lookback_HT_DCPERIOD(c.opt, c.unstable), kCyclePriming, c.end,
                  [&](int t, const CycleMeasure &m) {
                      if (t >= c.start)
                          c.out.real[0][t - c.start] = m.smoothPeriod();
                  });
}

void run_HT_PHASOR(const Call &c)
{
    measureCycles(c.in.real[0], c.start - lookback_HT_PHASOR(c.opt, c.unstable), kCyclePriming, c.end,
                  [&](int t, const CycleMeasure &m) {
                      if (t >= c.start) {
                          c.out.real[0][t - c.start] = m.inPhase();
                          c.out.real[1][t - c.start] = m.quadrature();
                      }
                  });
}

// The smoothing constant follows the rate of change of the phase, between the two limits.
void run_MAMA(const Call &c)
{
    const double fastLimit = c.opt[0], slowLimit = c.opt[1];
    const double *x = c.in.real[0];
    double mama = 0.0, fama = 0.0, prevPhase = 0.0;
    measureCycles(x, c.start - lookback_MAMA(c.opt, c.unstable), kCyclePriming, c.end, [&](int t, const CycleMeasure &m) {
        const double phase = m.inPhase() != 0.0 ? std::atan(m.quadrature() / m.inPhase()) * kDegrees : 0.0;
        double delta = prevPhase - phase;
        prevPhase = phase;
        if (delta < 1.0)
            delta = 1.0;
        double alpha = fastLimit;
        if (delta > 1.0) {
            alpha = fastLimit / delta;
            if (alpha < slowLimit)
                alpha = slowLimit;
        }
        mama = alpha * x[t] + (1.0 - alpha) * mama;
        alpha *= 0.5;
        fama = alpha * mama + (1.0 - alpha) * fama;
        if (t >= c.start) {
            c.out.real[0][t - c.start] = mama;
            c.out.real[1][t - c.start] = fama;
        }
    });
}

void run_HT_DCPHASE(const Call &c)
{
    runPhase(c, lookback_HT_DCPHASE(c.opt, c.unstable),
             [&](int k, const PhaseMeasure &p) { c.out.real[0][k] = p.phase(); });
}

void run_HT_SINE(const Call &c)
{
    runPhase(c, lookback_HT_SINE(c.opt, c.unstable), [&](int k, const PhaseMeasure &p) {
        c.out.real[0][k] = p.sine();
        c.out.real[1][k] = p.leadSine();
    });
}

void run_HT_TRENDLINE(const Call &c)
{
    runPhase(c, lookback_HT_TRENDLINE(c.opt, c.unstable),
             [&](int k, const PhaseMeasure &p) { c.out.real[0][k] = p.trendline(); });
}

void run_HT_TRENDMODE(const Call &c)
{
    runPhase(c, lookback_HT_TRENDMODE(c.opt, c.unstable),
             [&](int k, const PhaseMeasure &p) { c.out.integer[0][k] = p.trend(); });
}

} // namespace quorvane::talib
