/*
 * Answers questions about a kind from its descriptor alone, without building a node.
 */
#include "ExpressionKind.h"

#include "ParameterDescription.h"
#include "foundation/Exception.h"

namespace qv::expr {

bool ExpressionKind::isKindOfKind(const ExpressionKind& other) const
{
    // Comparing addresses suffices because each kind has one descriptor; the walk starts at this
    // kind, so a kind matches itself.
    for (const ExpressionKind* k = this; k; k = k->superKind()) {
        if (k == &other) return true;
    }
    return false;
}

uint32_t ExpressionKind::numberOfParameters() const
{
    return static_cast<uint32_t>(parameterDescriptions().size());
}

void ExpressionKind::raiseUnimplemented(const char* operation) const
{
    raiseInternalInconsistency(QStringLiteral("%1 does not implement %2")
                                   .arg(className_, QString::fromLatin1(operation)));
}

}  // namespace qv::expr
