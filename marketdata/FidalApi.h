#pragma once

#include "platform/fidal/fidal.h"

#include <memory>

namespace qv::marketdata {

// The calls the FIDAL source makes, one virtual function per FD_ call, so a test can stand in
// for the layer. The standard object calls the layer itself.
class FidalApi {
public:
    virtual ~FidalApi();

    static std::shared_ptr<FidalApi> standard();

    virtual FD_RetCode UDBaseAlloc(FD_UDBase** udBase);
    virtual FD_RetCode UDBaseFree(FD_UDBase* udBase);
    virtual FD_RetCode AddDataSource(FD_UDBase* udBase, const FD_AddDataSourceParam* param);
    virtual FD_RetCode HistoryAlloc(FD_UDBase* udBase, const FD_HistoryAllocParam* param, FD_History** history);
    virtual FD_RetCode HistoryFree(FD_History* history);
    virtual FD_RetCode TimestampValidate(const FD_Timestamp* timestamp);
    virtual FD_RetCode SetDate(uint32_t year, uint32_t month, uint32_t day, FD_Timestamp* timestamp);
    virtual FD_RetCode SetTime(uint32_t hour, uint32_t minute, uint32_t second, FD_Timestamp* timestamp);
    virtual FD_RetCode GetDate(const FD_Timestamp* timestamp, uint32_t* year, uint32_t* month, uint32_t* day);
    virtual FD_RetCode GetTime(const FD_Timestamp* timestamp, uint32_t* hour, uint32_t* minute, uint32_t* second);
    virtual void SetRetCodeInfo(FD_RetCode code, FD_RetCodeInfo* info);
};

}  // namespace qv::marketdata
