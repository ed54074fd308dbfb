// Single-bar price averages.
#include "Indicators.h"

namespace quorvane::talib {

// Each average uses its own bar alone, so no earlier bars are needed and output slot 0 belongs to
// bar c.start.
int lookback_AVGPRICE(const double *, int) { return 0; }
int lookback_MEDPRICE(const double *, int) { return 0; }
int lookback_TYPPRICE(const double *, int) { return 0; }
int lookback_WCLPRICE(const double *, int) { return 0; }

void run_AVGPRICE(const Call &c)
{
    const Inputs &in = c.in;
    for (int t = c.start; t <= c.end; ++t)
        c.out.real[0][t - c.start] = (in.open[t] + in.high[t] + in.low[t] + in.close[t]) / 4.0;
}

void run_MEDPRICE(const Call &c)
{
    const Inputs &in = c.in;
    for (int t = c.start; t <= c.end; ++t)
        c.out.real[0][t - c.start] = (in.high[t] + in.low[t]) / 2.0;
}

// The three prices weigh the same: high 12, low 8 and close 10 give 30 / 3 = 10.
void run_TYPPRICE(const Call &c)
{
    const Inputs &in = c.in;
    for (int t = c.start; t <= c.end; ++t)
        c.out.real[0][t - c.start] = (in.high[t] + in.low[t] + in.close[t]) / 3.0;
}

// The close counts twice, hence the divisor of 4: high 12, low 8 and close 11 give (12 + 8 + 22) /
// 4 = 10.5.
void run_WCLPRICE(const Call &c)
{
    const Inputs &in = c.in;
    for (int t = c.start; t <= c.end; ++t)
        c.out.real[0][t - c.start] = (in.high[t] + in.low[t] + in.close[t] * 2.0) / 4.0;
}

} // namespace quorvane::talib
