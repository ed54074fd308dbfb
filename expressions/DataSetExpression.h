#pragma once

#include "BranchExpression.h"
#include "marketdata/PriceDataSet.h"

namespace qv::expr {

// The base of the kinds that read the price data set: one constant integer argument, the day
// relative to the evaluated day.
class DataSetExpression : public BranchExpression {
    QV_EXPRESSION_KIND(DataSetExpression, BranchExpression)

    DataSetExpression() = default;
    explicit DataSetExpression(SubExpressions subExpressions);
    void changeSubExpressions(SubExpressions subExpressions) override;

    static const ParameterDescriptions& parameterDescriptions();

    // The data set's range error for a day index outside its entries (count of them given).
    [[noreturn]] static void raiseOutOfRange(int64_t index, size_t count);

    // The argument's integer value, evaluated without an evaluation dictionary.
    int32_t relativeDayIndex()
    {
        return hasLiteralDayIndex_ ? literalDayIndex_ : evaluatedDayIndex();
    }

    // The relative day index; the dictionary is not read.
    int32_t firstDayOfRequiredDataForDictionary(EvaluationDictionary& dictionary) override;
    int32_t lastDayOfRequiredDataForDictionary(EvaluationDictionary& dictionary) override;

protected:
    // The entry of the dictionary's day plus the relative day index; raises "NSRangeException"
    // outside the set.
    const marketdata::PriceDataEntry& entryForDictionary(EvaluationDictionary& dictionary)
    {
        const marketdata::PriceDataSet* set = dictionary.priceDataSet();
        if (!set) [[unlikely]] raiseMissingPriceDataSet();
        // In 64 bits, so that no day offset can wrap around into the set.
        const int64_t index = int64_t(dictionary.dayIndex()) + relativeDayIndex();
        const std::vector<marketdata::PriceDataEntry>& entries = set->entries();
        if (index < 0 || index >= int64_t(entries.size())) [[unlikely]] raiseOutOfRange(index, entries.size());
        return entries[size_t(index)];
    }

private:
    void takeLiteralDayIndex();
    int32_t evaluatedDayIndex();
    [[noreturn]] static void raiseMissingPriceDataSet();

    // The argument's value when it is an integer literal, which never changes.
    bool hasLiteralDayIndex_ = false;
    int32_t literalDayIndex_ = 0;
};

}  // namespace qv::expr
