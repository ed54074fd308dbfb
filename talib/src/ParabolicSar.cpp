// Wilder's parabolic stop-and-reverse.
#include "Indicators.h"

namespace quorvane::talib {

int lookback_SAR(const double *, int) { return 1; }

void run_SAR(const Call &c)
{
    const double step = c.opt[0];
    const double maximum = c.opt[1];
    // Caps the factor from the outset. Each reversal returns to this value, so a step above the
    // maximum cannot slip past the cap there either.
    const double initialAf = step > maximum ? maximum : step;
    const double *high = c.in.high, *low = c.in.low;

    // The first direction follows the larger directional move into the first bar.
    int t = c.start;
    // A short start needs a fall that is positive and strictly larger than the rise. Equal moves,
    // such as up 2 and down 2, start long, as does a bar inside the previous one.
    const double up = high[t] - high[t - 1];
    const double down = low[t - 1] - low[t];
    bool isLong = !(down > 0 && down > up);

    double af = initialAf;
    double ep = isLong ? high[t] : low[t];
    // The stop starts on the far side of the previous bar: its low for a long run, its high for a
    // short one.
    double sar = isLong ? low[t - 1] : high[t - 1];
    // The first step clamps against the starting bar itself: it stands in for the bar before.
    double newHigh = high[t], newLow = low[t];

    for (; t <= c.end; ++t) {
        const double prevHigh = newHigh, prevLow = newLow;
        newHigh = high[t];
        newLow = low[t];
        double out;
        if (isLong) {
            // Touching the stop already reverses: with sar at 10, a low of exactly 10 ends the
            // long run.
            if (newLow <= sar) {
                // Reverse to short: the stop jumps to the extreme of the long run.
                isLong = false;
                sar = ep;
                // A short stop may not lie below the high of this bar or the one before. The limit
                // is applied to the value written out and again after the projection below, which
                // pulls the stop down towards the new low.
                if (sar < prevHigh)
                    sar = prevHigh;
                if (sar < newHigh)
                    sar = newHigh;
                out = sar;
                af = initialAf;
                ep = newLow;
                sar = sar + af * (ep - sar);
                if (sar < prevHigh)
                    sar = prevHigh;
                if (sar < newHigh)
                    sar = newHigh;
            } else {
                // The value is stored before the update below, so bar t reports the stop projected
                // from earlier bars, and sar then becomes the stop for bar t + 1.
                out = sar;
                // The factor grows only on a new extreme. With sar 10, ep 12, af and step 0.02, a
                // high of 13 gives ep 13, af 0.04 and a next stop of 10 + 0.04 * 3 = 10.12, unless
                // one of the last two lows is lower.
                if (newHigh > ep) {
                    ep = newHigh;
                    af += step;
                    if (af > maximum)
                        af = maximum;
                }
                sar = sar + af * (ep - sar);
                if (sar > prevLow)
                    sar = prevLow;
                if (sar > newLow)
                    sar = newLow;
            }
        } else {
            // Mirror image of the long side: highs trigger the reversal and lows limit the new
            // long stop.
            if (newHigh >= sar) {
                isLong = true;
                sar = ep;
                if (sar > prevLow)
                    sar = prevLow;
                if (sar > newLow)
                    sar = newLow;
                out = sar;
                af = initialAf;
                ep = newHigh;
                sar = sar + af * (ep - sar);
                if (sar > prevLow)
                    sar = prevLow;
                if (sar > newLow)
                    sar = newLow;
            } else {
                out = sar;
                if (newLow < ep) {
                    ep = newLow;
                    af += step;
                    if (af > maximum)
                        af = maximum;
                }
                sar = sar + af * (ep - sar);
                if (sar < prevHigh)
                    sar = prevHigh;
                if (sar < newHigh)
                    sar = newHigh;
            }
        }
        c.out.real[0][t - c.start] = out;
    }
}

} // namespace quorvane::talib
