/*
 * Keeps the bars in a vector and gives each state of them a number from one process-wide counter.
 * Methods that take an index check it before they change anything. The first and last dates are
 * read from the ends of the vector, so they are right only while the bars are in ascending order.
 */
#include "PriceDataSet.h"

#include "foundation/Exception.h"

#include <algorithm>
#include <atomic>

namespace qv::marketdata {

PriceDataEntry::PriceDataEntry() : date(Clock::now()) {}

namespace {
constexpr size_t initialCapacity = 300;

// The first number handed out is 1, so a cache can use 0 for "nothing computed yet".
std::atomic<uint64_t> lastRevision{0};

uint64_t newRevision()
{
    // fetch_add returns the old value, hence the + 1. Relaxed order is enough because the number
    // only has to be unique; it does not publish other data between threads.
    return lastRevision.fetch_add(1, std::memory_order_relaxed) + 1;
}

[[noreturn]] void outOfRange(size_t index, size_t count)
{
    raise(ExceptionName::Range,
          QStringLiteral("Index %1 beyond bounds of the price data set (%2 entries)")
              .arg(QString::number(index), QString::number(count)));
}
}  // namespace

PriceDataSet::PriceDataSet() : revision_(newRevision())
{
    entries_.reserve(initialCapacity);
}

PriceDataSet::PriceDataSet(Stock stock) : stock_(std::move(stock)), revision_(newRevision())
{
    entries_.reserve(initialCapacity);
}

PriceDataSet::PriceDataSet(Stock stock, DateBound startDate, DateBound endDate)
    : stock_(std::move(stock)), startDate_(std::move(startDate)), endDate_(std::move(endDate)),
      revision_(newRevision())
{
    entries_.reserve(initialCapacity);
}

void PriceDataSet::insertDataEntry(PriceDataEntry entry, size_t index)
{
    // An index equal to the count is allowed and appends: with 3 bars, 3 works and 4 raises.
    if (index > entries_.size()) outOfRange(index, entries_.size());
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index), std::move(entry));
    touch();
}

void PriceDataSet::removeEntryAtIndex(size_t index)
{
    if (index >= entries_.size()) outOfRange(index, entries_.size());
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    touch();
}

const PriceDataEntry& PriceDataSet::dataEntryAtIndex(size_t index) const
{
    if (index >= entries_.size()) outOfRange(index, entries_.size());
    return entries_[index];
}

PriceDataEntry& PriceDataSet::dataEntryAtIndex(size_t index)
{
    if (index >= entries_.size()) outOfRange(index, entries_.size());
    // The revision changes when the reference is handed out, not when it is written through. Get a
    // fresh reference for a later change, or caches will miss it.
    touch();
    return entries_[index];
}

void PriceDataSet::touch()
{
    revision_ = newRevision();
}

CalendarDate PriceDataSet::firstDateInSet() const
{
    return entries_.empty() ? distantFuture() : entries_.front().date;
}

CalendarDate PriceDataSet::lastDateInSet() const
{
    return entries_.empty() ? distantPast() : entries_.back().date;
}

QList<CalendarDate> PriceDataSet::calendarDates() const
{
    QList<CalendarDate> dates;
    dates.reserve(static_cast<qsizetype>(entries_.size()));
    for (const PriceDataEntry& e : entries_) dates.append(e.date);
    return dates;
}

void PriceDataSet::removeDatesBeforeDateAndAfterDate(const DateBound& start, const DateBound& end)
{
    std::erase_if(entries_, [&](const PriceDataEntry& e) {
        // An open bound is tested first, so it is never dereferenced.
        return (start && e.date < *start) || (end && e.date > *end);
    });
    // Renewed even if no bar was removed, which costs a cache at most a needless recomputation.
    touch();
}

}  // namespace qv::marketdata
