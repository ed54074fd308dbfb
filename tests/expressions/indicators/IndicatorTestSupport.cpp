/*
 * Supplies the indicator tests with their price data and keeps TA-Lib running while they execute.
 * Recorded data goes from a JSON file through vectorFile to vectorBars, which turns it into a
 * price data set once, while randomBars makes seeded series without a file. The library
 * environment is registered during static initialisation, before any test runs, so the tests need
 * no start call of their own.
 */
#include "IndicatorTestSupport.h"

#include "../../talib/VectorFiles.h"
#include "expressions/indicators/TALibStartup.h"
#include "foundation/CalendarDate.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <random>

namespace qv::test {

namespace {

// Every test of the program runs with the library set up as the program sets it up.
class TALibEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(expr::startTALib()); }
    void TearDown() override { expr::shutdownTALib(); }
};

// GoogleTest takes ownership of the environment, so nothing here deletes it. The variable exists
// only so that its initialiser runs.
[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new TALibEnvironment);

}  // namespace

QJsonObject vectorFile(const QString& function)
{
    QFile file(quorvane::talib::test::vectorPath(function));
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    // After a failed open the result is an empty object.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
}

const marketdata::PriceDataSet& vectorBars()
{
    // Built on the first call and shared from then on, so the returned reference stays valid for
    // later tests.
    static const marketdata::PriceDataSet set = [] {
        const QJsonObject prices = vectorFile(QStringLiteral("AVGPRICE"))[QStringLiteral("inputData")].toObject();
        const QJsonArray volumes = vectorFile(QStringLiteral("AD"))[QStringLiteral("inputData")]
                                       .toObject()[QStringLiteral("volume")]
                                       .toArray();
        const auto field = [&](const char* name, qsizetype i) {
            return static_cast<float>(prices[QLatin1String(name)].toArray()[i].toDouble());
        };
        marketdata::PriceDataSet bars;
        const QDate first(2010, 1, 4);
        for (qsizetype i = 0; i < volumes.size(); ++i) {
            bars.addDataEntry(marketdata::PriceDataEntry(midnight(first.addDays(i)), field("open", i), field("high", i),
                                                         field("low", i), field("close", i),
                                                         static_cast<uint32_t>(volumes[i].toDouble())));
        }
        return bars;
    }();
    return set;
}

marketdata::PriceDataSet randomBars(int count, uint32_t seed, uint32_t maxVolume)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> step(-0.03f, 0.03f);
    std::uniform_real_distribution<float> spread(0.0f, 0.02f);
    std::uniform_int_distribution<uint32_t> volume(0, maxVolume);
    std::uniform_int_distribution<int> kind(0, 9);
    marketdata::PriceDataSet set;
    const QDate first(2001, 1, 1);
    float close = 40.0f;
    for (int d = 0; d < count; ++d) {
        const int k = kind(rng);
        const float open = close;
        // On about one day in ten the close stays at the open, which is the previous close. The
        // floor of 0.5 keeps the walk positive.
        if (k != 0) close = std::max(0.5f, close * (1.0f + step(rng)));
        float high = std::max(open, close) * (1.0f + spread(rng));
        float low = std::min(open, close) * (1.0f - spread(rng));
        // Flattening comes after the spreads are drawn and also undoes the day's step, so a flat
        // day repeats the previous close too.
        if (k == 1) high = low = close = open;
        set.addDataEntry(marketdata::PriceDataEntry(midnight(first.addDays(d)), open, high, low, close, volume(rng)));
    }
    return set;
}

}  // namespace qv::test
