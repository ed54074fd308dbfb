/*
 * Hands each call, arguments unchanged, to the FD_ function of the same name and returns its code
 * as it came. Nothing is checked, retried or freed here, so pairing UDBaseAlloc with UDBaseFree
 * and HistoryAlloc with HistoryFree is left to the caller.
 */
#include "FidalApi.h"

namespace qv::marketdata {

FidalApi::~FidalApi() = default;

std::shared_ptr<FidalApi> FidalApi::standard()
{
    // Created on the first call and shared by all later callers; the object has no fields, so
    // sharing it carries no state from one to the next.
    static const auto api = std::make_shared<FidalApi>();
    return api;
}

FD_RetCode FidalApi::UDBaseAlloc(FD_UDBase** udBase)
{
    return FD_UDBaseAlloc(udBase);
}

FD_RetCode FidalApi::UDBaseFree(FD_UDBase* udBase)
{
    return FD_UDBaseFree(udBase);
}

FD_RetCode FidalApi::AddDataSource(FD_UDBase* udBase, const FD_AddDataSourceParam* param)
{
    return FD_AddDataSource(udBase, param);
}

FD_RetCode FidalApi::HistoryAlloc(FD_UDBase* udBase, const FD_HistoryAllocParam* param, FD_History** history)
{
    return FD_HistoryAlloc(udBase, param, history);
}

FD_RetCode FidalApi::HistoryFree(FD_History* history)
{
    return FD_HistoryFree(history);
}

FD_RetCode FidalApi::TimestampValidate(const FD_Timestamp* timestamp)
{
    return FD_TimestampValidate(timestamp);
}

FD_RetCode FidalApi::SetDate(uint32_t year, uint32_t month, uint32_t day, FD_Timestamp* timestamp)
{
    return FD_SetDate(year, month, day, timestamp);
}

FD_RetCode FidalApi::SetTime(uint32_t hour, uint32_t minute, uint32_t second, FD_Timestamp* timestamp)
{
    return FD_SetTime(hour, minute, second, timestamp);
}

FD_RetCode FidalApi::GetDate(const FD_Timestamp* timestamp, uint32_t* year, uint32_t* month, uint32_t* day)
{
    return FD_GetDate(timestamp, year, month, day);
}

FD_RetCode FidalApi::GetTime(const FD_Timestamp* timestamp, uint32_t* hour, uint32_t* minute, uint32_t* second)
{
    return FD_GetTime(timestamp, hour, minute, second);
}

// The one call with no code to return: the answer goes into info.
void FidalApi::SetRetCodeInfo(FD_RetCode code, FD_RetCodeInfo* info)
{
    FD_SetRetCodeInfo(code, info);
}

}  // namespace qv::marketdata
