/*
 * Maps numeric type codes to the three constant classes, both to find a kind and to create a node.
 * Creation from an optional number converts it first and then goes through the typed factories.
 * The value getters here are fallbacks that raise unless a concrete class overrides them.
 */
#include "Literal.h"

#include "BooleanConstant.h"
#include "ExpressionKindFor.h"
#include "FloatConstant.h"
#include "IntegerConstant.h"
#include "foundation/Exception.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(Literal);

namespace {
// Being noreturn, it lets the switches below end in a default without a return value.
[[noreturn]] void invalidNumericType()
{
    raise(ExceptionName::InvalidType, QStringLiteral("Invalid numeric type."));
}
}  // namespace

std::shared_ptr<Literal> Literal::literalWithFloat(float value)
{
    return std::make_shared<FloatConstant>(value);
}

std::shared_ptr<Literal> Literal::literalWithInt(int32_t value)
{
    return std::make_shared<IntegerConstant>(value);
}

std::shared_ptr<Literal> Literal::literalWithBool(bool value)
{
    return std::make_shared<BooleanConstant>(value);
}

const ExpressionKind& Literal::classForNumericType(int32_t numericType)
{
    switch (numericType) {
    case BooleanType: return BooleanConstant::staticKind();
    case IntegerType: return IntegerConstant::staticKind();
    case FloatType: return FloatConstant::staticKind();
    default: invalidNumericType();
    }
}

// Static, so not virtual: a concrete class hides it with its own version. It is reached when
// Literal's own descriptor is asked for a type code.
int32_t Literal::numericType()
{
    raiseInternalInconsistency(QStringLiteral("Literal does not implement numericType"));
}

std::shared_ptr<Literal> Literal::literalWithObject(const std::optional<Number>& number, int32_t numericType)
{
    switch (numericType) {
    // The empty case is tested before the number is read; each type has its own zero value.
    case BooleanType: return literalWithBool(number ? number->boolValue() : false);
    case IntegerType: return literalWithInt(number ? number->intValue() : 0);
    case FloatType: return literalWithFloat(number ? number->floatValue() : 0.0f);
    default: invalidNumericType();
    }
}

// The message carries the class name, so integerValue on a FloatConstant, for example, can be
// traced to its kind.
float Literal::floatValue() const
{
    raiseInternalInconsistency(QStringLiteral("%1 does not implement floatValue").arg(className()));
}

int32_t Literal::integerValue() const
{
    raiseInternalInconsistency(QStringLiteral("%1 does not implement integerValue").arg(className()));
}

bool Literal::booleanValue() const
{
    raiseInternalInconsistency(QStringLiteral("%1 does not implement booleanValue").arg(className()));
}

}  // namespace qv::expr
