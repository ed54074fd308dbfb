#pragma once

#include "expressions/EvaluationDictionary.h"
#include "expressions/ExpressionFwd.h"

#include <quorvane/talib.h>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace qv::expr {

// The element type of the volume series, as the library at hand declares it (doubles in current
// releases, 32-bit integers in old ones).
template <class F>
struct TAVolumeParameterOf;
template <class R, class A0, class A1, class A2, class A3, class A4, class A5, class V, class A7>
struct TAVolumeParameterOf<R (*)(A0, A1, A2, A3, A4, A5, V, A7)> {
    using type = std::remove_cv_t<std::remove_pointer_t<V>>;
};
using TAVolume = TAVolumeParameterOf<decltype(&TA_SetInputParamPricePtr)>::type;

// A bar's share count as a volume element: exact for doubles, saturating for 32-bit integers.
constexpr TAVolume taVolume(uint32_t count)
{
    if constexpr (std::is_floating_point_v<TAVolume>)
        return static_cast<TAVolume>(count);
    else
        return count > uint32_t(INT32_MAX) ? TAVolume(INT32_MAX) : static_cast<TAVolume>(count);
}

// Sets the dictionary's day index to an absolute day; a day that no day index can name raises
// the price data set's range failure.
void setEvaluatedDay(EvaluationDictionary& dictionary, int64_t day);

// The day index of a dictionary, put back as it was (present or absent).
class SavedDayIndex {
public:
    explicit SavedDayIndex(const EvaluationDictionary& dictionary)
        : had_(dictionary.hasDayIndex()), day_(dictionary.dayIndex())
    {
    }
    int32_t day() const { return day_; }
    void restore(EvaluationDictionary& dictionary) const
    {
        if (had_)
            dictionary.setDayIndex(day_);
        else
            dictionary.removeDayIndex();
    }

private:
    bool had_;
    int32_t day_;
};

// The bars of a price data set as the library reads them, one array per field.
struct PriceColumns {
    uint64_t revision = 0;
    std::vector<double> open, high, low, close;
    std::vector<TAVolume> volume;
    int64_t size() const { return int64_t(close.size()); }
};
using PriceColumnsPtr = std::shared_ptr<const PriceColumns>;

// The columns of the set's bars as they are now; the last ones made on this thread are reused.
PriceColumnsPtr priceColumnsOfSet(const marketdata::PriceDataSet& set);

// The values of one subject expression on the days of one state of a price data set, as doubles,
// filled in as evaluations ask for them. Only for subjects whose value depends on nothing but the
// set and the day; a failing day is never kept, so asking again raises again.
class SubjectSeries {
public:
    // The values on the days first .. first + count - 1, all inside the set, evaluating the days not
    // known yet oldest first with the dictionary (whose day index is left at the last day
    // evaluated). A failure of the subject passes on unchanged.
    const double* valuesOnDays(Expression& subject, EvaluationDictionary& dictionary, int64_t first, int64_t count);
    // The end of the run of days from first on (at most to the set's end) on which the subject
    // evaluates without failing.
    int64_t endOfRunFrom(Expression& subject, EvaluationDictionary& dictionary, int64_t first);
    void clear();

private:
    void takeSet(const marketdata::PriceDataSet& set);
    void evaluateDay(Expression& subject, EvaluationDictionary& dictionary, int64_t day);

    uint64_t revision_ = 0;
    bool valid_ = false;
    std::vector<double> values_;
    // The days known: low_ .. high_ - 1.
    int64_t low_ = 0;
    int64_t high_ = 0;
};

}  // namespace qv::expr
