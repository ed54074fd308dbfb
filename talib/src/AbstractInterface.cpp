// The C entry points: function lookup, parameter holders and the generic call.
#include "FunctionTable.h"
#include "UnstablePeriods.h"

#include <quorvane/talib_api.h>

#include <climits>
#include <cstdint>
#include <new>

using namespace quorvane::talib;

namespace {

// dataOf() accepts hidden data only while this value stands in its magic field, and
// TA_ParamHolderFree clears that field.
constexpr std::uint32_t kHolderMagic = 0x51565441; // "QVTA"

// The pointers are the caller's and the data is not copied, so the series must outlive the calls
// made with the holder. Which member is filled follows from the input's type; the flag tells
// TA_CallFunc that one was.
struct InputSlot {
    bool set = false;
    const double *real = nullptr;
    const int *integer = nullptr;
    // Prices the function does not ask for stay null. Open interest is kept here but not handed on
    // to the function.
    const double *price[6] = {}; // open, high, low, close, volume, open interest
};

struct OutputSlot {
    bool set = false;
    double *real = nullptr;
    int *integer = nullptr;
};

struct HolderData {
    std::uint32_t magic = kHolderMagic;
    const FunctionDef *def = nullptr;
    InputSlot inputs[kMaxInputs];
    // Integer options are held as doubles too; every 32-bit int, TA_INTEGER_DEFAULT included,
    // converts exactly, so the equality tests in resolveOptions() hold.
    double options[kMaxOptions] = {};
    OutputSlot outputs[kMaxOutputs];
};

// Both the public wrapper and its hidden part live in one allocation.
struct Holder {
    // Must stay the first member: TA_ParamHolderFree casts the address of pub back to the whole
    // Holder.
    TA_ParamHolder pub;
    HolderData data;
};

// Returns null for null params, missing hidden data or a wrong mark. The result is writable even
// from a const holder, because hiddenData is a plain void pointer.
HolderData *dataOf(const TA_ParamHolder *params)
{
    if (!params || !params->hiddenData)
        return nullptr;
    auto *data = static_cast<HolderData *>(params->hiddenData);
    return data->magic == kHolderMagic ? data : nullptr;
}

// Callers must return on failure before touching data, since for null params it is not assigned at
// all.
TA_RetCode holderCheck(const TA_ParamHolder *params, HolderData *&data)
{
    if (!params)
        return TA_BAD_PARAM;
    data = dataOf(params);
    return data ? TA_SUCCESS : TA_INVALID_PARAM_HOLDER;
}

// The options as the function will use them: defaults substituted, every value in range.
bool resolveOptions(const HolderData &h, double *values)
{
    const TA_FuncInfo &info = h.def->info;
    for (unsigned i = 0; i < info.nbOptInput; ++i) {
        const TA_OptInputParameterInfo &o = h.def->options[i];
        double v = h.options[i];
        switch (o.type) {
        case TA_OptInput_IntegerRange: {
            // The default is swapped in before the range check, because INT_MIN lies below
            // TA_INTEGER_MIN and would otherwise be refused.
            if (v == TA_INTEGER_DEFAULT)
                v = o.defaultValue;
            const auto *r = static_cast<const TA_IntegerRange *>(o.dataSet);
            if (v < r->min || v > r->max)
                return false;
            break;
        }
        case TA_OptInput_IntegerList: {
            if (v == TA_INTEGER_DEFAULT)
                v = o.defaultValue;
            const auto *l = static_cast<const TA_IntegerList *>(o.dataSet);
            bool listed = false;
            for (unsigned k = 0; k < l->nbElement; ++k)
                listed = listed || l->data[k].value == v;
            if (!listed)
                return false;
            break;
        }
        case TA_OptInput_RealRange: {
            if (v == TA_REAL_DEFAULT)
                v = o.defaultValue;
            const auto *r = static_cast<const TA_RealRange *>(o.dataSet);
            // Written as a negated "inside" test so that NaN, for which both comparisons are
            // false, is refused.
            if (!(v >= r->min && v <= r->max))
                return false;
            break;
        }
        case TA_OptInput_RealList: {
            if (v == TA_REAL_DEFAULT)
                v = o.defaultValue;
            const auto *l = static_cast<const TA_RealList *>(o.dataSet);
            bool listed = false;
            for (unsigned k = 0; k < l->nbElement; ++k)
                listed = listed || l->data[k].value == v;
            if (!listed)
                return false;
            break;
        }
        }
        // The array fills up option by option, so after a false return it may be only partly
        // written and must not be used.
        values[i] = v;
    }
    return true;
}

int lookbackOf(const HolderData &h, const double *values, int unstable)
{
    return h.def->lookback(values, unstable);
}

} // namespace

namespace {
// The description of one parameter of a function, shared by the three kinds of parameter.
template <class Info, class Count, class Array>
TA_RetCode parameterInfo(const TA_FuncHandle *handle, unsigned int paramIndex, const Info **info, Count count,
                         Array array)
{
    if (!handle || !info)
        return TA_BAD_PARAM;
    const FunctionDef *def = functionOfHandle(handle);
    if (!def)
        return TA_INVALID_HANDLE;
    // The count and the array are member pointers chosen by the three callers; they must name the
    // same kind of parameter, or the bound would not fit the array.
    if (paramIndex >= def->info.*count)
        return TA_BAD_PARAM;
    *info = &(def->*array)[paramIndex];
    return TA_SUCCESS;
}
} // namespace

// Stores one input or output series pointer after checking the holder, the index and the kind.
template <class SlotArray, class Slot, class Info, class Type, class Pointer>
TA_RetCode setSeries(TA_ParamHolder *params, unsigned int paramIndex, Pointer value, unsigned int TA_FuncInfo::*count,
                     const Info *FunctionDef::*infos, SlotArray HolderData::*slots, Pointer Slot::*field, Type expected)
{
    HolderData *h;
    if (TA_RetCode rc = holderCheck(params, h); rc != TA_SUCCESS)
        return rc;
    if (paramIndex >= h->def->info.*count)
        return TA_BAD_PARAM;
    if ((h->def->*infos)[paramIndex].type != expected)
        return TA_INVALID_PARAM_HOLDER_TYPE;
    // Null is refused, so a slot marked as set through here holds a non-null pointer.
    if (!value)
        return TA_BAD_PARAM;
    Slot &slot = (h->*slots)[paramIndex];
    slot.*field = value;
    slot.set = true;
    return TA_SUCCESS;
}

// Stores one option after checking the holder, the index and that the option is of one of the two kinds.
static TA_RetCode setOption(TA_ParamHolder *params, unsigned int paramIndex, double value, TA_OptInputParameterType range,
                     TA_OptInputParameterType list)
{
    HolderData *h;
    if (TA_RetCode rc = holderCheck(params, h); rc != TA_SUCCESS)
        return rc;
    if (paramIndex >= h->def->info.nbOptInput)
        return TA_BAD_PARAM;
    const TA_OptInputParameterType type = h->def->options[paramIndex].type;
    if (type != range && type != list)
        return TA_INVALID_PARAM_HOLDER_TYPE;
    // The value itself is not checked here; resolveOptions() does that in TA_GetLookback and
    // TA_CallFunc, where the default markers are replaced as well.
    h->options[paramIndex] = value;
    return TA_SUCCESS;
}

extern "C" {

TA_RetCode TA_Initialize(void)
{
    resetUnstablePeriods();
    return TA_SUCCESS;
}

// Releases nothing: holders still have to be freed one by one through TA_ParamHolderFree.
TA_RetCode TA_Shutdown(void) { return TA_SUCCESS; }

const char *TA_GetVersionString(void) { return "0.4.0 (Quorvane)"; }

TA_RetCode TA_GetFuncHandle(const char *name, const TA_FuncHandle **handle)
{
    if (!name || !handle)
        return TA_BAD_PARAM;
    const FunctionDef *def = findFunction(name);
    if (!def)
        return TA_FUNC_NOT_FOUND;
    *handle = def->info.handle;
    return TA_SUCCESS;
}

TA_RetCode TA_GetFuncInfo(const TA_FuncHandle *handle, const TA_FuncInfo **funcInfo)
{
    if (!handle || !funcInfo)
        return TA_BAD_PARAM;
    const FunctionDef *def = functionOfHandle(handle);
    if (!def)
        return TA_INVALID_HANDLE;
    *funcInfo = &def->info;
    return TA_SUCCESS;
}


TA_RetCode TA_GetInputParameterInfo(const TA_FuncHandle *handle, unsigned int paramIndex,
                                    const TA_InputParameterInfo **info)
{
    return parameterInfo(handle, paramIndex, info, &TA_FuncInfo::nbInput, &FunctionDef::inputs);
}

TA_RetCode TA_GetOptInputParameterInfo(const TA_FuncHandle *handle, unsigned int paramIndex,
                                       const TA_OptInputParameterInfo **info)
{
    return parameterInfo(handle, paramIndex, info, &TA_FuncInfo::nbOptInput, &FunctionDef::options);
}

TA_RetCode TA_GetOutputParameterInfo(const TA_FuncHandle *handle, unsigned int paramIndex,
                                     const TA_OutputParameterInfo **info)
{
    return parameterInfo(handle, paramIndex, info, &TA_FuncInfo::nbOutput, &FunctionDef::outputs);
}

TA_RetCode TA_ParamHolderAlloc(const TA_FuncHandle *handle, TA_ParamHolder **allocatedParams)
{
    if (!handle || !allocatedParams)
        return TA_BAD_PARAM;
    *allocatedParams = nullptr;
    const FunctionDef *def = functionOfHandle(handle);
    if (!def)
        return TA_INVALID_HANDLE;
    // The non-throwing form reports lack of memory as null, which becomes TA_ALLOC_ERR; an
    // exception must not leave a C entry point.
    auto *holder = new (std::nothrow) Holder;
    if (!holder)
        return TA_ALLOC_ERR;
    // The wrapper points into its own allocation, so a Holder must not be copied: the copy's
    // pointer would still lead to the first one.
    holder->pub.hiddenData = &holder->data;
    holder->data.def = def;
    // Options start with their defaults, so callers need to set only those they want changed,
    // while each input and output must be set.
    for (unsigned i = 0; i < def->info.nbOptInput; ++i)
        holder->data.options[i] = def->options[i].defaultValue;
    *allocatedParams = &holder->pub;
    return TA_SUCCESS;
}

// Null is accepted and counts as success, as with free(). A holder without the expected mark is
// reported and not deleted.
TA_RetCode TA_ParamHolderFree(TA_ParamHolder *params)
{
    if (!params)
        return TA_SUCCESS;
    HolderData *data = dataOf(params);
    if (!data)
        return TA_INVALID_PARAM_HOLDER;
    data->magic = 0;
    // The argument is the address of pub at the start of the Holder, so the cast yields the
    // pointer that new returned.
    delete reinterpret_cast<Holder *>(params);
    return TA_SUCCESS;
}

TA_RetCode TA_SetInputParamIntegerPtr(TA_ParamHolder *params, unsigned int paramIndex, const TA_Integer *value)
{
    return setSeries(params, paramIndex, value, &TA_FuncInfo::nbInput, &FunctionDef::inputs, &HolderData::inputs,
                     &InputSlot::integer, TA_Input_Integer);
}

TA_RetCode TA_SetInputParamRealPtr(TA_ParamHolder *params, unsigned int paramIndex, const TA_Real *value)
{
    return setSeries(params, paramIndex, value, &TA_FuncInfo::nbInput, &FunctionDef::inputs, &HolderData::inputs,
                     &InputSlot::real, TA_Input_Real);
}

TA_RetCode TA_SetInputParamPricePtr(TA_ParamHolder *params, unsigned int paramIndex, const TA_Real *open,
                                    const TA_Real *high, const TA_Real *low, const TA_Real *close,
                                    const TA_Real *volume, const TA_Real *openInterest)
{
    HolderData *h;
    if (TA_RetCode rc = holderCheck(params, h); rc != TA_SUCCESS)
        return rc;
    if (paramIndex >= h->def->info.nbInput)
        return TA_BAD_PARAM;
    const TA_InputParameterInfo &info = h->def->inputs[paramIndex];
    if (info.type != TA_Input_Price)
        return TA_INVALID_PARAM_HOLDER_TYPE;
    // The order here, in the flags and in InputSlot::price must agree, since one index links all
    // three; TA_CallFunc relies on it too, taking price[3] as the close.
    const TA_Real *given[6] = {open, high, low, close, volume, openInterest};
    const TA_InputFlags flags[6] = {TA_IN_PRICE_OPEN,   TA_IN_PRICE_HIGH,   TA_IN_PRICE_LOW,
                                    TA_IN_PRICE_CLOSE,  TA_IN_PRICE_VOLUME, TA_IN_PRICE_OPENINTEREST};
    InputSlot &slot = h->inputs[paramIndex];
    // All needed prices are checked before any is stored, so a refused call leaves the slot
    // unchanged.
    for (int k = 0; k < 6; ++k)
        if ((info.flags & flags[k]) && !given[k])
            return TA_BAD_PARAM;
    // A price the function does not ask for is dropped even when passed. DirectionalSums takes a
    // null close as the sign to keep no true range, so a spare pointer must not get through.
    for (int k = 0; k < 6; ++k)
        slot.price[k] = (info.flags & flags[k]) ? given[k] : nullptr;
    slot.set = true;
    return TA_SUCCESS;
}

TA_RetCode TA_SetOptInputParamInteger(TA_ParamHolder *params, unsigned int paramIndex, TA_Integer optInValue)
{
    return setOption(params, paramIndex, optInValue, TA_OptInput_IntegerRange, TA_OptInput_IntegerList);
}

TA_RetCode TA_SetOptInputParamReal(TA_ParamHolder *params, unsigned int paramIndex, TA_Real optInValue)
{
    return setOption(params, paramIndex, optInValue, TA_OptInput_RealRange, TA_OptInput_RealList);
}

TA_RetCode TA_SetOutputParamIntegerPtr(TA_ParamHolder *params, unsigned int paramIndex, TA_Integer *out)
{
    return setSeries(params, paramIndex, out, &TA_FuncInfo::nbOutput, &FunctionDef::outputs, &HolderData::outputs,
                     &OutputSlot::integer, TA_Output_Integer);
}

TA_RetCode TA_SetOutputParamRealPtr(TA_ParamHolder *params, unsigned int paramIndex, TA_Real *out)
{
    return setSeries(params, paramIndex, out, &TA_FuncInfo::nbOutput, &FunctionDef::outputs, &HolderData::outputs,
                     &OutputSlot::real, TA_Output_Real);
}

// Refused options are not an error here: the call returns TA_SUCCESS with a lookback of -1, so
// callers must look at both. Inputs and outputs need not be set yet.
TA_RetCode TA_GetLookback(const TA_ParamHolder *params, TA_Integer *lookback)
{
    HolderData *h;
    if (TA_RetCode rc = holderCheck(params, h); rc != TA_SUCCESS)
        return rc;
    if (!lookback)
        return TA_BAD_PARAM;
    double values[kMaxOptions];
    *lookback = resolveOptions(*h, values) ? lookbackOf(*h, values, unstablePeriod(h->def->unstableId)) : -1;
    return TA_SUCCESS;
}

TA_RetCode TA_CallFunc(const TA_ParamHolder *params, TA_Integer startIdx, TA_Integer endIdx,
                       TA_Integer *outBegIdx, TA_Integer *outNbElement)
{
    HolderData *h;
    if (TA_RetCode rc = holderCheck(params, h); rc != TA_SUCCESS)
        return rc;
    // Once these pointers are known to be non-null, both results are cleared, so that a later
    // failure reports zero elements.
    if (!outBegIdx || !outNbElement)
        return TA_BAD_PARAM;
    *outBegIdx = 0;
    *outNbElement = 0;
    const FunctionDef &def = *h->def;
    for (unsigned i = 0; i < def.info.nbInput; ++i)
        if (!h->inputs[i].set)
            return TA_INPUT_NOT_ALL_INITIALIZE;
    for (unsigned i = 0; i < def.info.nbOutput; ++i)
        if (!h->outputs[i].set)
            return TA_OUTPUT_NOT_ALL_INITIALIZE;
    if (startIdx < 0)
        return TA_OUT_OF_RANGE_START_INDEX;
    // INT_MAX is refused too: the bar loops count up to endIdx inclusive.
    if (endIdx < 0 || endIdx < startIdx || endIdx == INT_MAX)
        return TA_OUT_OF_RANGE_END_INDEX;

    Call call;
    // The call's opt pointer will refer to this array, so it must live until def.run() returns.
    double values[kMaxOptions];
    if (!resolveOptions(*h, values))
        return TA_BAD_PARAM;
    // Read once: the lookback and the computation must agree even if a setting changes.
    call.unstable = unstablePeriod(def.unstableId);
    const int lookback = lookbackOf(*h, values, call.unstable);
    if (lookback < 0)
        return TA_BAD_PARAM;
    // The first output needs that many earlier bars. For a 14-bar ADX with no unstable period the
    // lookback is 27, so a request for bars 0 to 99 starts at bar 27 and yields 99 - 27 + 1 = 73
    // values.
    if (startIdx < lookback)
        startIdx = lookback;
    // Too little history is not an error: the call succeeds with zero elements.
    if (startIdx > endIdx)
        return TA_SUCCESS;

    // Real inputs are numbered on their own, since a price input may stand between them: in the
    // order real, price, real, the last goes to real[1], not real[2].
    int realInputs = 0;
    for (unsigned i = 0; i < def.info.nbInput; ++i) {
        const InputSlot &s = h->inputs[i];
        switch (def.inputs[i].type) {
        case TA_Input_Price:
            // Only non-null prices are copied, so that with several price inputs one does not
            // erase what another supplied.
            if (s.price[0])
                call.in.open = s.price[0];
            if (s.price[1])
                call.in.high = s.price[1];
            if (s.price[2])
                call.in.low = s.price[2];
            if (s.price[3])
                call.in.close = s.price[3];
            if (s.price[4])
                call.in.volume = s.price[4];
            break;
        case TA_Input_Real:
            call.in.real[realInputs++] = s.real;
            break;
        case TA_Input_Integer:
            return TA_INTERNAL_ERROR; // no offered function takes one
        }
    }
    for (unsigned i = 0; i < def.info.nbOutput; ++i) {
        call.out.real[i] = h->outputs[i].real;
        call.out.integer[i] = h->outputs[i].integer;
    }
    call.start = startIdx;
    call.end = endIdx;
    call.opt = values;
    // No exception may pass into C callers. After a failure the buffers may be partly written, yet
    // the reported count is still 0.
    try {
        def.run(call);
    } catch (const std::bad_alloc &) {
        return TA_ALLOC_ERR;
    } catch (...) {
        return TA_INTERNAL_ERROR;
    }
    *outBegIdx = startIdx;
    *outNbElement = endIdx - startIdx + 1;
    return TA_SUCCESS;
}

} // extern "C"
