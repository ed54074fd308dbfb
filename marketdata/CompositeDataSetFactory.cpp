/*
 * Combines several data-set factories into one by asking them in list order for the same stock and
 * dates. A set that covers the whole request ends the search at once, so later sources are not
 * asked. Otherwise the loop runs to the end and returns its best partial set, or null with a
 * failure text.
 */
#include "CompositeDataSetFactory.h"

namespace qv::marketdata {

CompositeDataSetFactory::CompositeDataSetFactory(QList<std::shared_ptr<DataSetFactory>> dataSetFactories)
    : dataSetFactories_(std::move(dataSetFactories))
{
}

std::shared_ptr<CompositeDataSetFactory> CompositeDataSetFactory::initWithDataSetFactories(
    QList<std::shared_ptr<DataSetFactory>> dataSetFactories)
{
    return std::make_shared<CompositeDataSetFactory>(std::move(dataSetFactories));
}

bool CompositeDataSetFactory::setCoversRequest(const PriceDataSet& set, const DateBound& startDate,
                                               const DateBound& endDate)
{
    // A request with an open bound is never covered, so every source is asked and the best set is
    // chosen.
    if (!startDate || !endDate) return false;
    // An open bound of the set sets no limit on its side.
    return (!set.startDate() || !(*startDate < *set.startDate())) && (!set.endDate() || !(*endDate > *set.endDate()));
}

std::shared_ptr<PriceDataSet> CompositeDataSetFactory::createPriceDataSetForStartDate(const DateBound& startDate,
                                                                                      const DateBound& endDate,
                                                                                      const QString& stockString,
                                                                                      QString& failureString)
{
    std::shared_ptr<PriceDataSet> best;
    for (const std::shared_ptr<DataSetFactory>& source : dataSetFactories_) {
        QString ignored;  // only the composite's own text is ever reported
        std::shared_ptr<PriceDataSet> set = source->createPriceDataSetForStartDate(startDate, endDate, stockString, ignored);
        if (!set) continue;
        if (setCoversRequest(*set, startDate, endDate)) return set;
        // Bar counts matter only when the last dates are equal: a set ending 12 March with 5 bars
        // replaces one ending 10 March with 50. The strict comparisons leave a full tie with the
        // earlier source.
        if (!best || best->lastDateInSet() < set->lastDateInSet()
            || (best->lastDateInSet() == set->lastDateInSet() && best->numberOfEntries() < set->numberOfEntries()))
            best = std::move(set);
    }
    if (!best) failureString = QStringLiteral("No data could be retrieved for '%1'.").arg(stockString);
    return best;
}

}  // namespace qv::marketdata
