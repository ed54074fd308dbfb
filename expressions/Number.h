#pragma once

#include <QString>
#include <compare>
#include <cstdint>

namespace qv::expr {

// A boolean, 32-bit integer or 32-bit float value tagged with its kind. Numbers compare
// numerically whatever their kinds; a boolean counts as 0 or 1.
class Number {
public:
    enum class Kind : uint8_t { Boolean = 1, Integer = 2, Float = 3 };

    constexpr Number() : kind_(Kind::Integer), int_(0) {}
    static constexpr Number numberWithBool(bool v) { Number n; n.kind_ = Kind::Boolean; n.bool_ = v; return n; }
    static constexpr Number numberWithInt(int32_t v) { Number n; n.kind_ = Kind::Integer; n.int_ = v; return n; }
    static constexpr Number numberWithFloat(float v) { Number n; n.kind_ = Kind::Float; n.float_ = v; return n; }

    constexpr Kind kind() const { return kind_; }
    // The type code of the kind (1, 2 or 3).
    constexpr int32_t numericType() const { return static_cast<int32_t>(kind_); }

    // Not zero; a NaN float counts as true.
    bool boolValue() const;
    // A float truncates toward zero and saturates at the 32-bit limits; NaN gives 0.
    int32_t intValue() const;
    float floatValue() const;
    // Exact for all three kinds; every comparison goes through it.
    double doubleValue() const;

    // Digits for an integer, at most seven significant digits for a float, "1" or "0" for a
    // boolean.
    QString stringValue() const;

    // Unordered when a NaN is involved.
    friend std::partial_ordering operator<=>(const Number& a, const Number& b)
    {
        return a.doubleValue() <=> b.doubleValue();
    }
    friend bool operator==(const Number& a, const Number& b)
    {
        return a.doubleValue() == b.doubleValue();
    }

private:
    Kind kind_;
    union {
        bool bool_;
        int32_t int_;
        float float_;
    };
};

static_assert(sizeof(Number) == 8);

// Float to 32-bit integer: truncation toward zero, saturating at the limits, NaN gives 0.
int32_t saturatingIntFromFloat(double value);
// A 64-bit result clamped to the 32-bit range.
constexpr int32_t saturatingInt(int64_t value)
{
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
}

}  // namespace qv::expr
