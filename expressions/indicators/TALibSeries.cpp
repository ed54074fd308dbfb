/*
 * Keeps price bars and subject values as arrays and reuses them while the price data set's
 * revision stays the same. A SubjectSeries request first goes through takeSet, which forgets the
 * known days on a new revision, and then evaluates only the days missing from one contiguous known
 * run.
 */
#include "TALibSeries.h"

#include "expressions/Expression.h"
#include "foundation/Exception.h"
#include "marketdata/PriceDataSet.h"

namespace qv::expr {

void setEvaluatedDay(EvaluationDictionary& dictionary, int64_t day)
{
    // The cast below would otherwise wrap: day 2147483648 would become -2147483648.
    if (day < INT32_MIN || day > INT32_MAX) [[unlikely]] {
        raise(qv::ExceptionName::Range,
              QStringLiteral("Day %1 lies outside every price data set").arg(QString::number(day)));
    }
    dictionary.setDayIndex(static_cast<int32_t>(day));
}

PriceColumnsPtr priceColumnsOfSet(const marketdata::PriceDataSet& set)
{
    thread_local PriceColumnsPtr last;
    // Only the revision is compared, so sets with different bars must not share one.
    if (last && last->revision == set.revision()) return last;
    auto columns = std::make_shared<PriceColumns>();
    columns->revision = set.revision();
    const size_t n = set.numberOfEntries();
    columns->open.reserve(n);
    columns->high.reserve(n);
    columns->low.reserve(n);
    columns->close.reserve(n);
    columns->volume.reserve(n);
    for (const marketdata::PriceDataEntry& bar : set.entries()) {
        columns->open.push_back(bar.open);
        columns->high.push_back(bar.high);
        columns->low.push_back(bar.low);
        columns->close.push_back(bar.close);
        columns->volume.push_back(taVolume(bar.volume));
    }
    last = std::move(columns);
    return last;
}

void SubjectSeries::clear()
{
    valid_ = false;
    revision_ = 0;
    values_.clear();
    values_.shrink_to_fit();
    low_ = high_ = 0;
}

void SubjectSeries::takeSet(const marketdata::PriceDataSet& set)
{
    if (valid_ && revision_ == set.revision()) return;
    values_.assign(set.numberOfEntries(), 0.0);
    revision_ = set.revision();
    valid_ = true;
    low_ = high_ = 0;
}

void SubjectSeries::evaluateDay(Expression& subject, EvaluationDictionary& dictionary, int64_t day)
{
    setEvaluatedDay(dictionary, day);
    // Stored only once the subject has returned, so a failing day writes nothing.
    values_[size_t(day)] = static_cast<double>(subject.floatValueForDictionary(dictionary));
}

const double* SubjectSeries::valuesOnDays(Expression& subject, EvaluationDictionary& dictionary, int64_t first,
                                          int64_t count)
{
    takeSet(*dictionary.priceDataSet());
    // Exclusive, like high_. With days 5 to 9 known, a request from day 10 extends the run, while
    // one from day 12 drops it, since a gap could not be recorded.
    const int64_t end = first + count;
    // A run apart from the known one starts a new run.
    if (high_ < first || low_ > end) low_ = high_ = first;
    // The unknown days lie before the known run and after it; the earlier ones come first.
    if (first < low_) {
        // low_ moves only after this loop, because a failure partway would otherwise leave
        // unevaluated days inside the run.
        for (int64_t day = first; day < low_; ++day) evaluateDay(subject, dictionary, day);
        low_ = first;
    }
    // high_ advances day by day, so a failure keeps the days before it.
    for (; high_ < end; ++high_) evaluateDay(subject, dictionary, high_);
    return values_.data() + first;
}

int64_t SubjectSeries::endOfRunFrom(Expression& subject, EvaluationDictionary& dictionary, int64_t first)
{
    takeSet(*dictionary.priceDataSet());
    const int64_t end = int64_t(values_.size());
    if (first >= end) return first;
    try {
        valuesOnDays(subject, dictionary, first, end - first);
    } catch (const qv::Exception&) {
        // The run ends at the failing day, which stays unknown.
    }
    return low_ <= first ? high_ : first;
}

}  // namespace qv::expr
