#include "SimulationTestSupport.h"

#include "expressions/ExpressionFactory.h"
#include "expressions/Table.h"

#include <gtest/gtest.h>

namespace qv::test {

marketdata::PriceDataSet priceDataSet(std::initializer_list<Bar> bars, const QString& ticker)
{
    marketdata::PriceDataSet set(marketdata::Stock(ticker), std::nullopt, std::nullopt);
    QDate day(2005, 1, 3);
    for (const Bar& b : bars) {
        set.addDataEntry(marketdata::PriceDataEntry(midnight(day), b.open, b.high, b.low, b.close, b.volume));
        day = day.addDays(1);
    }
    return set;
}

expr::ExpressionPtr parse(const QString& text)
{
    expr::Table failures = expr::Table::failureTable();
    expr::ExpressionPtr e = expr::ExpressionFactory::sharedExpressionFactory().createExpressionFromString(text, failures);
    EXPECT_TRUE(e) << text.toStdString() << ": " << failures.concatenatedFailureReasons().toStdString();
    if (e) { EXPECT_TRUE(e->validateExpressionTreeTypesWithFailureTable(failures)) << text.toStdString(); }
    return e;
}

}  // namespace qv::test
