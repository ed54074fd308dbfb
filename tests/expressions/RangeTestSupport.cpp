#include "RangeTestSupport.h"

#include "ExpressionTestSupport.h"
#include "expressions/Expression.h"
#include "foundation/CalendarDate.h"

#include <gtest/gtest.h>

#include <bit>

namespace qv::test {

marketdata::PriceDataSet barSet(const std::vector<Bar>& bars)
{
    marketdata::PriceDataSet set;
    const QDate first(2020, 1, 1);
    for (size_t d = 0; d < bars.size(); ++d) {
        const Bar& b = bars[d];
        set.addDataEntry(marketdata::PriceDataEntry(midnight(first.addDays(qint64(d))), b.open, b.close, b.close,
                                                    b.close, b.volume));
    }
    return set;
}

marketdata::PriceDataSet closeSet(const std::vector<float>& closes)
{
    std::vector<Bar> bars;
    for (float c : closes) bars.push_back({c, c});
    return barSet(bars);
}

expr::Number evaluateText(const QString& text, const marketdata::PriceDataSet& set, int32_t day)
{
    expr::ExpressionPtr e = parseChecked(text);
    if (!e) return {};
    expr::EvaluationDictionary dictionary(&set, day);
    expr::Table failures = expr::Table::failureTable();
    EXPECT_TRUE(e->validateExpressionTreeValuesForDictionary(dictionary, failures))
        << text.toStdString() << ": " << failures.concatenatedFailureReasons().toStdString();
    return e->numberValueForDictionary(dictionary);
}

uint32_t floatBits(float value)
{
    return std::bit_cast<uint32_t>(value);
}

}  // namespace qv::test
