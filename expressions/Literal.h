#pragma once

#include "Expression.h"

#include <optional>

namespace qv::expr {

// The constant leaves of a tree. Its constructors hand back one of the three concrete kinds.
class Literal : public Expression {
    QV_EXPRESSION_KIND(Literal, Expression)

    static std::shared_ptr<Literal> literalWithFloat(float value);
    static std::shared_ptr<Literal> literalWithInt(int32_t value);
    static std::shared_ptr<Literal> literalWithBool(bool value);
    // Raises "InvalidType" for a code outside 1 to 3.
    static const ExpressionKind& classForNumericType(int32_t numericType);
    // Class-level; each concrete kind answers its type code.
    static int32_t numericType();
    // The number converted to the type: a float truncates toward zero, a boolean gives 0 or 1,
    // a number is true when not zero; no number gives 0, 0.0 or false. Raises "InvalidType" for
    // a code outside 1 to 3.
    static std::shared_ptr<Literal> literalWithObject(const std::optional<Number>& number,
                                                      int32_t numericType);

    // Each is an internal error in a kind that does not hold that value.
    virtual float floatValue() const;
    virtual int32_t integerValue() const;
    virtual bool booleanValue() const;

    bool isConstant() const override { return true; }
    float floatValueForDictionary(EvaluationDictionary&) override { return floatValue(); }
    int32_t integerValueForDictionary(EvaluationDictionary&) override { return integerValue(); }
    bool booleanValueForDictionary(EvaluationDictionary&) override { return booleanValue(); }
    ExpressionPtr literalForDictionary(EvaluationDictionary&) override { return shared_from_this(); }
    int32_t firstDayOfRequiredDataForDictionary(EvaluationDictionary&) override { return TIME_INDEPENDENT; }
    int32_t lastDayOfRequiredDataForDictionary(EvaluationDictionary&) override { return TIME_INDEPENDENT; }
    bool validateExpressionTreeTypesWithFailureTable(Table&) const override { return true; }

protected:
    Literal() = default;
};

}  // namespace qv::expr
