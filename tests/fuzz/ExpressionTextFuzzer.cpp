// Expression texts as a user types them: parsed, type-checked, value-checked and evaluated over a
// small price data set. Every failure must be a failure row or one of the named exceptions a
// valid tree may raise; anything else stops the run.
#include "FuzzSupport.h"

#include "expressions/EvaluationDictionary.h"
#include "expressions/Expression.h"
#include "expressions/ExpressionFactory.h"
#include "expressions/Table.h"
#include "foundation/CalendarDate.h"
#include "foundation/Exception.h"
#include "marketdata/PriceDataSet.h"

#include <algorithm>
#include <cstdlib>

using namespace qv;
using namespace qv::expr;

namespace {

// Forty consecutive daily bars, built on first use and then shared by later inputs. The values are
// computed from the day number alone, so an input meets the same prices on every run. Open, high,
// low and close repeat after 7, 5, 3 and 4 days.
const marketdata::PriceDataSet& priceData()
{
    static const marketdata::PriceDataSet set = [] {
        marketdata::PriceDataSet s;
        const QDate first(2020, 1, 1);
        for (int d = 0; d < 40; ++d)
            s.addDataEntry(marketdata::PriceDataEntry(midnight(first.addDays(d)), 10.0f + d % 7, 12.0f + d % 5,
                                                      9.0f + d % 3, 11.0f + d % 4, uint32_t(1000 + 37 * d)));
        return s;
    }();
    return set;
}

// Tells exceptions that evaluation may raise for some prices from those that mean a broken
// invariant.
bool expected(const Exception& e)
{
    static const QStringList names = {QStringLiteral("DivideByZeroError"), QStringLiteral("NSRangeException"),
                                      QStringLiteral("BadlyFormedExpression"), QStringLiteral("TALibFailure")};
    return names.contains(e.name());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096) return 0;
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    Table failures = Table::failureTable();
    ExpressionPtr e = ExpressionFactory::sharedExpressionFactory().createExpressionFromString(text, failures);
    if (!e) {
        // A refused text must leave at least one failure row to explain it.
        if (failures.numberOfRows() < 1) std::abort();
        return 0;
    }
    if (!e->validateExpressionTreeTypesWithFailureTable(failures)) return 0;
    const marketdata::PriceDataSet& set = priceData();
    const int64_t lastIndex = int64_t(set.numberOfEntries()) - 1;
    try {
        // Holds no prices or day: the tree is only asked how far from a given day it reaches.
        EvaluationDictionary noDay;
        const int32_t first = e->firstDayOfRequiredDataForDictionary(noDay);
        const int32_t last = e->lastDayOfRequiredDataForDictionary(noDay);
        // The offsets are relative to the evaluated day. A first of -5 starts at index 5, and a
        // last of 2 ends at 37 of 39. TIME_INDEPENDENT is a marker, so it is tested before any
        // arithmetic, and 64 bits keep the negation from overflowing. If from passes to, no day is
        // evaluated.
        const int64_t from = first == TIME_INDEPENDENT ? 0 : std::max<int64_t>(0, -int64_t(first));
        const int64_t to = last == TIME_INDEPENDENT ? lastIndex : std::min<int64_t>(lastIndex, lastIndex - int64_t(last));
        for (int64_t day = from; day <= to; ++day) {
            EvaluationDictionary d(&set, int32_t(day));
            // Values are checked before evaluation on the same day; the first failure ends the run
            // over the days.
            if (!e->validateExpressionTreeValuesForDictionary(d, failures)) break;
            e->numberValueForDictionary(d);
        }
    } catch (const Exception& ex) {
        if (!expected(ex)) std::abort();
    }
    return 0;
}
