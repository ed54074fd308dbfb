#pragma once

#include "FidalApi.h"
#include "SingleSourceDataSetFactory.h"

namespace qv::marketdata {

// Daily bars through the FIDAL data layer that the program initialises at start. Complete, but
// registered under no display name: nothing makes one, so users cannot select it.
class TALibDataSetFactory : public SingleSourceDataSetFactory {
public:
    // The FIDAL layer itself, or a stand-in.
    TALibDataSetFactory();
    explicit TALibDataSetFactory(std::shared_ptr<FidalApi> api);

    // YES to all three adjustment questions.
    static const DataSourceClass& dataSourceClass();
    const DataSourceClass& factoryClass() const override { return dataSourceClass(); }

    // The ticker's buffer; a longer ticker is cut at a character boundary to fit with its end.
    static constexpr size_t SymbolBufferSize = 1024;

    std::shared_ptr<PriceDataSet> createPriceDataSetForStartDate(const DateBound& startDate, const DateBound& endDate,
                                                                 const QString& stockString,
                                                                 QString& failureString) override;

private:
    std::shared_ptr<FidalApi> api_;
};

// The date's year, month, day, hour, minute and second as they read in its own zone. Raises
// "FIDALFailure" ("FD_SetDate failed.", "FD_SetTime failed.") when the layer refuses them.
FD_Timestamp FDTimestampFromNSCalendarDate(const CalendarDate& date, FidalApi& api);
// The timestamp's fields as a date in the default zone. Raises "FIDALFailure" ("FD_GetDate
// failed.", "FD_GetTime failed.").
CalendarDate NSCalendarDateFromFDTimestamp(const FD_Timestamp& timestamp, FidalApi& api);
// "FD-Lib Error CODE(NAME): MEANING".
QString NSStringFromFDReturnCode(FD_RetCode code, FidalApi& api);

}  // namespace qv::marketdata
