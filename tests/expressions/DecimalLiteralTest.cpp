// Decimal literals too small or too large for a double, however they are written.

#include "ExpressionTestSupport.h"
#include "RangeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qv;
using namespace qv::test;

TEST(DecimalLiterals, ATinyValueIsZeroAndAHugeOneInfinite)
{
    const marketdata::PriceDataSet set = closeSet({12.5f});
    const QString zeros(400, u'0');
    // Without an exponent, 0.000...1 underflows to zero: the sum is the close itself.
    const expr::Number sum = evaluateText(QStringLiteral("Add(Close(0), 0.%1").arg(zeros) + QStringLiteral("1)"), set, 0);
    EXPECT_EQ(sum.floatValue(), 12.5f);
    EXPECT_EQ(evaluateText(QStringLiteral("Mult(-0.%1").arg(zeros) + QStringLiteral("1, 1.0)"), set, 0).floatValue(), 0.0f);
    // With a negative exponent, 1000...0.0e-5 is still far too large, and 1000...0.0e-500 is
    // 1e-100, which single precision takes for zero.
    EXPECT_TRUE(std::isinf(evaluateText(QStringLiteral("Add(Close(0), 1%1.0e-5)").arg(zeros), set, 0).floatValue()));
    EXPECT_EQ(evaluateText(QStringLiteral("Add(Close(0), 1%1.0e-500)").arg(zeros), set, 0).floatValue(), 12.5f);
    EXPECT_EQ(evaluateText(QStringLiteral("Add(Close(0), 1%1.0e-400)").arg(zeros), set, 0).floatValue(), 13.5f);
}
