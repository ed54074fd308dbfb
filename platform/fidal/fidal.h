/* The financial-data layer beside the TA library: a unified database of data sources per
   handle, daily history of a symbol, timestamps and return codes. This platform has no
   download service behind the layer: a symbol that a data source was added for answers
   FD_DOWNLOAD_FAILED, any other FD_SYMBOL_NOT_FOUND. Every call may run on several threads at
   once, each with handles of its own. */
#ifndef QV_FIDAL_H
#define QV_FIDAL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int FD_RetCode;

#define FD_SUCCESS 0
#define FD_LIB_NOT_INITIALIZED 1
#define FD_BAD_PARAM 2
#define FD_ALLOC_ERR 3
#define FD_INVALID_DATE 4
#define FD_INVALID_TIME 5
#define FD_SYMBOL_NOT_FOUND 6
#define FD_UNKNOWN_DATA_SOURCE 7
#define FD_UNSUPPORTED_PERIOD 8
#define FD_DOWNLOAD_FAILED 37

/* The parameter block of FD_Initialize: two words, both zero. */
typedef struct FD_InitializeParam {
    uint32_t flags;
    uint32_t reserved;
} FD_InitializeParam;

/* A date and a time of day: date = year * 10000 + month * 100 + day, time = hour * 10000 +
   minute * 100 + second. All zero is no timestamp (an open bound). */
typedef struct FD_Timestamp {
    uint32_t date;
    uint32_t time;
} FD_Timestamp;

typedef struct FD_RetCodeInfo {
    const char* enumStr; /* the code's symbolic name */
    const char* infoStr; /* what it means */
} FD_RetCodeInfo;

/* A unified database: the data sources added to it. */
typedef struct FD_UDBase FD_UDBase;

/* The quotes web service as a data source. */
#define FD_QUOTES_WEB_SOURCE 6u

/* Data-source flags. */
#define FD_NO_SPLIT_ADJUST 2u
#define FD_NO_DIVIDEND_ADJUST 4u

/* Every field not named stays zero. */
typedef struct FD_AddDataSourceParam {
    uint32_t id;          /* FD_QUOTES_WEB_SOURCE */
    uint32_t flags;       /* FD_NO_SPLIT_ADJUST, FD_NO_DIVIDEND_ADJUST */
    const char* location; /* where the source reads; NULL: its own place */
    const char* country;  /* the exchange country, "us" */
    const char* symbol;   /* the symbol it serves; the layer keeps a copy */
} FD_AddDataSourceParam;

/* Periods. */
#define FD_DAILY 32700u

/* Fields of a history. */
#define FD_FIELD_PRICES 1u /* open, high, low and close */
#define FD_FIELD_VOLUME 8u

typedef struct FD_HistoryAllocParam {
    const char* symbol;
    uint32_t period;    /* FD_DAILY */
    FD_Timestamp start; /* zero: from the first bar there is */
    FD_Timestamp end;   /* zero: up to the last bar there is */
    uint32_t fields;    /* FD_FIELD_PRICES | FD_FIELD_VOLUME */
} FD_HistoryAllocParam;

/* nbBars bars, oldest first, in parallel arrays. */
typedef struct FD_History {
    uint32_t nbBars;
    const FD_Timestamp* timestamp;
    const double* open;
    const double* high;
    const double* low;
    const double* close;
    const double* volume;
} FD_History;

/* At program start and end; the calls in between need the layer initialised. The block may be
   NULL. */
FD_RetCode FD_Initialize(const FD_InitializeParam* param);
FD_RetCode FD_Shutdown(void);

FD_RetCode FD_UDBaseAlloc(FD_UDBase** udBase);
FD_RetCode FD_UDBaseFree(FD_UDBase* udBase);
FD_RetCode FD_AddDataSource(FD_UDBase* udBase, const FD_AddDataSourceParam* param);

/* On success *history holds the bars until FD_HistoryFree; otherwise it is NULL. */
FD_RetCode FD_HistoryAlloc(FD_UDBase* udBase, const FD_HistoryAllocParam* param, FD_History** history);
FD_RetCode FD_HistoryFree(FD_History* history);

FD_RetCode FD_SetDate(uint32_t year, uint32_t month, uint32_t day, FD_Timestamp* timestamp);
FD_RetCode FD_SetTime(uint32_t hour, uint32_t minute, uint32_t second, FD_Timestamp* timestamp);
FD_RetCode FD_GetDate(const FD_Timestamp* timestamp, uint32_t* year, uint32_t* month, uint32_t* day);
FD_RetCode FD_GetTime(const FD_Timestamp* timestamp, uint32_t* hour, uint32_t* minute, uint32_t* second);
/* FD_SUCCESS for a valid date and time of day. */
FD_RetCode FD_TimestampValidate(const FD_Timestamp* timestamp);

/* The name and meaning of a code; an unknown code gives "FD_UNKNOWN_ERR". */
void FD_SetRetCodeInfo(FD_RetCode code, FD_RetCodeInfo* info);

#ifdef __cplusplus
}
#endif

#endif
