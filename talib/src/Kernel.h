// What an indicator implementation sees: inputs and outputs already checked and resolved,
// option values validated against their declared ranges, and startIdx raised to the lookback
// (so every input read lies in [start - lookback, end]).
#pragma once

namespace quorvane::talib {

struct Inputs {
    const double *open = nullptr;
    const double *high = nullptr;
    const double *low = nullptr;
    const double *close = nullptr;
    const double *volume = nullptr;
    const double *real[2] = {nullptr, nullptr};
};

struct Outputs {
    double *real[3] = {nullptr, nullptr, nullptr};
    int *integer[3] = {nullptr, nullptr, nullptr};
};

struct Call {
    int start = 0; // first output bar, >= lookback
    int end = 0;   // last output bar, >= start
    int unstable = 0;
    const double *opt = nullptr; // option values by option index; integers are exact
    Inputs in;
    Outputs out;
};

// Returns -1 when the function cannot compute for these options.
using LookbackFn = int (*)(const double *opt, int unstable);
// Writes end - start + 1 values to each output, out[0] being bar start.
using RunFn = void (*)(const Call &call);

inline int optInt(const double *opt, int i) { return static_cast<int>(opt[i]); }

} // namespace quorvane::talib
