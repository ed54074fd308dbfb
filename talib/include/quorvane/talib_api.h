/*
 * Quorvane's technical-analysis library: the abstract calling interface of TA-Lib
 * (function handles looked up by name, parameter holders, TA_CallFunc), with the
 * same names, types, enum values and flags, so that code written against it also
 * builds against an installed TA-Lib. Only the subset the indicators use is offered.
 *
 * Include <quorvane/talib.h> rather than this file; it picks this header or the
 * installed one.
 */
#ifndef QUORVANE_TALIB_API_H
#define QUORVANE_TALIB_API_H

#include <limits.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef double TA_Real;
typedef int TA_Integer;

/* One above INT_MIN, so that no value in range can be mistaken for TA_INTEGER_DEFAULT.
   TA_REAL_DEFAULT likewise lies below TA_REAL_MIN. */
#define TA_INTEGER_MIN (INT_MIN + 1)
#define TA_INTEGER_MAX (INT_MAX)
#define TA_REAL_MIN (-3e+37)
#define TA_REAL_MAX (3e+37)
/* Passing these as an option value selects the option's default. */
#define TA_INTEGER_DEFAULT (INT_MIN)
#define TA_REAL_DEFAULT (-4e+37)

/* Zero is the one success value, and it does not promise output: TA_CallFunc also returns it, with
   a count of 0, when the requested bars all lie before the lookback. */
typedef enum {
    TA_SUCCESS = 0,
    TA_LIB_NOT_INITIALIZE = 1,
    TA_BAD_PARAM = 2,
    TA_ALLOC_ERR = 3,
    TA_GROUP_NOT_FOUND = 4,
    TA_FUNC_NOT_FOUND = 5,
    TA_INVALID_HANDLE = 6,
    TA_INVALID_PARAM_HOLDER = 7,
    TA_INVALID_PARAM_HOLDER_TYPE = 8,
    TA_INVALID_PARAM_FUNCTION = 9,
    TA_INPUT_NOT_ALL_INITIALIZE = 10,
    TA_OUTPUT_NOT_ALL_INITIALIZE = 11,
    TA_OUT_OF_RANGE_START_INDEX = 12,
    TA_OUT_OF_RANGE_END_INDEX = 13,
    TA_INVALID_LIST_TYPE = 14,
    TA_BAD_OBJECT = 15,
    TA_NOT_SUPPORTED = 16,
    TA_INTERNAL_ERROR = 5000,
    TA_UNKNOWN_ERR = 0xFFFF
} TA_RetCode;

typedef struct TA_RetCodeInfo {
    const char *enumStr;
    const char *infoStr;
} TA_RetCodeInfo;

void TA_SetRetCodeInfo(TA_RetCode theRetCode, TA_RetCodeInfo *retCodeInfo);

TA_RetCode TA_Initialize(void);
TA_RetCode TA_Shutdown(void);
const char *TA_GetVersionString(void);

/* Functions whose early outputs depend on how much history they were given.
 * TA_FUNC_UNST_ALL (23) addresses all of them at once. */
typedef enum {
    TA_FUNC_UNST_ADX = 0,
    TA_FUNC_UNST_ADXR = 1,
    TA_FUNC_UNST_ATR = 2,
    TA_FUNC_UNST_CMO = 3,
    TA_FUNC_UNST_DX = 4,
    TA_FUNC_UNST_EMA = 5,
    TA_FUNC_UNST_HT_DCPERIOD = 6,
    TA_FUNC_UNST_HT_DCPHASE = 7,
    TA_FUNC_UNST_HT_PHASOR = 8,
    TA_FUNC_UNST_HT_SINE = 9,
    TA_FUNC_UNST_HT_TRENDLINE = 10,
    TA_FUNC_UNST_HT_TRENDMODE = 11,
    TA_FUNC_UNST_KAMA = 12,
    TA_FUNC_UNST_MAMA = 13,
    TA_FUNC_UNST_MFI = 14,
    TA_FUNC_UNST_MINUS_DI = 15,
    TA_FUNC_UNST_MINUS_DM = 16,
    TA_FUNC_UNST_NATR = 17,
    TA_FUNC_UNST_PLUS_DI = 18,
    TA_FUNC_UNST_PLUS_DM = 19,
    TA_FUNC_UNST_RSI = 20,
    TA_FUNC_UNST_STOCHRSI = 21,
    TA_FUNC_UNST_T3 = 22,
    TA_FUNC_UNST_ALL = 23,
    TA_FUNC_UNST_NONE = -1
} TA_FuncUnstId;

/* The setting is read at each TA_GetLookback and TA_CallFunc, not stored in a holder, so a change
   also affects holders that already exist. A period of 10 raises the lookback of a 14-bar ADX from
   27 to 37. */
TA_RetCode TA_SetUnstablePeriod(TA_FuncUnstId id, unsigned int unstablePeriod);
unsigned int TA_GetUnstablePeriod(TA_FuncUnstId id);

typedef enum {
    TA_MAType_SMA = 0,
    TA_MAType_EMA = 1,
    TA_MAType_WMA = 2,
    TA_MAType_DEMA = 3,
    TA_MAType_TEMA = 4,
    TA_MAType_TRIMA = 5,
    TA_MAType_KAMA = 6,
    TA_MAType_MAMA = 7,
    TA_MAType_T3 = 8
} TA_MAType;

/* Callers pass handles on by pointer, as TA_GetFuncHandle or the handle field of TA_FuncInfo gives
   them. */
typedef unsigned int TA_FuncHandle;

typedef int TA_FuncFlags;
#define TA_FUNC_FLG_OVERLAP 0x01000000
#define TA_FUNC_FLG_VOLUME 0x04000000
#define TA_FUNC_FLG_UNST_PER 0x08000000
#define TA_FUNC_FLG_CANDLESTICK 0x10000000

typedef struct TA_FuncInfo {
    const char *name;
    const char *group;
    const char *hint;
    const char *camelCaseName;
    TA_FuncFlags flags;
    /* The three counts bound paramIndex in the matching calls: with nbInput 2, indexes 0 and 1 are
       accepted and 2 gives TA_BAD_PARAM. */
    unsigned int nbInput;
    unsigned int nbOptInput;
    unsigned int nbOutput;
    const TA_FuncHandle *handle;
} TA_FuncInfo;

TA_RetCode TA_GetFuncHandle(const char *name, const TA_FuncHandle **handle);
TA_RetCode TA_GetFuncInfo(const TA_FuncHandle *handle, const TA_FuncInfo **funcInfo);

/* The type fixes the one setter an input accepts; another setter returns
   TA_INVALID_PARAM_HOLDER_TYPE. */
typedef enum {
    TA_Input_Price = 0,
    TA_Input_Real = 1,
    TA_Input_Integer = 2
} TA_InputParameterType;

/* Decides two things: whether the integer or the real setter applies, and which struct dataSet
   points to. */
typedef enum {
    TA_OptInput_RealRange = 0,
    TA_OptInput_RealList = 1,
    TA_OptInput_IntegerRange = 2,
    TA_OptInput_IntegerList = 3
} TA_OptInputParameterType;

typedef enum {
    TA_Output_Real = 0,
    TA_Output_Integer = 1
} TA_OutputParameterType;

/* On a price input these bits name the series the function needs. High, low and close give 0x02 |
   0x04 | 0x08 = 0x0E; those pointers must not be null, and the others are ignored. */
typedef int TA_InputFlags;
#define TA_IN_PRICE_OPEN 0x00000001
#define TA_IN_PRICE_HIGH 0x00000002
#define TA_IN_PRICE_LOW 0x00000004
#define TA_IN_PRICE_CLOSE 0x00000008
#define TA_IN_PRICE_VOLUME 0x00000010
#define TA_IN_PRICE_OPENINTEREST 0x00000020
#define TA_IN_PRICE_TIMESTAMP 0x00000040

typedef int TA_OptInputFlags;
#define TA_OPTIN_IS_PERCENT 0x00100000
#define TA_OPTIN_IS_DEGREE 0x00200000
#define TA_OPTIN_IS_CURRENCY 0x00400000
#define TA_OPTIN_ADVANCED 0x01000000

typedef int TA_OutputFlags;
#define TA_OUT_LINE 0x00000001
#define TA_OUT_DOT_LINE 0x00000002
#define TA_OUT_DASH_LINE 0x00000004
#define TA_OUT_DOT 0x00000008
#define TA_OUT_HISTO 0x00000010
#define TA_OUT_PATTERN_BOOL 0x00000020
#define TA_OUT_PATTERN_BULL_BEAR 0x00000040
#define TA_OUT_PATTERN_STRENGTH 0x00000080
#define TA_OUT_POSITIVE 0x00000100
#define TA_OUT_NEGATIVE 0x00000200
#define TA_OUT_ZERO 0x00000400
#define TA_OUT_UPPER_LIMIT 0x00000800
#define TA_OUT_LOWER_LIMIT 0x00001000

/* Both ends are allowed values. Only min and max are enforced when options are resolved; the
   precision and the suggested figures are not checked. */
typedef struct TA_RealRange {
    TA_Real min;
    TA_Real max;
    TA_Integer precision;
    TA_Real suggested_start;
    TA_Real suggested_end;
    TA_Real suggested_increment;
} TA_RealRange;

typedef struct TA_IntegerRange {
    TA_Integer min;
    TA_Integer max;
    TA_Integer suggested_start;
    TA_Integer suggested_end;
    TA_Integer suggested_increment;
} TA_IntegerRange;

/* An option of a list kind must equal one of the listed values exactly; nothing is rounded to the
   nearest entry. */
typedef struct TA_RealDataPair {
    TA_Real value;
    const char *string;
} TA_RealDataPair;

typedef struct TA_IntegerDataPair {
    TA_Integer value;
    const char *string;
} TA_IntegerDataPair;

typedef struct TA_RealList {
    const TA_RealDataPair *data;
    unsigned int nbElement;
} TA_RealList;

typedef struct TA_IntegerList {
    const TA_IntegerDataPair *data;
    unsigned int nbElement;
} TA_IntegerList;

typedef struct TA_InputParameterInfo {
    TA_InputParameterType type;
    const char *paramName;
    TA_InputFlags flags;
} TA_InputParameterInfo;

typedef struct TA_OptInputParameterInfo {
    TA_OptInputParameterType type;
    const char *paramName;
    TA_OptInputFlags flags;
    const char *displayName;
    /* Points to a TA_RealRange, TA_RealList, TA_IntegerRange or TA_IntegerList according to type,
       so look at type before casting. */
    const void *dataSet;
    TA_Real defaultValue;
    const char *hint;
    const char *helpFile;
} TA_OptInputParameterInfo;

typedef struct TA_OutputParameterInfo {
    TA_OutputParameterType type;
    const char *paramName;
    TA_OutputFlags flags;
} TA_OutputParameterInfo;

/* For this call and the next two, the returned pointer leads into the library's own tables: read
   it, but neither change nor free it. */
TA_RetCode TA_GetInputParameterInfo(const TA_FuncHandle *handle, unsigned int paramIndex,
                                    const TA_InputParameterInfo **info);
TA_RetCode TA_GetOptInputParameterInfo(const TA_FuncHandle *handle, unsigned int paramIndex,
                                       const TA_OptInputParameterInfo **info);
TA_RetCode TA_GetOutputParameterInfo(const TA_FuncHandle *handle, unsigned int paramIndex,
                                     const TA_OutputParameterInfo **info);

typedef struct TA_ParamHolder {
    void *hiddenData;
} TA_ParamHolder;

/* The holder is tied to the function of the handle and starts with every option at its default.
   The caller owns it and releases it with TA_ParamHolderFree. */
TA_RetCode TA_ParamHolderAlloc(const TA_FuncHandle *handle, TA_ParamHolder **allocatedParams);
TA_RetCode TA_ParamHolderFree(TA_ParamHolder *params);

TA_RetCode TA_SetInputParamIntegerPtr(TA_ParamHolder *params, unsigned int paramIndex,
                                      const TA_Integer *value);
/* Only the pointer is kept, so the series must stay alive until the last TA_CallFunc that uses it.
   Element 0 is bar 0 whatever startIdx is, since earlier bars are read for the lookback. */
TA_RetCode TA_SetInputParamRealPtr(TA_ParamHolder *params, unsigned int paramIndex,
                                   const TA_Real *value);
TA_RetCode TA_SetInputParamPricePtr(TA_ParamHolder *params, unsigned int paramIndex,
                                    const TA_Real *open, const TA_Real *high, const TA_Real *low,
                                    const TA_Real *close, const TA_Real *volume,
                                    const TA_Real *openInterest);

/* Checks the index and the kind but not the value; an out-of-range value shows up later, as
   TA_BAD_PARAM from TA_CallFunc or a lookback of -1. */
TA_RetCode TA_SetOptInputParamInteger(TA_ParamHolder *params, unsigned int paramIndex,
                                      TA_Integer optInValue);
TA_RetCode TA_SetOptInputParamReal(TA_ParamHolder *params, unsigned int paramIndex,
                                   TA_Real optInValue);

TA_RetCode TA_SetOutputParamIntegerPtr(TA_ParamHolder *params, unsigned int paramIndex,
                                       TA_Integer *out);
/* The buffer must have room for every bar produced, as its length is not passed. Element 0 belongs
   to bar outBegIdx, not to bar 0. */
TA_RetCode TA_SetOutputParamRealPtr(TA_ParamHolder *params, unsigned int paramIndex,
                                    TA_Real *out);

/* Number of input elements consumed before the first output, for the options set in the
 * holder; -1 when the options are refused. */
TA_RetCode TA_GetLookback(const TA_ParamHolder *params, TA_Integer *lookback);

/* Both startIdx and endIdx are included, and the start is moved up to the lookback if it lies
   before it. A 14-bar ATR over bars 0 to 99 with no unstable period begins at bar 14 and gives 86
   values. */
TA_RetCode TA_CallFunc(const TA_ParamHolder *params, TA_Integer startIdx, TA_Integer endIdx,
                       TA_Integer *outBegIdx, TA_Integer *outNbElement);

#ifdef __cplusplus
}
#endif

#endif
