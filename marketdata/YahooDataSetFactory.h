#pragma once

#include "URLDataSetFactory.h"

namespace qv::marketdata {

// Daily quotes from the historical-quotes web service, the system's default source. The service
// answers comma-separated text, a header holding "Volume" and then one line per day, newest
// first: date ("3-Jan-05"), open, high, low, close, volume, adjusted close. Its adjusted close
// adjusts for splits and dividends at once, so only both together can be asked for.
class YahooDataSetFactory : public URLDataSetFactory {
public:
    static inline const QString DisplayName = QStringLiteral("Yahoo! (https://quotes.quorvane.example)");
    // The user default holding the service's base address, a web address ending with a slash.
    static inline const QString QuotesServiceBaseAddressKey = QStringLiteral("QuotesServiceBaseAddressKey");
    static inline const QString DefaultQuotesServiceBaseAddress = QStringLiteral("https://quotes.quorvane.example/");
    // Where a user can look a ticker up.
    static inline const QString WebAddress = QStringLiteral("https://quotes.quorvane.example");

    // NO, NO and YES.
    static const DataSourceClass& dataSourceClass();
    const DataSourceClass& factoryClass() const override { return dataSourceClass(); }

    // An open end asks up to a week from now; an open start raises.
    std::optional<QUrl> URLForStartDate(const DateBound& startDate, const DateBound& endDate, const Stock& stock,
                                        QString& failureReason) override;
    bool addData(const QByteArray& data, PriceDataSet& set, const DateBound& startDate, const DateBound& endDate,
                 const Stock& stock) override;
};

}  // namespace qv::marketdata
