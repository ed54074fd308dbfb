/*
 * Forward-declares the node types and names their pointer and list aliases, so headers can mention
 * them without including the full class definitions.
 */
#pragma once

#include <memory>
#include <vector>

namespace qv::expr {

class Expression;
class ExpressionKind;
class EvaluationDictionary;
class ParameterDescription;
class ParameterRelationship;

using ExpressionPtr = std::shared_ptr<Expression>;
// The ordered arguments of a node.
using SubExpressions = std::vector<ExpressionPtr>;
using ParameterDescriptions = std::vector<ParameterDescription>;
using ParameterRelationships = std::vector<ParameterRelationship>;

}  // namespace qv::expr
