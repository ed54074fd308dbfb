/*
 * Makes the concrete result classes reachable by name and groups their names into three ordered
 * lists. A name taken from a list can be passed to named(), which gives the descriptor that makes
 * the accumulator. The names in the lists and the keys of the lookup table both come from
 * className(), so they cannot drift apart. The table and the lists are each built on first use and
 * then kept. A new class has to be entered in the table and in the list it belongs to.
 */
#include "ResultAccumulatorClass.h"

#include "MaxValueResultAccumulator.h"
#include "MinValueResultAccumulator.h"
#include "TotalValueResultAccumulator.h"
#include "BalanceResultAccumulator.h"
#include "StartDateResultAccumulator.h"
#include "FinishDateResultAccumulator.h"
#include "StrategyNameResultAccumulator.h"
#include "StockNameResultAccumulator.h"
#include "BuysResultAccumulator.h"
#include "SellsResultAccumulator.h"
#include "DayLossResultAccumulator.h"
#include "DayGainResultAccumulator.h"
#include "ContinuousLossResultAccumulator.h"
#include "ContinuousGainResultAccumulator.h"
#include "PercentageWinningTradesResultAccumulator.h"
#include "AverageWinningTradeResultAccumulator.h"
#include "AverageLosingTradeResultAccumulator.h"
#include "StandardDeviationLosingTradeResultAccumulator.h"
#include "StandardDeviationWinningTradeResultAccumulator.h"
#include "DateResultAccumulator.h"
#include "ClosePriceResultAccumulator.h"
#include "HighPriceResultAccumulator.h"
#include "LowPriceResultAccumulator.h"
#include "OpenPriceResultAccumulator.h"
#include "VolumeResultAccumulator.h"
#include "ChangeInSharesResultAccumulator.h"
#include "SharesOwnedResultAccumulator.h"
#include "PercentPriceChangeResultAccumulator.h"
#include "PercentValueChangeResultAccumulator.h"
#include "SignalResultAccumulator.h"
#include "SignalTransactionResultAccumulator.h"

#include <QHash>

namespace qv::sim {

namespace {
// The table stores addresses, since a descriptor cannot be copied; each staticClass() must
// therefore return an object that lives as long as the table is used.
const QHash<QString, const ResultAccumulatorClass*>& classesByName()
{
    // The lambda runs once, on the first call, and C++ makes other threads wait for it to finish.
    // It calls every staticClass() listed, so the first lookup also makes each of these
    // descriptors that does not exist yet.
    static const QHash<QString, const ResultAccumulatorClass*> classes = [] {
        QHash<QString, const ResultAccumulatorClass*> table;
        // The entries are the 14 summary, 5 performance and 12 per-day classes, 31 in all. A class
        // left out here can still be made directly, but named() returns null for it. Of two
        // classes with the same name, insert() would keep the later one.
        for (const ResultAccumulatorClass* cls : {
                 &MaxValueResultAccumulator::staticClass(),
                 &MinValueResultAccumulator::staticClass(),
                 &TotalValueResultAccumulator::staticClass(),
                 &BalanceResultAccumulator::staticClass(),
                 &StartDateResultAccumulator::staticClass(),
                 &FinishDateResultAccumulator::staticClass(),
                 &StrategyNameResultAccumulator::staticClass(),
                 &StockNameResultAccumulator::staticClass(),
                 &BuysResultAccumulator::staticClass(),
                 &SellsResultAccumulator::staticClass(),
                 &DayLossResultAccumulator::staticClass(),
                 &DayGainResultAccumulator::staticClass(),
                 &ContinuousLossResultAccumulator::staticClass(),
                 &ContinuousGainResultAccumulator::staticClass(),
                 &PercentageWinningTradesResultAccumulator::staticClass(),
                 &AverageWinningTradeResultAccumulator::staticClass(),
                 &AverageLosingTradeResultAccumulator::staticClass(),
                 &StandardDeviationLosingTradeResultAccumulator::staticClass(),
                 &StandardDeviationWinningTradeResultAccumulator::staticClass(),
                 &DateResultAccumulator::staticClass(),
                 &ClosePriceResultAccumulator::staticClass(),
                 &HighPriceResultAccumulator::staticClass(),
                 &LowPriceResultAccumulator::staticClass(),
                 &OpenPriceResultAccumulator::staticClass(),
                 &VolumeResultAccumulator::staticClass(),
                 &ChangeInSharesResultAccumulator::staticClass(),
                 &SharesOwnedResultAccumulator::staticClass(),
                 &PercentPriceChangeResultAccumulator::staticClass(),
                 &PercentValueChangeResultAccumulator::staticClass(),
                 &SignalResultAccumulator::staticClass(),
                 &SignalTransactionResultAccumulator::staticClass(),
             })
            table.insert(cls->className(), cls);
        return table;
    }();
    return classes;
}
}  // namespace

const ResultAccumulatorClass* ResultAccumulatorClass::named(const QString& className)
{
    // The match is exact and case-sensitive: "SellsResultAccumulator" gives its descriptor, while
    // "Sells", its result identifier, gives null. The caller has to test for null before using the
    // result.
    return classesByName().value(className, nullptr);
}

const QStringList& ResultAccumulatorClass::summaryClassNames()
{
    // Building this list makes only the descriptors named in it and leaves the lookup table alone.
    // Inserting a name shifts those after it, which matters to a reader that goes by index.
    static const QStringList names{
        MaxValueResultAccumulator::staticClass().className(),
        MinValueResultAccumulator::staticClass().className(),
        TotalValueResultAccumulator::staticClass().className(),
        BalanceResultAccumulator::staticClass().className(),
        StartDateResultAccumulator::staticClass().className(),
        FinishDateResultAccumulator::staticClass().className(),
        StrategyNameResultAccumulator::staticClass().className(),
        StockNameResultAccumulator::staticClass().className(),
        BuysResultAccumulator::staticClass().className(),
        SellsResultAccumulator::staticClass().className(),
        DayLossResultAccumulator::staticClass().className(),
        DayGainResultAccumulator::staticClass().className(),
        ContinuousLossResultAccumulator::staticClass().className(),
        ContinuousGainResultAccumulator::staticClass().className()};
    return names;
}

const QStringList& ResultAccumulatorClass::performanceClassNames()
{
    // The averages come winning first, the deviations losing first, so a position in this list
    // cannot be worked out from a pattern.
    static const QStringList names{
        PercentageWinningTradesResultAccumulator::staticClass().className(),
        AverageWinningTradeResultAccumulator::staticClass().className(),
        AverageLosingTradeResultAccumulator::staticClass().className(),
        StandardDeviationLosingTradeResultAccumulator::staticClass().className(),
        StandardDeviationWinningTradeResultAccumulator::staticClass().className()};
    return names;
}

const QStringList& ResultAccumulatorClass::perDayClassNames()
{
    // The accumulators of one run keep per-day lists of equal length, so the same index in each of
    // these results means the same day; index 0 is the value at the start.
    static const QStringList names{
        DateResultAccumulator::staticClass().className(),
        ClosePriceResultAccumulator::staticClass().className(),
        HighPriceResultAccumulator::staticClass().className(),
        LowPriceResultAccumulator::staticClass().className(),
        OpenPriceResultAccumulator::staticClass().className(),
        VolumeResultAccumulator::staticClass().className(),
        ChangeInSharesResultAccumulator::staticClass().className(),
        SharesOwnedResultAccumulator::staticClass().className(),
        PercentPriceChangeResultAccumulator::staticClass().className(),
        PercentValueChangeResultAccumulator::staticClass().className(),
        SignalResultAccumulator::staticClass().className(),
        SignalTransactionResultAccumulator::staticClass().className()};
    return names;
}

}  // namespace qv::sim
