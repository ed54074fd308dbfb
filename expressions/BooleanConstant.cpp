/*
 * Defines the boolean literal's kind and the texts that present it to users. Two expression names
 * are listed, a long one and a short one, and both denote the same kind.
 */
#include "BooleanConstant.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(BooleanConstant);

DescriptionRecord BooleanConstant::userDescriptionDictionary()
{
    return {QStringLiteral("Boolean Constant"),
            {QStringLiteral("Bool"), QStringLiteral("B")},
            {LiteralCategory},
            QStringLiteral("Defines a boolean constant."),
            QStringLiteral("Represents a boolean/logical constant (i.e. 'true' or 'false'). 'true' "
                           "or 'false' can also be entered directly in expressions, rather than the "
                           "full expression syntax 'Bool(true)' or 'Bool(false)'.")};
}

}  // namespace qv::expr
