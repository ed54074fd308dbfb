// Price files as a user keeps them: read for a closed period and for an open one, their bars
// come out in date order and inside the period.
#include "FuzzSupport.h"
#include "ReplyParserChecks.h"

#include "marketdata/FileDataSetFactory.h"

using namespace qv;
using namespace qv::marketdata;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray file = fuzz::bytes(data, size);
    const std::pair<DateBound, DateBound> periods[] = {{midnight(2005, 1, 4), midnight(2005, 1, 6)},
                                                       {std::nullopt, std::nullopt}};
    for (const auto& [start, end] : periods) {
        FileDataSetFactory source(fuzz::temporaryHome());
        PriceDataSet set(Stock(QStringLiteral("ABC")), start, end);
        const bool answer = source.addData(file, set, start, end, set.stock());
        fuzz::checkParsedSet(set, answer, true, start, end);
    }
    return 0;
}
