// How the abstract interface answers calls it cannot serve, and the settings it keeps.
#include <quorvane/talib.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A failed lookup is recorded but does not stop the test, and the caller then gets a null handle.
const TA_FuncHandle *handleOf(const char *name)
{
    const TA_FuncHandle *handle = nullptr;
    EXPECT_EQ(TA_GetFuncHandle(name, &handle), TA_SUCCESS) << name;
    return handle;
}

struct HolderFree {
    void operator()(TA_ParamHolder *h) const { TA_ParamHolderFree(h); }
};
using Holder = std::unique_ptr<TA_ParamHolder, HolderFree>;

// The caller owns the holder, which is freed when the returned object goes out of scope. If
// allocation fails, the result is empty and the failure has been recorded under the function's
// name.
Holder holderOf(const char *name)
{
    TA_ParamHolder *h = nullptr;
    EXPECT_EQ(TA_ParamHolderAlloc(handleOf(name), &h), TA_SUCCESS) << name;
    return Holder(h);
}

// Fixture for calls through function handles and parameter holders. Unstable periods are settings
// of the whole library, so they are reset after each test to keep them from reaching the next one.
// The buffers are members because a holder only stores pointers to them, and they must outlive the
// call.
class AbstractInterface : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(TA_Initialize(), TA_SUCCESS); }
    void TearDown() override { TA_SetUnstablePeriod(TA_FUNC_UNST_ALL, 0); }

public: // the bad-call table reaches these

    // One hundred equal bars serve indices 0 to 99, and any average over them is 50 again, which
    // makes the expected output plain.
    std::vector<double> bars = std::vector<double>(100, 50.0);
    std::vector<double> out = std::vector<double>(100, 0.0);
    std::vector<int> outInt = std::vector<int>(100, 0);
    // The value -7 marks both as not written, since a real call reports neither a negative first
    // index nor a negative count.
    int beg = -7, nb = -7;

    // An EMA holder with input and output bound, ready to call.
    Holder readyEma(int period)
    {
        // The setters' results are not checked here, and the period may be out of range: it is the
        // later call that has to refuse it.
        Holder h = holderOf("EMA");
        TA_SetInputParamRealPtr(h.get(), 0, bars.data());
        TA_SetOutputParamRealPtr(h.get(), 0, out.data());
        TA_SetOptInputParamInteger(h.get(), 0, period);
        return h;
    }

    TA_RetCode call(const Holder &h, int start, int end) { return TA_CallFunc(h.get(), start, end, &beg, &nb); }
};

// One refused request, or a tolerated one where the expected code is TA_SUCCESS. The call is a
// function rather than plain data because many rows have to build and fill a holder first, using
// the buffers of the running test.
struct BadCall {
    const char *what;
    TA_RetCode expected;
    std::function<TA_RetCode(AbstractInterface &)> call;
};

TEST_F(AbstractInterface, RefusesWhatItCannotServe)
{
    // Rows that need a holder for a single setter use a temporary one: it lives until the end of
    // the return expression, so the setter still works on a live holder. The rows whose holder
    // must survive several steps keep it in a local variable.
    const std::vector<BadCall> cases = {
        {"unknown name", TA_FUNC_NOT_FOUND,
         [](AbstractInterface &) {
             const TA_FuncHandle *h = nullptr;
             return TA_GetFuncHandle("NO_SUCH_FUNCTION", &h);
         }},
        {"names are case-sensitive", TA_FUNC_NOT_FOUND,
         [](AbstractInterface &) {
             const TA_FuncHandle *h = nullptr;
             return TA_GetFuncHandle("ema", &h);
         }},
        {"no name", TA_BAD_PARAM,
         [](AbstractInterface &) {
             const TA_FuncHandle *h = nullptr;
             return TA_GetFuncHandle(nullptr, &h);
         }},
        {"input index out of range", TA_BAD_PARAM,
         [](AbstractInterface &) {
             const TA_InputParameterInfo *info = nullptr;
             // EMA has a single input, so index 1 is the first one past the end.
             return TA_GetInputParameterInfo(handleOf("EMA"), 1, &info);
         }},
        {"option index out of range", TA_BAD_PARAM,
         [](AbstractInterface &) {
             const TA_OptInputParameterInfo *info = nullptr;
             // HT_SINE takes no options at all, so even index 0 is out of range.
             return TA_GetOptInputParameterInfo(handleOf("HT_SINE"), 0, &info);
         }},
        {"output index out of range", TA_BAD_PARAM,
         [](AbstractInterface &) {
             const TA_OutputParameterInfo *info = nullptr;
             // AROON has two outputs, at indices 0 and 1.
             return TA_GetOutputParameterInfo(handleOf("AROON"), 2, &info);
         }},
        {"real setter on a price input", TA_INVALID_PARAM_HOLDER_TYPE,
         [](AbstractInterface &t) { return TA_SetInputParamRealPtr(holderOf("ATR").get(), 0, t.bars.data()); }},
        {"price setter on a real input", TA_INVALID_PARAM_HOLDER_TYPE,
         [](AbstractInterface &t) {
             const double *b = t.bars.data();
             return TA_SetInputParamPricePtr(holderOf("EMA").get(), 0, b, b, b, b, b, nullptr);
         }},
        {"integer setter on a real input", TA_INVALID_PARAM_HOLDER_TYPE,
         [](AbstractInterface &t) { return TA_SetInputParamIntegerPtr(holderOf("EMA").get(), 0, t.outInt.data()); }},
        {"integer output setter on a real output", TA_INVALID_PARAM_HOLDER_TYPE,
         [](AbstractInterface &t) { return TA_SetOutputParamIntegerPtr(holderOf("EMA").get(), 0, t.outInt.data()); }},
        {"real output setter on an integer output", TA_INVALID_PARAM_HOLDER_TYPE,
         [](AbstractInterface &t) { return TA_SetOutputParamRealPtr(holderOf("HT_TRENDMODE").get(), 0, t.out.data()); }},
        {"real option setter on an integer option", TA_INVALID_PARAM_HOLDER_TYPE,
         [](AbstractInterface &) { return TA_SetOptInputParamReal(holderOf("EMA").get(), 0, 10.0); }},
        {"integer option setter on a real option", TA_INVALID_PARAM_HOLDER_TYPE,
         [](AbstractInterface &) { return TA_SetOptInputParamInteger(holderOf("SAR").get(), 0, 1); }},
        {"input setter index out of range", TA_BAD_PARAM,
         [](AbstractInterface &t) { return TA_SetInputParamRealPtr(holderOf("EMA").get(), 1, t.bars.data()); }},
        {"option setter index out of range", TA_BAD_PARAM,
         [](AbstractInterface &) { return TA_SetOptInputParamInteger(holderOf("EMA").get(), 1, 10); }},
        {"output setter index out of range", TA_BAD_PARAM,
         [](AbstractInterface &t) { return TA_SetOutputParamRealPtr(holderOf("EMA").get(), 1, t.out.data()); }},
        {"null input data", TA_BAD_PARAM,
         [](AbstractInterface &) { return TA_SetInputParamRealPtr(holderOf("EMA").get(), 0, nullptr); }},
        {"null output buffer", TA_BAD_PARAM,
         [](AbstractInterface &) { return TA_SetOutputParamRealPtr(holderOf("EMA").get(), 0, nullptr); }},
        {"price input lacking a flagged component", TA_BAD_PARAM,
         [](AbstractInterface &t) {
             const double *b = t.bars.data();
             // ATR needs high, low and close. Here high and low are given and close is null, so
             // the setter refuses the input at once instead of leaving it to the call.
             return TA_SetInputParamPricePtr(holderOf("ATR").get(), 0, nullptr, b, b, nullptr, nullptr, nullptr);
         }},
        {"price input with extra components", TA_SUCCESS,
         [](AbstractInterface &t) {
             const double *b = t.bars.data();
             // Components that ATR does not use may be passed as well; they are no error.
             return TA_SetInputParamPricePtr(holderOf("ATR").get(), 0, b, b, b, b, b, b);
         }},
        {"unset input", TA_INPUT_NOT_ALL_INITIALIZE,
         [](AbstractInterface &t) {
             Holder h = holderOf("EMA");
             TA_SetOutputParamRealPtr(h.get(), 0, t.out.data());
             return t.call(h, 0, 99);
         }},
        {"unset output", TA_OUTPUT_NOT_ALL_INITIALIZE,
         [](AbstractInterface &t) {
             // MAMA has two outputs and only the first is bound. One missing buffer is enough for
             // the call to be refused.
             Holder h = holderOf("MAMA");
             TA_SetInputParamRealPtr(h.get(), 0, t.bars.data());
             TA_SetOutputParamRealPtr(h.get(), 0, t.out.data());
             return t.call(h, 0, 99);
         }},
        {"negative start index", TA_OUT_OF_RANGE_START_INDEX,
         [](AbstractInterface &t) { return t.call(t.readyEma(10), -1, 99); }},
        {"end index before start index", TA_OUT_OF_RANGE_END_INDEX,
         [](AbstractInterface &t) { return t.call(t.readyEma(10), 50, 49); }},
        {"period below the range, EMA 1", TA_BAD_PARAM,
         [](AbstractInterface &t) { return t.call(t.readyEma(1), 0, 99); }},
        {"period 0", TA_BAD_PARAM, [](AbstractInterface &t) { return t.call(t.readyEma(0), 0, 99); }},
        {"period above the range", TA_BAD_PARAM,
         [](AbstractInterface &t) { return t.call(t.readyEma(100001), 0, 99); }},
        {"moving average type not in the list", TA_BAD_PARAM,
         [](AbstractInterface &t) {
             // Option 3 of BBANDS selects the moving average type, and the types run from 0 to 8,
             // so 9 is the first value outside the list. All three outputs are bound, so that the
             // option is the only thing left to refuse.
             Holder h = holderOf("BBANDS");
             TA_SetInputParamRealPtr(h.get(), 0, t.bars.data());
             for (unsigned i = 0; i < 3; ++i)
                 TA_SetOutputParamRealPtr(h.get(), i, t.out.data());
             // The setter accepts the value because it checks the option's kind and index, not its
             // range. The refusal has to come from the call.
             EXPECT_EQ(TA_SetOptInputParamInteger(h.get(), 3, 9), TA_SUCCESS);
             return t.call(h, 0, 99);
         }},
        {"real option out of range", TA_BAD_PARAM,
         [](AbstractInterface &t) {
             Holder h = holderOf("SAR");
             // SAR works on high and low alone, so the other components may stay null.
             TA_SetInputParamPricePtr(h.get(), 0, nullptr, t.bars.data(), t.bars.data(), nullptr, nullptr, nullptr);
             TA_SetOutputParamRealPtr(h.get(), 0, t.out.data());
             // Option 0 is the acceleration, which may not be negative. As with integers, the
             // setter takes the value and the call refuses it.
             EXPECT_EQ(TA_SetOptInputParamReal(h.get(), 0, -0.02), TA_SUCCESS);
             return t.call(h, 0, 99);
         }},
        {"real option not a number", TA_BAD_PARAM,
         [](AbstractInterface &t) {
             Holder h = holderOf("T3");
             TA_SetInputParamRealPtr(h.get(), 0, t.bars.data());
             TA_SetOutputParamRealPtr(h.get(), 0, t.out.data());
             // Comparisons with NaN are false, so a range test that only asks whether a value is
             // below the minimum or above the maximum would let it pass.
             TA_SetOptInputParamReal(h.get(), 1, std::nan(""));
             return t.call(h, 0, 99);
         }},
        {"no holder", TA_BAD_PARAM, [](AbstractInterface &) { return TA_SetOptInputParamInteger(nullptr, 0, 5); }},
        {"freeing no holder", TA_SUCCESS, [](AbstractInterface &) { return TA_ParamHolderFree(nullptr); }},
        {"unstable id past ALL", TA_BAD_PARAM,
         [](AbstractInterface &) { return TA_SetUnstablePeriod(static_cast<TA_FuncUnstId>(24), 5); }},
        {"unstable id NONE", TA_BAD_PARAM,
         [](AbstractInterface &) { return TA_SetUnstablePeriod(TA_FUNC_UNST_NONE, 5); }},
    };
    for (const BadCall &c : cases) {
        // Reset for every row, so that indices written by one row are not taken for the result of
        // the next.
        beg = nb = -7;
        EXPECT_EQ(c.call(*this), c.expected) << c.what;
        // Many rows never reach TA_CallFunc, and beg then keeps its mark. Once a call has written
        // it, both values must be zero, so that a caller who overlooks the return code finds
        // nothing to read.
        if (beg != -7) {
            EXPECT_TRUE(beg == 0 && nb == 0) << c.what << ": a refused call reports no elements";
        }
    }
}

TEST_F(AbstractInterface, RefusedIndexLeavesTheInfoPointerAlone)
{
    // The fixture's address serves as a recognisable non-null marker. It is only compared, never
    // read through, and shows that a refused query writes neither null nor anything else to the
    // pointer.
    const TA_OutputParameterInfo *info = reinterpret_cast<const TA_OutputParameterInfo *>(this);
    EXPECT_EQ(TA_GetOutputParameterInfo(handleOf("EMA"), 1, &info), TA_BAD_PARAM);
    EXPECT_EQ(info, reinterpret_cast<const TA_OutputParameterInfo *>(this));
}

TEST_F(AbstractInterface, RefusedOptionsGiveLookbackMinusOne)
{
    struct Case {
        int period;
        int lookback;
    };
    // EMA needs period - 1 earlier bars: 30 gives 29 and 2 gives 1. Periods 1 and 0 are below the
    // range and give -1. TA_INTEGER_DEFAULT stands for the default period of 30, hence 29 again.
    for (const Case &c : {Case{30, 29}, Case{2, 1}, Case{1, -1}, Case{0, -1}, Case{TA_INTEGER_DEFAULT, 29}}) {
        Holder h = holderOf("EMA");
        EXPECT_EQ(TA_SetOptInputParamInteger(h.get(), 0, c.period), TA_SUCCESS) << "setters do not check ranges";
        // Starts at 0, which no row expects, so a lookback that was never written fails the
        // comparison.
        int lookback = 0;
        // The return code is TA_SUCCESS even for a refused option. A caller has to look for -1 in
        // the lookback itself before using it as a size or an index.
        EXPECT_EQ(TA_GetLookback(h.get(), &lookback), TA_SUCCESS);
        EXPECT_EQ(lookback, c.lookback) << "period " << c.period;
    }
    int lookback = 0;
    EXPECT_EQ(TA_GetLookback(holderOf("EMA").get(), &lookback), TA_SUCCESS);
    EXPECT_EQ(lookback, 29) << "unset options take their defaults";
}

TEST_F(AbstractInterface, StartBeforeTheLookbackIsRaisedToIt)
{
    // Period 10 has a lookback of 9, so bar 9 is the first that can have a value.
    Holder h = readyEma(10);
    // The whole range lies before bar 9. That is not an error: the call succeeds with zero
    // elements.
    EXPECT_EQ(call(h, 5, 5), TA_SUCCESS);
    EXPECT_EQ(beg, 0);
    EXPECT_EQ(nb, 0);
    // The start moves from 0 to 9, which leaves bars 9 to 20, or 12 values. Output is packed from
    // the front of the buffer, so out[0] belongs to bar 9, not to bar 0.
    EXPECT_EQ(call(h, 0, 20), TA_SUCCESS);
    EXPECT_EQ(beg, 9);
    EXPECT_EQ(nb, 12);
    EXPECT_EQ(out[0], 50.0);
}

#ifndef QUORVANE_SYSTEM_TALIB
// TA-Lib accepts TRIX period 1 and reads outside its buffers; this library refuses it.
TEST_F(AbstractInterface, TrixPeriodOneIsRefused)
{
    Holder h = holderOf("TRIX");
    TA_SetInputParamRealPtr(h.get(), 0, bars.data());
    TA_SetOutputParamRealPtr(h.get(), 0, out.data());
    TA_SetOptInputParamInteger(h.get(), 0, 1);
    int lookback = 0;
    // The refusal must show in both places: as -1 here and as an error code from the call below.
    EXPECT_EQ(TA_GetLookback(h.get(), &lookback), TA_SUCCESS);
    EXPECT_EQ(lookback, -1);
    EXPECT_EQ(call(h, 0, 99), TA_BAD_PARAM);
}

TEST_F(AbstractInterface, ForeignHandlesAndHoldersAreRejected)
{
    // A handle counts only if it came from the library. This one is the address of a local
    // variable, and both functions that take it must notice.
    const TA_FuncHandle foreign = 3;
    const TA_FuncInfo *info = nullptr;
    EXPECT_EQ(TA_GetFuncInfo(&foreign, &info), TA_INVALID_HANDLE);
    TA_ParamHolder *holder = nullptr;
    EXPECT_EQ(TA_ParamHolderAlloc(&foreign, &holder), TA_INVALID_HANDLE);
    // A failed allocation leaves the pointer null, so the caller has nothing to free.
    EXPECT_EQ(holder, nullptr);

    // Gives the library 256 bytes of readable memory to inspect behind the holder. They lie on the
    // stack, so TA_ParamHolderFree must recognise that the block is not its own and leave it
    // alone.
    std::uint32_t notOurs[64] = {};
    TA_ParamHolder fake{notOurs};
    int lookback = 0;
    EXPECT_EQ(TA_GetLookback(&fake, &lookback), TA_INVALID_PARAM_HOLDER);
    EXPECT_EQ(TA_ParamHolderFree(&fake), TA_INVALID_PARAM_HOLDER);
}

// Values no price history reaches, refused before they can overflow an index.
TEST_F(AbstractInterface, AbsurdSizesAreRefused)
{
    EXPECT_EQ(TA_SetUnstablePeriod(TA_FUNC_UNST_ALL, 4000000000u), TA_BAD_PARAM);
    // A refused setting must not be applied in part: the value is still the 0 from initialisation.
    EXPECT_EQ(TA_GetUnstablePeriod(TA_FUNC_UNST_EMA), 0u);
    // Bars 0 to INT_MAX would be INT_MAX + 1 elements, a count that does not fit an int.
    EXPECT_EQ(call(readyEma(10), 0, INT_MAX), TA_OUT_OF_RANGE_END_INDEX);
}
#endif

TEST_F(AbstractInterface, UnstablePeriodAllReachesEveryFunction)
{
    // The loop below relies on the single functions having ids 0 to 22, and the table of bad calls
    // on 24 lying past ALL.
    ASSERT_EQ(TA_FUNC_UNST_ALL, 23);
    ASSERT_EQ(TA_SetUnstablePeriod(TA_FUNC_UNST_ALL, 20), TA_SUCCESS);
    for (int id = 0; id < TA_FUNC_UNST_ALL; ++id)
        EXPECT_EQ(TA_GetUnstablePeriod(static_cast<TA_FuncUnstId>(id)), 20u) << id;
    // Set after ALL, so RSI alone gets 3 while the others keep 20. In the opposite order ALL would
    // overwrite it.
    ASSERT_EQ(TA_SetUnstablePeriod(TA_FUNC_UNST_RSI, 3), TA_SUCCESS);
    int lookback = 0;
    TA_GetLookback(holderOf("RSI").get(), &lookback);
    // RSI with its default period of 14 needs 14 earlier bars, and its own unstable period is
    // added: 17.
    EXPECT_EQ(lookback, 14 + 3);
    TA_GetLookback(holderOf("EMA").get(), &lookback);
    EXPECT_EQ(lookback, 29 + 20);
    TA_GetLookback(holderOf("DEMA").get(), &lookback);
    // DEMA applies EMA twice, so both the lookback and the unstable period count double: 2 * 49 =
    // 98.
    EXPECT_EQ(lookback, 2 * (29 + 20)) << "DEMA follows EMA's setting";
    TA_GetLookback(holderOf("WMA").get(), &lookback);
    EXPECT_EQ(lookback, 29) << "stable functions ignore it";
    EXPECT_EQ(TA_Initialize(), TA_SUCCESS);
    EXPECT_EQ(TA_GetUnstablePeriod(TA_FUNC_UNST_RSI), 0u) << "initialising resets the settings";
}

TEST_F(AbstractInterface, ReturnCodesHaveNames)
{
    // The code is kept as an int so that the table can also hold 1234, which is no return code and
    // must get the name for unknown errors.
    struct Case {
        int code;
        const char *name;
    };
    for (const Case &c : {Case{TA_SUCCESS, "TA_SUCCESS"}, Case{TA_BAD_PARAM, "TA_BAD_PARAM"},
                          Case{TA_OUT_OF_RANGE_END_INDEX, "TA_OUT_OF_RANGE_END_INDEX"}, Case{1234, "TA_UNKNOWN_ERR"}}) {
        // Both pointers start as null, so the checks below prove that the library filled them in,
        // and for the unknown code too.
        TA_RetCodeInfo info{nullptr, nullptr};
        TA_SetRetCodeInfo(static_cast<TA_RetCode>(c.code), &info);
        ASSERT_NE(info.enumStr, nullptr);
        EXPECT_STREQ(info.enumStr, c.name);
        ASSERT_NE(info.infoStr, nullptr);
        EXPECT_GT(std::strlen(info.infoStr), 0u);
    }
}

} // namespace
