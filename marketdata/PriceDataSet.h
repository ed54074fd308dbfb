#pragma once

#include "PriceDataEntry.h"
#include "Stock.h"
#include "foundation/CalendarDate.h"

#include <QList>
#include <cstdint>
#include <memory>
#include <vector>

namespace qv::marketdata {

// One stock's bars over one requested period, in ascending date order (the sources guarantee the
// order; the set does not check it). A bar is addressed by its day index, 0 for the earliest.
// The bounds describe the request, not the bars; std::nullopt is the null marker (open bound).
class PriceDataSet {
public:
    PriceDataSet();
    explicit PriceDataSet(Stock stock);
    PriceDataSet(Stock stock, DateBound startDate, DateBound endDate);

    const Stock& stock() const { return stock_; }
    void setStock(const Stock& stock) { stock_ = stock; }
    const DateBound& startDate() const { return startDate_; }
    void setStartDate(const DateBound& date) { startDate_ = date; }
    const DateBound& endDate() const { return endDate_; }
    void setEndDate(const DateBound& date) { endDate_ = date; }

    void addDataEntry(PriceDataEntry entry)
    {
        entries_.push_back(std::move(entry));
        touch();
    }
    // Inserts before the given position; raises "NSRangeException" past the end.
    void insertDataEntry(PriceDataEntry entry, size_t index);
    // Raises "NSRangeException" for an index at or past the count.
    void removeEntryAtIndex(size_t index);

    size_t numberOfEntries() const { return entries_.size(); }
    // Raises "NSRangeException" for an index at or past the count.
    const PriceDataEntry& dataEntryAtIndex(size_t index) const;
    PriceDataEntry& dataEntryAtIndex(size_t index);
    // All bars, contiguous, in day-index order.
    const std::vector<PriceDataEntry>& entries() const { return entries_; }

    // Names the bars as they are now, process-wide: every new set and every change of the bars
    // (or mutable access to one) takes a number no set has had, and a copy keeps its original's.
    // A cache of values computed over the bars is current while the revision it saw is.
    uint64_t revision() const { return revision_; }

    // The first bar's date, or the distant future for a set without bars.
    CalendarDate firstDateInSet() const;
    // The last bar's date, or the distant past for a set without bars.
    CalendarDate lastDateInSet() const;
    QList<CalendarDate> calendarDates() const;

    // Removes the bars dated before start and after end; a bar on a bound stays and a null
    // marker removes nothing on its side.
    void removeDatesBeforeDateAndAfterDate(const DateBound& start, const DateBound& end);

private:
    void touch();

    Stock stock_;
    std::vector<PriceDataEntry> entries_;
    DateBound startDate_;
    DateBound endDate_;
    uint64_t revision_;
};

using PriceDataSetPtr = std::shared_ptr<const PriceDataSet>;

}  // namespace qv::marketdata
