/*
 * Fetches daily bars for one ticker through the FIDAL layer and turns them into a price data set.
 * A request allocates a database handle, adds a web source to it, asks for the history between the
 * given bounds and copies each bar. The helpers convert dates and return codes between the layer
 * and Qt. Most failures after the handle is allocated come back as a null set with a text for the
 * user, while a failed allocation raises.
 */
#include "TALibDataSetFactory.h"

#include "DataSourceClass.h"
#include "YahooDataSetFactory.h"
#include "foundation/Exception.h"
#include "foundation/ExceptionLog.h"
#include "foundation/Log.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace qv::marketdata {

namespace {

const QString FIDALFailure = QStringLiteral("FIDALFailure");

// The ticker in the buffer, cut where a character begins when it does not fit with its end.
void copySymbol(const QString& ticker, char (&buffer)[TALibDataSetFactory::SymbolBufferSize])
{
    const QByteArray utf8 = ticker.toUtf8();
    // One byte is kept for the terminator, so at most 1023 bytes of text fit.
    size_t length = std::min(static_cast<size_t>(utf8.size()), sizeof buffer - 1);
    // The byte at length is the first one dropped. While it is a UTF-8 continuation byte
    // (10xxxxxx), the cut lies inside a character and moves back. If a two-byte character fills
    // bytes 1022 and 1023, length goes from 1023 to 1022 and the whole character is left out.
    if (length < static_cast<size_t>(utf8.size()))
        while (length > 0 && (static_cast<unsigned char>(utf8[static_cast<qsizetype>(length)]) & 0xC0) == 0x80)
            --length;
    std::memcpy(buffer, utf8.constData(), length);
    buffer[length] = '\0';
}

}  // namespace

FD_Timestamp FDTimestampFromNSCalendarDate(const CalendarDate& date, FidalApi& api)
{
    FD_Timestamp timestamp{};
    const QDate day = date.date();
    const QTime time = date.time();
    // The zone is not passed on, only the date and clock fields, so the same moment in two zones
    // gives two different timestamps.
    if (api.SetDate(static_cast<uint32_t>(day.year()), static_cast<uint32_t>(day.month()),
                    static_cast<uint32_t>(day.day()), &timestamp) != FD_SUCCESS)
        raise(FIDALFailure, QStringLiteral("FD_SetDate failed."));
    if (api.SetTime(static_cast<uint32_t>(time.hour()), static_cast<uint32_t>(time.minute()),
                    static_cast<uint32_t>(time.second()), &timestamp) != FD_SUCCESS)
        raise(FIDALFailure, QStringLiteral("FD_SetTime failed."));
    return timestamp;
}

CalendarDate NSCalendarDateFromFDTimestamp(const FD_Timestamp& timestamp, FidalApi& api)
{
    uint32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (api.GetDate(&timestamp, &year, &month, &day) != FD_SUCCESS)
        raise(FIDALFailure, QStringLiteral("FD_GetDate failed."));
    if (api.GetTime(&timestamp, &hour, &minute, &second) != FD_SUCCESS)
        raise(FIDALFailure, QStringLiteral("FD_GetTime failed."));
    const QDate date(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
    const QTime time(static_cast<int>(hour), static_cast<int>(minute), static_cast<int>(second));
    // The layer may report success for fields that form no real date or time, such as month 13;
    // these must not reach a bar.
    if (!date.isValid() || !time.isValid()) raise(FIDALFailure, QStringLiteral("FD_GetDate failed."));
    // A date sent through both conversions keeps its clock reading but ends up in the default
    // zone.
    return QDateTime(date, time, defaultTimeZone());
}

QString NSStringFromFDReturnCode(FD_RetCode code, FidalApi& api)
{
    // Both texts start out empty and are checked for null afterwards, so an unknown code still
    // yields a readable line.
    FD_RetCodeInfo info{"", ""};
    api.SetRetCodeInfo(code, &info);
    // All three values go into one arg call, so a percent sign within the layer's texts is not
    // taken for a place marker.
    return QStringLiteral("FD-Lib Error %1(%2): %3")
        .arg(QString::number(code), QString::fromUtf8(info.enumStr ? info.enumStr : ""),
             QString::fromUtf8(info.infoStr ? info.infoStr : ""));
}

TALibDataSetFactory::TALibDataSetFactory() : TALibDataSetFactory(FidalApi::standard()) {}

TALibDataSetFactory::TALibDataSetFactory(std::shared_ptr<FidalApi> api)
    : api_(api ? std::move(api) : FidalApi::standard())
{
}

const DataSourceClass& TALibDataSetFactory::dataSourceClass()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // usable.
    static const AdjustingDataSourceClass<TALibDataSetFactory> cls(QStringLiteral("TALibDataSetFactory"));
    return cls;
}

std::shared_ptr<PriceDataSet> TALibDataSetFactory::createPriceDataSetForStartDate(const DateBound& startDate,
                                                                                  const DateBound& endDate,
                                                                                  const QString& stockString,
                                                                                  QString& failureString)
{
    FidalApi& api = *api_;
    FD_UDBase* udBase = nullptr;
    // This happens before the try block, so the exception reaches the caller and failureString
    // stays untouched.
    if (const FD_RetCode code = api.UDBaseAlloc(&udBase); code != FD_SUCCESS) {
        const QString text = NSStringFromFDReturnCode(code, api);
        Log::write(QStringLiteral("Database alloc failed"));
        Log::write(text);
        raise(QStringLiteral("TALibFailure"), text);
    }
    // The handle goes back to the layer on every way out.
    const std::unique_ptr<FD_UDBase, std::function<void(FD_UDBase*)>> handle(
        udBase, [&api](FD_UDBase* base) { api.UDBaseFree(base); });

    auto set = std::make_shared<PriceDataSet>(Stock::stockWithTicker(stockString), startDate, endDate);
    try {
        // Both the source and the request point into this buffer, so it has to live until
        // HistoryAlloc has returned.
        char symbol[SymbolBufferSize];
        copySymbol(stockString, symbol);

        FD_AddDataSourceParam source{};
        source.id = FD_QUOTES_WEB_SOURCE;
        // The layer's flags switch adjustment off, hence the reversed tests. With splits on and
        // dividends off, only FD_NO_DIVIDEND_ADJUST is set.
        source.flags = (adjustsForSplits() ? 0u : FD_NO_SPLIT_ADJUST) + (adjustsForDividends() ? 0u : FD_NO_DIVIDEND_ADJUST);
        source.country = "us";
        source.symbol = symbol;
        api.AddDataSource(udBase, &source);

        // Zeroed first, so an open start or end leaves its timestamp at zero.
        FD_HistoryAllocParam request{};
        request.symbol = symbol;
        request.period = FD_DAILY;
        request.fields = FD_FIELD_PRICES | FD_FIELD_VOLUME;
        if (startDate) {
            request.start = FDTimestampFromNSCalendarDate(*startDate, api);
            // An exception raised from here on is caught below and reaches the user only as the
            // general error text.
            if (api.TimestampValidate(&request.start) != FD_SUCCESS)
                raiseInternalInconsistency(QStringLiteral("TA lib start timestamp is invalid."));
        }
        if (endDate) {
            request.end = FDTimestampFromNSCalendarDate(*endDate, api);
            if (api.TimestampValidate(&request.end) != FD_SUCCESS)
                raiseInternalInconsistency(QStringLiteral("TA lib end timestamp is invalid."));
        }

        FD_History* history = nullptr;
        // Codes 37 and 6 send the user to check the ticker. Every other failure is put down to the
        // connection or the provider, and only there is the code logged.
        switch (const FD_RetCode code = api.HistoryAlloc(udBase, &request, &history)) {
        case FD_SUCCESS:
            break;
        case 37:
            failureString = QStringLiteral("Downloading of price data for the stock '%1' failed. Ensure you have "
                                           "entered the correct ticker before trying again. You can check that the "
                                           "ticker exists at ")
                                .arg(stockString)
                + YahooDataSetFactory::WebAddress;
            return nullptr;
        case 6:
            failureString = QStringLiteral("The stock symbol '%1' could not be found. Ensure you have entered the "
                                           "correct ticker before trying again. You can check that the ticker exists "
                                           "at ")
                                .arg(stockString)
                + YahooDataSetFactory::WebAddress;
            return nullptr;
        default:
            Log::write(QStringLiteral("History alloc failed"));
            Log::write(NSStringFromFDReturnCode(code, api));
            failureString = QStringLiteral(
                "Downloading of price data failed. This may be because there is no internet connection, or the data "
                "provider was not available. Make sure you have an internet connection before trying again. "
                "Otherwise, try again later when the data provider is available.");
            return nullptr;
        }

        // The history goes back too, also when a bar cannot be read.
        std::unique_ptr<FD_History, std::function<void(FD_History*)>> bars(
            history, [&api](FD_History* h) { api.HistoryFree(h); });
        // A history of 0 bars may come without arrays and gives an empty set, which still counts
        // as success. With bars present, all six arrays must be there before the loop indexes
        // them.
        if (!history || (history->nbBars > 0 && (!history->timestamp || !history->open || !history->high
                                                 || !history->low || !history->close || !history->volume)))
            raiseInternalInconsistency(QStringLiteral("The history has no bars to read."));
        // Prices are narrowed from double to float. If a timestamp cannot be converted, the
        // exception leaves the loop and bars frees the history before the outer handle is freed.
        for (uint32_t i = 0; i < history->nbBars; ++i)
            set->addDataEntry(PriceDataEntry(NSCalendarDateFromFDTimestamp(history->timestamp[i], api),
                                             static_cast<float>(history->open[i]), static_cast<float>(history->high[i]),
                                             static_cast<float>(history->low[i]), static_cast<float>(history->close[i]),
                                             volumeFromDouble(history->volume[i])));
        // release gives up ownership first, so the deleter does not free the history a second
        // time. Freeing by hand lets the return code be checked, which the deleter ignores; a
        // failure here discards the finished set.
        if (api.HistoryFree(bars.release()) != FD_SUCCESS)
            raiseInternalInconsistency(QStringLiteral("Releasing history failed."));
    } catch (...) {
        // The partly filled set is dropped, so the caller gets either all bars or none.
        logCurrentException();
        failureString = QStringLiteral("An unexpected error has occurred while downloading data. Please check the "
                                       "system log using the utility 'Console', and report the bug to the Quorvane "
                                       "developers.");
        return nullptr;
    }

    // Reached only with a complete set. It can stand outside the try because storing handles its
    // own exceptions.
    updatePriceDatabaseForPriceDataSets({set});
    return set;
}

}  // namespace qv::marketdata
