/*
 * Supplies the root's fallback behaviour and the helpers that pick a value type for a node. A kind
 * overrides the has-value queries together with the matching value methods; a value method that is
 * not overridden raises. mostSpecificNumericType turns those queries into one type code, and the
 * literal and number helpers switch on that code to call a single value method.
 */
#include "Expression.h"

#include "ExpressionKindFor.h"
#include "Literal.h"
#include "Table.h"
#include "foundation/Exception.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(Expression);

DescriptionRecord Expression::userDescriptionDictionary()
{
    return DescriptionRecord{};
}

bool Expression::hasNumericType(int32_t numericType) const
{
    switch (numericType) {
    case IntegerType: return hasIntegerValue();
    case FloatType: return hasFloatValue();
    case BooleanType: return hasBooleanValue();
    default: raise(ExceptionName::InvalidNumericType, QStringLiteral("Invalid type in hasNumericType"));
    }
}

int32_t Expression::mostSpecificNumericType() const
{
    // Integer has to be tested before float, because an integer-valued node also answers true to
    // hasFloatValue; in the other order an integer 3 would be labelled FloatType and become a
    // float literal.
    if (hasBooleanValue()) return BooleanType;
    if (hasIntegerValue()) return IntegerType;
    if (hasFloatValue()) return FloatType;
    raise(ExceptionName::InvalidNumericType, QStringLiteral("Invalid type in mostSpecificNumericType"));
}

ExpressionPtr Expression::literalForDictionary(EvaluationDictionary& dictionary)
{
    // The value pass runs before this method asks for a value; its rows stay in this local table
    // and do not reach the caller.
    Table failures = Table::failureTable();
    const bool valid = validateExpressionTreeValuesForDictionary(dictionary, failures);
    QV_ASSERT(valid, QStringLiteral("Expression tree values were invalid in literalForDictionary:"));
    switch (mostSpecificNumericType()) {
    case BooleanType: return Literal::literalWithBool(booleanValueForDictionary(dictionary));
    case IntegerType: return Literal::literalWithInt(integerValueForDictionary(dictionary));
    case FloatType: return Literal::literalWithFloat(floatValueForDictionary(dictionary));
    default: raise(ExceptionName::InvalidNumericType, QStringLiteral("Invalid numeric type."));
    }
}

// Unlike literalForDictionary, this does not run the value pass first, so a caller that needs the
// check has to run it beforehand.
Number Expression::numberValueForDictionary(EvaluationDictionary& dictionary)
{
    switch (mostSpecificNumericType()) {
    case BooleanType: return Number::numberWithBool(booleanValueForDictionary(dictionary));
    case IntegerType: return Number::numberWithInt(integerValueForDictionary(dictionary));
    case FloatType: return Number::numberWithFloat(floatValueForDictionary(dictionary));
    default: raise(ExceptionName::InvalidNumericType, QStringLiteral("Invalid numeric type."));
    }
}

float Expression::floatValueForDictionary(EvaluationDictionary&)
{
    raise(ExceptionName::InvalidValueTypeRequest,
          QStringLiteral("Expression does not have a valid floating point value."));
}

int32_t Expression::integerValueForDictionary(EvaluationDictionary&)
{
    raise(ExceptionName::InvalidValueTypeRequest,
          QStringLiteral("Expression does not have a valid integer value."));
}

bool Expression::booleanValueForDictionary(EvaluationDictionary&)
{
    raise(ExceptionName::InvalidValueTypeRequest,
          QStringLiteral("Expression does not have a valid boolean value."));
}

void Expression::performForDictionary(EvaluationDictionary&)
{
    raise(ExceptionName::InvalidValueTypeRequest,
          QStringLiteral("Expression is not a 'no-valued' expression."));
}

// The default has no value rule to check: it adds no row and accepts, whatever the dictionary
// holds.
bool Expression::validateExpressionTreeValuesForDictionary(EvaluationDictionary&, Table&)
{
    return true;
}

}  // namespace qv::expr
