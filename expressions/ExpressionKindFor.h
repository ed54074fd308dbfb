/*
 * Turns a node class K into a descriptor object, so that code holding only an ExpressionKind can
 * ask for K's description, parameters or type code and can create its nodes. The calls are
 * forwarded to K's static functions, and the compile-time flags isBranch and isLiteral select
 * which of them exist for K. QV_DEFINE_EXPRESSION_KIND ties the two together: it defines K's
 * staticKind around one function-local descriptor and registers that getter while static objects
 * are initialized. The descriptor itself is built only when staticKind is first called.
 */
#pragma once

#include "BranchExpression.h"
#include "ExpressionKind.h"
#include "ExpressionKindRegistry.h"
#include "Literal.h"

#include <type_traits>

namespace qv::expr {

// The descriptor of kind K, answering from K's static class-level operations.
template <class K>
class ExpressionKindFor final : public ExpressionKind {
    static_assert(std::is_base_of_v<Expression, K>);

    // std::is_base_of counts a class as its own base, so BranchExpression and Literal themselves
    // set these flags too.
    static constexpr bool isBranch = std::is_base_of_v<BranchExpression, K>;
    static constexpr bool isLiteral = std::is_base_of_v<Literal, K>;

public:
    // Branch is tested before Literal. FloatConstant, for example, derives from Literal alone and
    // gets Family::Literal, while Expression itself falls through to Family::Other.
    explicit ExpressionKindFor(QString className)
        : ExpressionKind(std::move(className), isBranch    ? Family::Branch
                                               : isLiteral ? Family::Literal
                                                           : Family::Other)
    {
    }

    const ExpressionKind* superKind() const override
    {
        if constexpr (requires { typename K::SuperKind; }) {
            // The second test is needed because is_base_of also accepts the class itself; a kind
            // naming itself as SuperKind would make a walk up the chain endless.
            static_assert(std::is_base_of_v<typename K::SuperKind, K> &&
                          !std::is_same_v<typename K::SuperKind, K>);
            return &K::SuperKind::staticKind();
        } else {
            return nullptr;
        }
    }

    bool isConcrete() const override
    {
        // Abstract classes are not constructible, so FloatBinaryOperator with its pure virtual
        // operation answers false. Among literals only the common base Literal is not concrete.
        if constexpr (isBranch) return std::is_constructible_v<K, SubExpressions>;
        else if constexpr (isLiteral) return !std::is_same_v<K, Literal>;
        else return false;
    }

    DescriptionRecord userDescriptionDictionary() const override { return K::userDescriptionDictionary(); }

    const ParameterDescriptions& parameterDescriptions() const override
    {
        // The call is discarded at compile time for other kinds, so they need not declare this
        // function. A branch kind without its own version answers with the one it inherits, as
        // MaxOperator does with FloatBinaryOperator's.
        if constexpr (isBranch) return K::parameterDescriptions();
        else raiseUnimplemented("parameterDescriptions");
    }

    const ParameterRelationships& parameterRelationships() const override
    {
        if constexpr (isBranch) return K::parameterRelationships();
        else raiseUnimplemented("parameterRelationships");
    }

    ExpressionPtr branchExpressionWithSubExpressions(SubExpressions subExpressions) const override
    {
        // The same condition as in isConcrete; without it make_shared would not compile for an
        // abstract K.
        if constexpr (isBranch && std::is_constructible_v<K, SubExpressions>)
            return std::make_shared<K>(std::move(subExpressions));
        else raiseUnimplemented("branchExpressionWithSubExpressions");
    }

    int32_t numericType() const override
    {
        if constexpr (isLiteral) return K::numericType();
        else raiseUnimplemented("numericType");
    }

    ExpressionPtr literalWithObject(const std::optional<Number>& number) const override
    {
        // K supplies only its type code; Literal does the conversion and picks the class to
        // create.
        if constexpr (isLiteral) return Literal::literalWithObject(number, K::numericType());
        else raiseUnimplemented("literalWithObject");
    }
};

}  // namespace qv::expr

// In the source file of every node kind, inside the kind's namespace, with the bare class name:
// defines the kind's descriptor and registers it under the class name.
#define QV_DEFINE_EXPRESSION_KIND(Class)                                                      \
    const ::qv::expr::ExpressionKind& Class::staticKind()                                     \
    {                                                                                         \
        static const ::qv::expr::ExpressionKindFor<Class> descriptor(QStringLiteral(#Class)); \
        return descriptor;                                                                    \
    }                                                                                         \
    [[maybe_unused]] static const bool qvExpressionKindRegistered_##Class =                   \
        ::qv::expr::ExpressionKindRegistry::shared().registerKind(QStringLiteral(#Class),     \
                                                                  &Class::staticKind)
