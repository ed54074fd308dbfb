// Pages of the exchange-rate service: their daily averages come out in date order.
#include "FuzzSupport.h"
#include "ReplyParserChecks.h"

#include "marketdata/OandaForexDataSetFactory.h"

using namespace qv;
using namespace qv::marketdata;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    OandaForexDataSetFactory source;
    PriceDataSet set(Stock(QStringLiteral("EUR_USD")), midnight(2005, 1, 3), midnight(2005, 1, 5));
    const bool answer = source.addData(fuzz::bytes(data, size), set, set.startDate(), set.endDate(), set.stock());
    fuzz::checkParsedSet(set, answer, true);
    // A bar made from one daily average has no volume and opens where it closes. NaN is unequal
    // even to itself, so the last test lets a bar with a NaN open through instead of stopping on
    // it.
    for (const PriceDataEntry& bar : set.entries())
        if (bar.volume != 0 || !(bar.open == bar.close || bar.open != bar.open)) std::abort();
    return 0;
}
