#pragma once

#include "DescriptionRecord.h"
#include "EvaluationDictionary.h"
#include "ExpressionConstants.h"
#include "ExpressionFwd.h"
#include "ExpressionKind.h"
#include "Number.h"

#include <memory>

namespace qv::expr {

class Table;

// The root of every node kind. A tree is evaluated for one day at a time: the caller fills an
// evaluation dictionary with a price data set and a day index and asks the root for the value
// of a type the root has (the type pass guarantees that for parsed trees).
//
// Value types and constancy never change once a node is built. Value operations leave the tree
// as it is; exceptions raised while a tree is evaluated pass to the caller.
class Expression : public std::enable_shared_from_this<Expression> {
public:
    virtual ~Expression() = default;
    Expression(const Expression&) = delete;
    Expression& operator=(const Expression&) = delete;

    static const ExpressionKind& staticKind();
    virtual const ExpressionKind& kind() const { return staticKind(); }
    // The kind's class name, as failure rows name the failing kind.
    const QString& className() const { return kind().className(); }

    // Class-level: "No name", no keywords, "Uncategorized", "No description" twice.
    static DescriptionRecord userDescriptionDictionary();

    // Every integer-valued kind is also float-valued; a boolean is never a number.
    virtual bool hasFloatValue() const { return false; }
    virtual bool hasIntegerValue() const { return false; }
    virtual bool hasBooleanValue() const { return false; }
    virtual bool hasNoValue() const { return false; }
    // Raises "InvalidNumericType" for a code outside 1 to 3.
    bool hasNumericType(int32_t numericType) const;
    // Boolean before integer before float; raises "InvalidNumericType" for a node without value.
    int32_t mostSpecificNumericType() const;

    // The same value on every day, reading no price data.
    virtual bool isConstant() const = 0;

    // A literal holding the node's value for the dictionary's day.
    virtual ExpressionPtr literalForDictionary(EvaluationDictionary& dictionary);
    // The value of the most specific type, tagged with its kind.
    Number numberValueForDictionary(EvaluationDictionary& dictionary);
    // Each raises "InvalidValueTypeRequest" unless the kind has that value type.
    virtual float floatValueForDictionary(EvaluationDictionary& dictionary);
    virtual int32_t integerValueForDictionary(EvaluationDictionary& dictionary);
    virtual bool booleanValueForDictionary(EvaluationDictionary& dictionary);
    virtual void performForDictionary(EvaluationDictionary& dictionary);

    // The smallest and largest day offsets whose entries the node and its sub-expressions read;
    // TIME_INDEPENDENT when they read none. A caller evaluating day d needs the entries
    // d + first to d + last.
    virtual int32_t firstDayOfRequiredDataForDictionary(EvaluationDictionary& dictionary) = 0;
    virtual int32_t lastDayOfRequiredDataForDictionary(EvaluationDictionary& dictionary) = 0;

    // Both passes append exactly one row at the first problem and answer false.
    virtual bool validateExpressionTreeTypesWithFailureTable(Table& failureTable) const = 0;
    virtual bool validateExpressionTreeValuesForDictionary(EvaluationDictionary& dictionary,
                                                           Table& failureTable);

protected:
    Expression() = default;
};

}  // namespace qv::expr
