#pragma once

#include <QString>
#include <cfloat>
#include <cstdint>
#include <limits>

// Prices, differences and tolerances are single-precision values; intermediate results must not
// be kept wider.
static_assert(FLT_EVAL_METHOD == 0);

namespace qv::expr {

// Numeric type codes of slots, literals and nodes.
enum NumericType : int32_t {
    UndefinedType = 0,
    BooleanType = 1,
    IntegerType = 2,
    FloatType = 3,
};

// As a first or last day of required data: the expression reads no price data.
inline constexpr int32_t TIME_INDEPENDENT = std::numeric_limits<int32_t>::min();

// Tolerance of the float comparisons and of the near-zero tests.
inline constexpr float FLOAT_PRECISION = 1e-10f;

// Combine two required-day bounds; TIME_INDEPENDENT counts only when both are.
constexpr int32_t MinOfDayIndexes(int32_t a, int32_t b)
{
    if (a == TIME_INDEPENDENT) return b;
    if (b == TIME_INDEPENDENT) return a;
    return a < b ? a : b;
}

constexpr int32_t MaxOfDayIndexes(int32_t a, int32_t b)
{
    if (a == TIME_INDEPENDENT) return b;
    if (b == TIME_INDEPENDENT) return a;
    return a > b ? a : b;
}

constexpr int32_t MinOrMaxOfDayIndexes(int32_t a, int32_t b, bool max)
{
    return max ? MaxOfDayIndexes(a, b) : MinOfDayIndexes(a, b);
}

// A window of days: the first relative day and the number of days.
struct IntRange {
    int32_t location = 0;
    int32_t length = 0;
    friend constexpr bool operator==(const IntRange&, const IntRange&) = default;
};

constexpr IntRange MakeIntRange(int32_t location, int32_t length)
{
    return IntRange{location, length};
}

// Exception names of the expression language.
namespace ExceptionName {
inline const QString InvalidValueTypeRequest = QStringLiteral("InvalidValueTypeRequest");
inline const QString InvalidNumericType = QStringLiteral("InvalidNumericType");
inline const QString InvalidType = QStringLiteral("InvalidType");
inline const QString DivideByZeroError = QStringLiteral("DivideByZeroError");
inline const QString BadlyFormedExpression = QStringLiteral("BadlyFormedExpression");
}  // namespace ExceptionName

// Categories of the expression library.
inline const QString AdvancedCategory = QStringLiteral("Advanced");
inline const QString IndicatorCategory = QStringLiteral("Indicator");
inline const QString CycleIndicatorCategory = QStringLiteral("Cycle Indicator");
inline const QString VolumeIndicatorCategory = QStringLiteral("Volume Indicator");
inline const QString PriceTransformCategory = QStringLiteral("Price Transform");
inline const QString VolatilityCategory = QStringLiteral("Volatility Indicator");
inline const QString MomentumCategory = QStringLiteral("Momentum Indicator");
inline const QString MovingAverageCategory = QStringLiteral("Moving Average");
inline const QString ConversionCategory = QStringLiteral("Conversion Function");
inline const QString DataAccessorCategory = QStringLiteral("Data Accessor");
inline const QString RangeOperatorCategory = QStringLiteral("Range Operator");
inline const QString LogicalOperatorCategory = QStringLiteral("Logical Operator");
inline const QString ComparisonCategory = QStringLiteral("Comparative Operator");
inline const QString StatisticalCategory = QStringLiteral("Statistical");
inline const QString ArithmeticCategory = QStringLiteral("Arithmetic");
inline const QString ProgrammingCategory = QStringLiteral("Programming");
inline const QString LiteralCategory = QStringLiteral("Literal");

}  // namespace qv::expr
