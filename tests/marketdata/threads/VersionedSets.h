#pragma once

// Sets that show whether a read saw one whole store: version v of a ticker's set has v + 1 bars,
// every one of them carrying v as its volume and 1 + v as its open.
#include "marketdata/PriceDataSet.h"

namespace qv::test {

inline marketdata::PriceDataSet versionedSet(const QString& ticker, int v)
{
    marketdata::PriceDataSet set(marketdata::Stock(ticker), midnight(2005, 1, 1), midnight(2005, 12, 31));
    for (int i = 0; i <= v; ++i)
        set.addDataEntry(marketdata::PriceDataEntry(midnight(QDate(2005, 1, 3).addDays(i)), 1.0f + float(v), 2.0f,
                                                    0.5f, 1.5f, static_cast<uint32_t>(v)));
    return set;
}

// The version a set read back holds, or -1 when it is not one whole version.
inline int wholeVersion(const marketdata::PriceDataSet& set)
{
    if (set.numberOfEntries() == 0) return -1;
    const uint32_t v = set.dataEntryAtIndex(0).volume;
    if (set.numberOfEntries() != v + 1) return -1;
    for (const marketdata::PriceDataEntry& e : set.entries())
        if (e.volume != v || e.open != 1.0f + float(v)) return -1;
    return static_cast<int>(v);
}

}  // namespace qv::test
