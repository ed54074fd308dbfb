#pragma once

#include "foundation/CalendarDate.h"
#include "marketdata/PriceDataSet.h"

#include <cstdlib>

namespace qv::fuzz {

// What every parse of a reply or price file must leave: a set without bars when the answer is
// NO, valid dates, and, where asked, bars in date order inside the bounds.
inline void checkParsedSet(const marketdata::PriceDataSet& set, bool answer, bool inDateOrder,
                           const DateBound& start = std::nullopt, const DateBound& end = std::nullopt)
{
    if (!answer && set.numberOfEntries() != 0) std::abort();
    for (size_t i = 0; i < set.numberOfEntries(); ++i) {
        const CalendarDate& date = set.dataEntryAtIndex(i).date;
        if (!date.isValid()) std::abort();
        if (inDateOrder && i > 0 && date < set.dataEntryAtIndex(i - 1).date) std::abort();
        if ((start && date < *start) || (end && *end < date)) std::abort();
    }
}

}  // namespace qv::fuzz
