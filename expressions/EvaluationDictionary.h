#pragma once

#include <QString>
#include <cstdint>

namespace qv::marketdata {
class PriceDataSet;
}

namespace qv::expr {

// What a node learns about the evaluation: the price data set and the day index (the position of
// the evaluated day's entry in that set). Either entry may be absent; the required-day queries
// get a dictionary without a day index. The caller keeps the set alive while the dictionary is
// in use. Range operators and indicators rewrite the day index while they work, so one
// dictionary serves one evaluation at a time.
class EvaluationDictionary {
public:
    // The names of the two entries.
    static inline const QString EEPriceDataSet = QStringLiteral("price data set");
    static inline const QString EEDayIndex = QStringLiteral("day index");

    EvaluationDictionary() = default;
    explicit EvaluationDictionary(const marketdata::PriceDataSet* priceDataSet)
        : priceDataSet_(priceDataSet) {}
    EvaluationDictionary(const marketdata::PriceDataSet* priceDataSet, int32_t dayIndex)
        : priceDataSet_(priceDataSet), dayIndex_(dayIndex), hasDayIndex_(true) {}

    const marketdata::PriceDataSet* priceDataSet() const { return priceDataSet_; }
    void setPriceDataSet(const marketdata::PriceDataSet* set) { priceDataSet_ = set; }
    void removePriceDataSet() { priceDataSet_ = nullptr; }

    bool hasDayIndex() const { return hasDayIndex_; }
    // 0 when there is no day index.
    int32_t dayIndex() const { return dayIndex_; }
    void setDayIndex(int32_t dayIndex)
    {
        dayIndex_ = dayIndex;
        hasDayIndex_ = true;
    }
    void removeDayIndex()
    {
        dayIndex_ = 0;
        hasDayIndex_ = false;
    }

private:
    const marketdata::PriceDataSet* priceDataSet_ = nullptr;
    int32_t dayIndex_ = 0;
    bool hasDayIndex_ = false;
};

}  // namespace qv::expr
