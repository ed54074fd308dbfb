/*
 * Registers the float literal's kind and supplies the texts that describe it.
 */
#include "FloatConstant.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(FloatConstant);

// Static, so FloatConstant's descriptor can answer it without a node; each call builds a new
// record.
DescriptionRecord FloatConstant::userDescriptionDictionary()
{
    return {QStringLiteral("Floating Point Number"),
            {QStringLiteral("Float"), QStringLiteral("F")},
            {LiteralCategory},
            QStringLiteral("Defines a floating point number."),
            QStringLiteral("Represents a float constant (e.g. 5.5). 'Floats' can also be written "
                           "directly in expressions, rather than using the full expression syntax.")};
}

}  // namespace qv::expr
