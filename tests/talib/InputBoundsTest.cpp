// A function may read only the bars [startIdx - lookback, endIdx]: poisoning every bar outside
// that range must not change a single output.
#include "SyntheticBars.h"
#include "VectorFiles.h"

#include <quorvane/talib.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using quorvane::talib::test::Bars;

// The fixed seed gives the same bars on each run, so a failure can be repeated.
Bars randomWalk(int n)
{
    return quorvane::talib::test::randomWalk(n, 0x9E3779B97F4A7C15ull);
}

// The defaults describe a run that never reached the function, so a failed lookup is seen as a
// failure and not as an empty success.
struct Outcome {
    TA_RetCode rc = TA_BAD_PARAM;
    int beg = -1, nb = -1;
    std::vector<std::vector<double>> real;
    std::vector<std::vector<int>> integer;
};

// Calls any function by name, binding inputs and outputs from the library's own description of it.
// Options are left unset and so take their defaults.
Outcome run(const char *name, const Bars &b, int start, int end)
{
    Outcome o;
    const TA_FuncHandle *handle = nullptr;
    const TA_FuncInfo *info = nullptr;
    TA_ParamHolder *h = nullptr;
    if (TA_GetFuncHandle(name, &handle) != TA_SUCCESS || TA_GetFuncInfo(handle, &info) != TA_SUCCESS ||
        TA_ParamHolderAlloc(handle, &h) != TA_SUCCESS)
        return o;
    int realInputs = 0;
    for (unsigned i = 0; i < info->nbInput; ++i) {
        const TA_InputParameterInfo *in = nullptr;
        TA_GetInputParameterInfo(handle, i, &in);
        // A function with two real inputs gets close first and volume second; price inputs get all
        // components except open interest.
        if (in->type == TA_Input_Real)
            TA_SetInputParamRealPtr(h, i, realInputs++ == 0 ? b.close.data() : b.volume.data());
        else
            TA_SetInputParamPricePtr(h, i, b.open.data(), b.high.data(), b.low.data(), b.close.data(),
                                     b.volume.data(), nullptr);
    }
    // The buffers hold exactly the requested bars, 31 for 200 to 230. Each output gets a vector of
    // both kinds, and the one not bound stays zero.
    const size_t n = static_cast<size_t>(end - start + 1);
    o.real.assign(info->nbOutput, std::vector<double>(n, 0.0));
    o.integer.assign(info->nbOutput, std::vector<int>(n, 0));
    for (unsigned i = 0; i < info->nbOutput; ++i) {
        const TA_OutputParameterInfo *out = nullptr;
        TA_GetOutputParameterInfo(handle, i, &out);
        if (out->type == TA_Output_Real)
            TA_SetOutputParamRealPtr(h, i, o.real[i].data());
        else
            TA_SetOutputParamIntegerPtr(h, i, o.integer[i].data());
    }
    o.rc = TA_CallFunc(h, start, end, &o.beg, &o.nb);
    TA_ParamHolderFree(h);
    return o;
}

int lookbackOf(const char *name)
{
    const TA_FuncHandle *handle = nullptr;
    TA_ParamHolder *h = nullptr;
    int lookback = -1;
    if (TA_GetFuncHandle(name, &handle) == TA_SUCCESS && TA_ParamHolderAlloc(handle, &h) == TA_SUCCESS)
        TA_GetLookback(h, &lookback);
    // The holder is still null if a lookup failed, and freeing null is allowed.
    TA_ParamHolderFree(h);
    return lookback;
}

class InputBounds : public ::testing::TestWithParam<int> {
protected:
    // The unstable period lengthens the lookback, so it must be set before lookbackOf is asked.
    void SetUp() override { ASSERT_EQ(TA_SetUnstablePeriod(TA_FUNC_UNST_ALL, GetParam()), TA_SUCCESS); }
    void TearDown() override { TA_SetUnstablePeriod(TA_FUNC_UNST_ALL, 0); }
};

TEST_P(InputBounds, NoFunctionReadsOutsideItsRange)
{
    const Bars clean = randomWalk(400);
    const int start = 200, end = 230;
    for (const QString &function : quorvane::talib::test::vectorFunctions()) {
        const std::string name = function.toStdString();
        const int lookback = lookbackOf(name.c_str());
        ASSERT_GE(lookback, 0) << name;
        // Otherwise the library would raise the start, and the range under test would no longer
        // begin at bar 200.
        ASSERT_LE(lookback, start) << name;
        Bars poisoned = clean;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // With EMA's default period of 30 and unstable period 20 the lookback is 49, so bars 151
        // to 230 stay intact and the rest become NaN.
        for (std::vector<double> *series : {&poisoned.open, &poisoned.high, &poisoned.low, &poisoned.close, &poisoned.volume})
            for (int i = 0; i < static_cast<int>(series->size()); ++i)
                if (i < start - lookback || i > end)
                    (*series)[static_cast<size_t>(i)] = nan;

        const Outcome want = run(name.c_str(), clean, start, end);
        const Outcome got = run(name.c_str(), poisoned, start, end);
        ASSERT_EQ(want.rc, TA_SUCCESS) << name;
        ASSERT_EQ(got.rc, TA_SUCCESS) << name;
        EXPECT_EQ(got.beg, start) << name;
        EXPECT_EQ(got.nb, end - start + 1) << name;
        for (size_t k = 0; k < want.real.size(); ++k)
            for (size_t i = 0; i < want.real[k].size(); ++i) {
                // NaN spreads through arithmetic but can vanish in a comparison, so the values are
                // also compared with the clean run.
                EXPECT_FALSE(std::isnan(got.real[k][i])) << name << " output " << k << " bar " << start + i;
                // Exact equality is right here, as both runs do the same arithmetic on the same
                // bars.
                EXPECT_EQ(got.real[k][i], want.real[k][i]) << name << " output " << k << " bar " << start + i;
            }
        EXPECT_EQ(got.integer, want.integer) << name;
    }
}

// The second value moves the permitted range further back for functions with an unstable period.
INSTANTIATE_TEST_SUITE_P(UnstablePeriods, InputBounds, ::testing::Values(0, 20));

} // namespace
