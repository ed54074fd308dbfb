/*
 * Keeps a count of initialisations, databases that are linked lists of symbols, and timestamps
 * packed into decimal digits. A database can be allocated only while the count is above zero;
 * sources are then added to it, and a history request checks its parameters and looks the symbol
 * up in the list. That lookup decides only which error comes back, since no path here produces
 * bars. Results travel as return codes, which a table turns into names and texts. The atomic count
 * is the only changeable state shared between handles.
 */
#include "fidal.h"

#include <stdatomic.h>
#include <stdlib.h>
#include <string.h>

/* Calls of FD_Initialize not yet matched by FD_Shutdown; nested pairs work, and the layer stays
   initialised until the last one ends. */
static atomic_int initialized;

typedef struct DataSource {
    uint32_t id;
    uint32_t flags;
    char* symbol;
    struct DataSource* next;
} DataSource;

struct FD_UDBase {
    DataSource* sources;
};

FD_RetCode FD_Initialize(const FD_InitializeParam* param)
{
    (void)param;
    atomic_fetch_add(&initialized, 1);
    return FD_SUCCESS;
}

FD_RetCode FD_Shutdown(void)
{
    int count = atomic_load(&initialized);
    /* A plain decrement could take the count below zero when two threads shut down at once. Here a
       failed exchange reloads the count and the loop tests it again, so it is lowered only from a
       positive value. */
    while (count > 0)
        if (atomic_compare_exchange_weak(&initialized, &count, count - 1)) return FD_SUCCESS;
    return FD_LIB_NOT_INITIALIZED;
}

FD_RetCode FD_UDBaseAlloc(FD_UDBase** udBase)
{
    if (udBase == NULL) return FD_BAD_PARAM;
    *udBase = NULL;
    /* The caller's pointer is already NULL at this point, so each failure from here on leaves no
       stale handle behind. */
    if (atomic_load(&initialized) <= 0) return FD_LIB_NOT_INITIALIZED;
    FD_UDBase* base = calloc(1, sizeof *base);
    if (base == NULL) return FD_ALLOC_ERR;
    *udBase = base;
    return FD_SUCCESS;
}

FD_RetCode FD_UDBaseFree(FD_UDBase* udBase)
{
    if (udBase == NULL) return FD_BAD_PARAM;
    DataSource* source = udBase->sources;
    while (source != NULL) {
        /* The link must be read before the node that holds it is freed. */
        DataSource* next = source->next;
        free(source->symbol);
        free(source);
        source = next;
    }
    free(udBase);
    return FD_SUCCESS;
}

FD_RetCode FD_AddDataSource(FD_UDBase* udBase, const FD_AddDataSourceParam* param)
{
    if (udBase == NULL || param == NULL || param->symbol == NULL) return FD_BAD_PARAM;
    /* Checked before anything is allocated, so an unknown id needs no cleanup. */
    if (param->id != FD_QUOTES_WEB_SOURCE) return FD_UNKNOWN_DATA_SOURCE;
    DataSource* source = calloc(1, sizeof *source);
    if (source == NULL) return FD_ALLOC_ERR;
    size_t length = strlen(param->symbol);
    source->symbol = malloc(length + 1);
    if (source->symbol == NULL) {
        free(source);
        return FD_ALLOC_ERR;
    }
    /* Copies the terminating zero as well, hence length + 1. */
    memcpy(source->symbol, param->symbol, length + 1);
    source->id = param->id;
    source->flags = param->flags;
    /* New sources go to the front of the list, and a symbol added twice simply gets two nodes. The
       node is linked only once it is complete, so a failed call leaves the database unchanged. */
    source->next = udBase->sources;
    udBase->sources = source;
    return FD_SUCCESS;
}

static int isZero(const FD_Timestamp* t)
{
    return t->date == 0 && t->time == 0;
}

static int isBefore(const FD_Timestamp* a, const FD_Timestamp* b)
{
    return a->date < b->date || (a->date == b->date && a->time < b->time);
}

FD_RetCode FD_HistoryAlloc(FD_UDBase* udBase, const FD_HistoryAllocParam* param, FD_History** history)
{
    if (history == NULL) return FD_BAD_PARAM;
    *history = NULL;
    if (udBase == NULL || param == NULL || param->symbol == NULL) return FD_BAD_PARAM;
    if (param->period != FD_DAILY) return FD_UNSUPPORTED_PERIOD;
    /* An all-zero bound means open and must skip validation, because month 0 and day 0 would be
       refused as a date. */
    if (!isZero(&param->start) && FD_TimestampValidate(&param->start) != FD_SUCCESS) return FD_BAD_PARAM;
    if (!isZero(&param->end) && FD_TimestampValidate(&param->end) != FD_SUCCESS) return FD_BAD_PARAM;
    /* Order matters only when both bounds are given; equal bounds pass, so a single day can be
       requested. */
    if (!isZero(&param->start) && !isZero(&param->end) && isBefore(&param->end, &param->start)) return FD_BAD_PARAM;
    /* The match is exact and case-sensitive: with "IBM" added, "ibm" is not found. */
    for (const DataSource* source = udBase->sources; source != NULL; source = source->next)
        if (strcmp(source->symbol, param->symbol) == 0) return FD_DOWNLOAD_FAILED;
    return FD_SYMBOL_NOT_FOUND;
}

FD_RetCode FD_HistoryFree(FD_History* history)
{
    if (history == NULL) return FD_BAD_PARAM;
    free(history);
    return FD_SUCCESS;
}

static int isLeapYear(uint32_t year)
{
    /* 2000 is a leap year and 1900 is not. */
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

static int isValidDate(uint32_t year, uint32_t month, uint32_t day)
{
    static const uint32_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    /* The month range has to be settled before the next line uses month - 1 as an index. */
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return 0;
    return day <= days[month - 1] + (month == 2 && isLeapYear(year) ? 1u : 0u);
}

static int isValidTime(uint32_t hour, uint32_t minute, uint32_t second)
{
    return hour < 24 && minute < 60 && second < 60;
}

FD_RetCode FD_SetDate(uint32_t year, uint32_t month, uint32_t day, FD_Timestamp* timestamp)
{
    if (timestamp == NULL) return FD_BAD_PARAM;
    if (!isValidDate(year, month, day)) return FD_INVALID_DATE;
    /* Decimal packing keeps dates in calendar order when compared as integers: 3 January 2005 is
       20050103. The time part is left as it was. */
    timestamp->date = year * 10000u + month * 100u + day;
    return FD_SUCCESS;
}

FD_RetCode FD_SetTime(uint32_t hour, uint32_t minute, uint32_t second, FD_Timestamp* timestamp)
{
    if (timestamp == NULL) return FD_BAD_PARAM;
    if (!isValidTime(hour, minute, second)) return FD_INVALID_TIME;
    /* 14:30:05 is stored as 143005, and midnight as 0. */
    timestamp->time = hour * 10000u + minute * 100u + second;
    return FD_SUCCESS;
}

FD_RetCode FD_GetDate(const FD_Timestamp* timestamp, uint32_t* year, uint32_t* month, uint32_t* day)
{
    if (timestamp == NULL || year == NULL || month == NULL || day == NULL) return FD_BAD_PARAM;
    uint32_t y = timestamp->date / 10000u, m = timestamp->date / 100u % 100u, d = timestamp->date % 100u;
    /* The outputs are written only after this check, so a failed call leaves them untouched. For
       20050103 the parts are 2005, 1 and 3. */
    if (!isValidDate(y, m, d)) return FD_INVALID_DATE;
    *year = y;
    *month = m;
    *day = d;
    return FD_SUCCESS;
}

FD_RetCode FD_GetTime(const FD_Timestamp* timestamp, uint32_t* hour, uint32_t* minute, uint32_t* second)
{
    if (timestamp == NULL || hour == NULL || minute == NULL || second == NULL) return FD_BAD_PARAM;
    uint32_t h = timestamp->time / 10000u, m = timestamp->time / 100u % 100u, s = timestamp->time % 100u;
    if (timestamp->time >= 1000000u || !isValidTime(h, m, s)) return FD_INVALID_TIME;
    *hour = h;
    *minute = m;
    *second = s;
    return FD_SUCCESS;
}

FD_RetCode FD_TimestampValidate(const FD_Timestamp* timestamp)
{
    uint32_t a, b, c;
    if (timestamp == NULL) return FD_BAD_PARAM;
    /* The three variables only receive the parts and are discarded; the date is tested first, so
       its error wins when both halves are bad. */
    if (FD_GetDate(timestamp, &a, &b, &c) != FD_SUCCESS) return FD_INVALID_DATE;
    if (FD_GetTime(timestamp, &a, &b, &c) != FD_SUCCESS) return FD_INVALID_TIME;
    return FD_SUCCESS;
}

void FD_SetRetCodeInfo(FD_RetCode code, FD_RetCodeInfo* info)
{
    static const struct {
        FD_RetCode code;
        const char* name;
        const char* meaning;
    } table[] = {
        {FD_SUCCESS, "FD_SUCCESS", "No error"},
        {FD_LIB_NOT_INITIALIZED, "FD_LIB_NOT_INITIALIZED", "FD_Initialize was not called"},
        {FD_BAD_PARAM, "FD_BAD_PARAM", "A parameter is out of range"},
        {FD_ALLOC_ERR, "FD_ALLOC_ERR", "Out of memory"},
        {FD_INVALID_DATE, "FD_INVALID_DATE", "The date is not a calendar day"},
        {FD_INVALID_TIME, "FD_INVALID_TIME", "The time is not a time of day"},
        {FD_SYMBOL_NOT_FOUND, "FD_SYMBOL_NOT_FOUND", "No data source serves the symbol"},
        {FD_UNKNOWN_DATA_SOURCE, "FD_UNKNOWN_DATA_SOURCE", "The data source is not known"},
        {FD_UNSUPPORTED_PERIOD, "FD_UNSUPPORTED_PERIOD", "The period is not supported"},
        {FD_DOWNLOAD_FAILED, "FD_DOWNLOAD_FAILED", "The data source delivered no data"},
    };
    if (info == NULL) return;
    for (size_t i = 0; i < sizeof table / sizeof table[0]; ++i)
        if (table[i].code == code) {
            /* Both pointers refer to string literals, so the caller must not free them and they
               stay valid. */
            info->enumStr = table[i].name;
            info->infoStr = table[i].meaning;
            return;
        }
    info->enumStr = "FD_UNKNOWN_ERR";
    info->infoStr = "Unknown error";
}
