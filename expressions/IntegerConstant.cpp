/*
 * Registers the integer literal's kind and supplies the texts that describe it.
 */
#include "IntegerConstant.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(IntegerConstant);

// Reached through the kind's descriptor, without a node; the category is the same one
// FloatConstant uses.
DescriptionRecord IntegerConstant::userDescriptionDictionary()
{
    return {QStringLiteral("Integer Number"),
            {QStringLiteral("Integer"), QStringLiteral("I")},
            {LiteralCategory},
            QStringLiteral("Defines an integer number."),
            QStringLiteral("Represents an integer, or whole, number (e.g. 5). Integers are constant. "
                           "Integers can also be written directly in expressions, rather than using "
                           "the full expression syntax.")};
}

}  // namespace qv::expr
