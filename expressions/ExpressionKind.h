#pragma once

#include "DescriptionRecord.h"
#include "ExpressionFwd.h"
#include "Number.h"

#include <QString>
#include <optional>

namespace qv::expr {

// The class-level side of a node kind: what the parser, the validators, the expression library
// and plug-ins ask a kind without building a node. Every kind has exactly one, reached through
// the kind's staticKind() and every node's kind().
//
// A new kind is one class: declare it with QV_EXPRESSION_KIND(Class, Base) inside the class
// body, define it with QV_DEFINE_EXPRESSION_KIND(Class) (ExpressionKindFor.h) in its source file,
// and give its class-level operations as static members (userDescriptionDictionary and, for
// branch kinds, parameterDescriptions and parameterRelationships; for literal kinds
// numericType). A kind not redefining one of them inherits its base's, as class methods do.
// The definition registers the kind under its class name with ExpressionKindRegistry; listing the
// name in resources/ExpressionClasses.plist makes its keywords built in.
class ExpressionKind {
public:
    enum class Family : uint8_t { Other, Branch, Literal };

    virtual ~ExpressionKind() = default;
    ExpressionKind(const ExpressionKind&) = delete;
    ExpressionKind& operator=(const ExpressionKind&) = delete;

    // The class name, such as "AdditionOperator".
    const QString& className() const { return className_; }
    // The base kind; nothing for Expression itself.
    virtual const ExpressionKind* superKind() const = 0;
    // True for this kind and every kind that descends from it.
    bool isKindOfKind(const ExpressionKind& other) const;
    Family family() const { return family_; }
    bool isBranchKind() const { return family_ == Family::Branch; }
    bool isLiteralKind() const { return family_ == Family::Literal; }
    // Whether nodes of the kind can be made (not an abstract base).
    virtual bool isConcrete() const = 0;

    virtual DescriptionRecord userDescriptionDictionary() const = 0;

    // Branch kinds only; an internal error for other kinds.
    virtual const ParameterDescriptions& parameterDescriptions() const = 0;
    virtual const ParameterRelationships& parameterRelationships() const = 0;
    uint32_t numberOfParameters() const;
    virtual ExpressionPtr branchExpressionWithSubExpressions(SubExpressions subExpressions) const = 0;

    // Literal kinds only; an internal error for other kinds.
    virtual int32_t numericType() const = 0;
    // A literal of this kind's type from the number (converted; no number gives zero or false).
    virtual ExpressionPtr literalWithObject(const std::optional<Number>& number) const = 0;

protected:
    ExpressionKind(QString className, Family family) : className_(std::move(className)), family_(family) {}
    [[noreturn]] void raiseUnimplemented(const char* operation) const;

private:
    QString className_;
    Family family_;
};

}  // namespace qv::expr

// Inside the class body of every node kind: names the base kind and declares the kind's
// descriptor. Leaves the access at public.
#define QV_EXPRESSION_KIND(Class, Base)                                                       \
public:                                                                                       \
    using SuperKind = Base;                                                                   \
    static const ::qv::expr::ExpressionKind& staticKind();                                    \
    const ::qv::expr::ExpressionKind& kind() const override { return staticKind(); }
