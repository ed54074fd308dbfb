#pragma once

#include "ExpressionFwd.h"
#include "Number.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace qv {
class Scanner;
}

namespace qv::expr {

class Table;

// Turns expression texts into trees and keeps the registry of keywords. Keywords are stored in
// lower case and matched in any case; the registry only grows. Made and used on the main thread.
//
// The language: a keyword followed by its arguments in round brackets, separated by commas; a
// bare number; or one of the words true and false. Problems of the text are written as rows of
// the failure table (reason and explanation only) and nothing is returned.
class ExpressionFactory {
public:
    // Deeper bracket nesting gives one failure row instead of a tree.
    static constexpr int MaximumNestingDepth = 1000;

    // Registers the keywords of the built-in kinds; a keyword shared by two of them is an
    // internal error.
    ExpressionFactory();

    static ExpressionFactory& sharedExpressionFactory();
    // The kinds named by the resource "ExpressionClasses", in its order, read once. A missing or
    // unreadable resource is an internal error; a name without a kind is logged and skipped.
    static const QList<const ExpressionKind*>& builtinExpressionClasses();

    // The root of a new tree, or nothing with rows appended to the table. Does not run the type
    // pass.
    ExpressionPtr createExpressionFromString(const QString& text, Table& failureTable) const;

    // Refused (false, nothing changed) when the keyword is already registered in any case.
    bool addKeyword(const QString& keyword, const ExpressionKind& kind);
    // Each registered kind once, in no particular order.
    QList<const ExpressionKind*> availableExpressionClasses() const;

    // The registry: keyword in lower case to kind.
    const QHash<QString, const ExpressionKind*>& _classForKeywordDictionary() const
    {
        return classForKeywordDictionary_;
    }

private:
    void _setClassForKeywordDictionary(QHash<QString, const ExpressionKind*> dictionary)
    {
        classForKeywordDictionary_ = std::move(dictionary);
    }
    ExpressionPtr _createNextExpressionFromScanner(Scanner& scanner, Table& failureTable, int depth) const;
    ExpressionPtr _createBranchExpression(Scanner& scanner, const ExpressionKind& kind,
                                          Table& failureTable, int depth) const;
    ExpressionPtr _createLiteral(Scanner& scanner, const ExpressionKind& kind, Table& failureTable) const;
    // true, false, an integer or a float; the number carries its type.
    static std::optional<Number> _mostSpecificNumber(Scanner& scanner);

    QHash<QString, const ExpressionKind*> classForKeywordDictionary_;
};

}  // namespace qv::expr
