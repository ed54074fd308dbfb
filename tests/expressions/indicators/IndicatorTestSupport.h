#pragma once

#include "marketdata/PriceDataSet.h"

#include <QJsonObject>
#include <QString>

namespace qv::test {

// The reference vectors' record of one TA function.
QJsonObject vectorFile(const QString& function);
// The 300 bars every reference vector was recorded over.
const marketdata::PriceDataSet& vectorBars();

// A random walk of count bars: positive prices, low <= open, close <= high, volumes up to
// maxVolume, some days flat and some repeating the previous close.
marketdata::PriceDataSet randomBars(int count, uint32_t seed, uint32_t maxVolume = 5000000);

}  // namespace qv::test
