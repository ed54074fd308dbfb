// Each TA function over 5,000 daily bars through the abstract interface, default options,
// unstable period 20 as the application sets it. A second size shows the cost grows linearly.
#include <quorvane/talib.h>

#include <benchmark/benchmark.h>

#include "tests/talib/SyntheticBars.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Looked up by name at run time. A name the library does not know makes its benchmark report an
// error, while the others still run.
const char *const kFunctions[] = {
    "AD",          "ADOSC",        "ADX",        "ADXR",          "APO",
    "AROON",       "AROONOSC",     "ATR",        "AVGPRICE",      "BBANDS",
    "CCI",         "CORREL",       "DEMA",       "DX",            "EMA",
    "HT_DCPERIOD", "HT_DCPHASE",   "HT_PHASOR",  "HT_SINE",       "HT_TRENDLINE",
    "HT_TRENDMODE", "KAMA",        "LINEARREG",  "LINEARREG_ANGLE", "LINEARREG_INTERCEPT",
    "LINEARREG_SLOPE", "MAMA",     "MEDPRICE",   "MFI",           "MINUS_DI",
    "MINUS_DM",    "OBV",          "PLUS_DI",    "PLUS_DM",       "RSI",
    "SAR",         "STDDEV",       "T3",         "TEMA",          "TRANGE",
    "TRIMA",       "TRIX",         "TSF",        "TYPPRICE",      "ULTOSC",
    "VAR",         "WCLPRICE",     "WILLR",      "WMA",
};

using quorvane::talib::test::Bars;

// The fixed seed gives every function the same bars for a given length.
Bars randomWalk(int n)
{
    return quorvane::talib::test::randomWalk(n, 42);
}

void callFunction(benchmark::State &state, const char *name)
{
    const int n = static_cast<int>(state.range(0));
    // The holder keeps pointers into these columns, not copies, so bars must stay alive and
    // unresized until the last call.
    const Bars bars = randomWalk(n);
    const TA_FuncHandle *handle = nullptr;
    const TA_FuncInfo *info = nullptr;
    TA_ParamHolder *holder = nullptr;
    // The order matters: the two later calls need the handle that the first one fills in, and a
    // failure stops the chain.
    if (TA_GetFuncHandle(name, &handle) != TA_SUCCESS || TA_GetFuncInfo(handle, &info) != TA_SUCCESS ||
        TA_ParamHolderAlloc(handle, &holder) != TA_SUCCESS) {
        state.SkipWithError("function not offered");
        return;
    }
    // The first real input gets the closing prices and any further one the volumes, so that a
    // function of two series, such as CORREL, does not compare a series with itself.
    int realInputs = 0;
    for (unsigned i = 0; i < info->nbInput; ++i) {
        const TA_InputParameterInfo *in = nullptr;
        TA_GetInputParameterInfo(handle, i, &in);
        if (in->type == TA_Input_Real)
            TA_SetInputParamRealPtr(holder, i, realInputs++ == 0 ? bars.close.data() : bars.volume.data());
        else
            TA_SetInputParamPricePtr(holder, i, bars.open.data(), bars.high.data(), bars.low.data(),
                                     bars.close.data(), bars.volume.data(), nullptr);
    }
    // Room for both types is made for every output, and the type of the output decides which is
    // bound. One value per bar is the most a function writes.
    std::vector<std::vector<double>> real(info->nbOutput, std::vector<double>(static_cast<size_t>(n)));
    std::vector<std::vector<int>> integer(info->nbOutput, std::vector<int>(static_cast<size_t>(n)));
    for (unsigned i = 0; i < info->nbOutput; ++i) {
        const TA_OutputParameterInfo *out = nullptr;
        TA_GetOutputParameterInfo(handle, i, &out);
        if (out->type == TA_Output_Real)
            TA_SetOutputParamRealPtr(holder, i, real[i].data());
        else
            TA_SetOutputParamIntegerPtr(holder, i, integer[i].data());
    }
    for (auto _ : state) {
        int beg = 0, nb = 0;
        if (TA_CallFunc(holder, 0, n - 1, &beg, &nb) != TA_SUCCESS) {
            state.SkipWithError("TA_CallFunc failed");
            break;
        }
        benchmark::DoNotOptimize(beg);
        // Makes the compiler take the output arrays as read, so the writes to them count as
        // needed.
        benchmark::ClobberMemory();
    }
    // Items are bars, so with linear cost the items per second stay about equal at 5,000 and
    // 50,000 bars.
    state.SetItemsProcessed(state.iterations() * n);
    TA_ParamHolderFree(holder);
}

} // namespace

int main(int argc, char **argv)
{
    TA_Initialize();
    // Functions that carry earlier values along, such as EMA and RSI, hold back 20 more values at
    // the start.
    TA_SetUnstablePeriod(TA_FUNC_UNST_ALL, 20);
    // Registration happens at run time and must be finished before RunSpecifiedBenchmarks.
    for (const char *name : kFunctions)
        benchmark::RegisterBenchmark(name, callFunction, name)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TA_Shutdown();
    return 0;
}
