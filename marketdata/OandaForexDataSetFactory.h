#pragma once

#include "URLDataSetFactory.h"

namespace qv::marketdata {

// Daily exchange rates of a currency pair ("EUR_USD") from the exchange-rate history pages of a
// foreign-exchange web service. A bar holds the day's rate as open, high, low and close, and
// volume 0; the adjustment settings change nothing.
class OandaForexDataSetFactory : public URLDataSetFactory {
public:
    static inline const QString DisplayName =
        QStringLiteral("OANDA (foreign exchange rates, https://rates.quorvane.example)");
    // The user default holding the service's base address, a web address ending with a slash.
    static inline const QString ExchangeRateServiceBaseAddressKey =
        QStringLiteral("ExchangeRateServiceBaseAddressKey");
    static inline const QString DefaultExchangeRateServiceBaseAddress =
        QStringLiteral("https://rates.quorvane.example/");

    // NO to every adjustment question.
    static const DataSourceClass& dataSourceClass();
    const DataSourceClass& factoryClass() const override { return dataSourceClass(); }

    static QString invalidTickerText(const QString& ticker);

    // A ticker that is not two three-character codes joined by "_" gives no address and its own
    // failure text; an open end asks up to a week from now; an open start raises.
    std::optional<QUrl> URLForStartDate(const DateBound& startDate, const DateBound& endDate, const Stock& stock,
                                        QString& failureReason) override;
    bool addData(const QByteArray& data, PriceDataSet& set, const DateBound& startDate, const DateBound& endDate,
                 const Stock& stock) override;
};

}  // namespace qv::marketdata
