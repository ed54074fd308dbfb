// Replies of the historical-quotes service, parsed with and without the adjustment for both.
#include "FuzzSupport.h"
#include "ReplyParserChecks.h"

#include "marketdata/YahooDataSetFactory.h"

using namespace qv;
using namespace qv::marketdata;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray reply = fuzz::bytes(data, size);
    // The factory and the set are made anew in each round, so the second parse of the same bytes
    // starts with nothing left over from the first.
    for (bool both : {false, true}) {
        YahooDataSetFactory source;
        source.setAdjustsForSplits(both);
        source.setAdjustsForDividends(both);
        PriceDataSet set(Stock(QStringLiteral("ABC")), midnight(2005, 1, 3), midnight(2005, 1, 5));
        const bool answer = source.addData(reply, set, set.startDate(), set.endDate(), set.stock());
        // Neither date order nor the period is asked for here: the check covers valid dates, and
        // no bars after a false answer.
        fuzz::checkParsedSet(set, answer, false);
    }
    return 0;
}
