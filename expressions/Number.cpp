/*
 * Converts a tagged number to each basic type and to text. The accessors switch on kind_ and read
 * only the union member that the tag names, as reading another one would be undefined.
 */
#include "Number.h"

#include <cmath>

namespace qv::expr {

int32_t saturatingIntFromFloat(double value)
{
    // NaN must be caught first: it fails both limit tests below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(value)) return 0;
    // The limits are tested before the cast for the same reason: 3e9 gives INT32_MAX, while -2.7
    // passes both tests and truncates to -2.
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}

bool Number::boolValue() const
{
    switch (kind_) {
    case Kind::Boolean: return bool_;
    case Kind::Integer: return int_ != 0;
    case Kind::Float: return float_ != 0.0f;
    }
    return false;
}

int32_t Number::intValue() const
{
    switch (kind_) {
    case Kind::Boolean: return bool_ ? 1 : 0;
    case Kind::Integer: return int_;
    case Kind::Float: return saturatingIntFromFloat(float_);
    }
    return 0;
}

float Number::floatValue() const
{
    switch (kind_) {
    case Kind::Boolean: return bool_ ? 1.0f : 0.0f;
    // Integers beyond 2^24 can lose their last digits here: 16777217 becomes 16777216. Comparisons
    // use doubleValue, which keeps them apart.
    case Kind::Integer: return static_cast<float>(int_);
    case Kind::Float: return float_;
    }
    return 0.0f;
}

double Number::doubleValue() const
{
    switch (kind_) {
    case Kind::Boolean: return bool_ ? 1.0 : 0.0;
    case Kind::Integer: return int_;
    case Kind::Float: return float_;
    }
    return 0.0;
}

QString Number::stringValue() const
{
    switch (kind_) {
    case Kind::Boolean: return bool_ ? QStringLiteral("1") : QStringLiteral("0");
    case Kind::Integer: return QString::number(int_);
    case Kind::Float: return QString::number(static_cast<double>(float_), 'g', 7);
    }
    return {};
}

}  // namespace qv::expr
