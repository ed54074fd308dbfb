/*
 * Handles the day argument of the kinds that read price data and raises their errors. An argument
 * that is an integer literal is read once, when the arguments are set, and kept; any other is
 * evaluated at each request. The inline entry lookup in the class adds this offset to the
 * evaluated day, so the kept literal must always match the current arguments.
 */
#include "DataSetExpression.h"

#include "ExpressionKindFor.h"
#include "IntegerConstant.h"
#include "foundation/Exception.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(DataSetExpression);

DataSetExpression::DataSetExpression(SubExpressions subExpressions)
    : BranchExpression(std::move(subExpressions))
{
    takeLiteralDayIndex();
}

void DataSetExpression::changeSubExpressions(SubExpressions subExpressions)
{
    BranchExpression::changeSubExpressions(std::move(subExpressions));
    // Must follow the base call, since it reads the new argument from the node.
    takeLiteralDayIndex();
}

void DataSetExpression::takeLiteralDayIndex()
{
    // Cleared first, so that replacing a literal by another expression does not leave the old
    // offset in use.
    hasLiteralDayIndex_ = false;
    // A wrong number of arguments is passed over here, so the node can still be built;
    // evaluatedDayIndex() raises it when the offset is asked for.
    if (numberOfSubExpressions() != 1) return;
    if (const auto* literal = dynamic_cast<const IntegerConstant*>(subExpression(0))) {
        literalDayIndex_ = literal->integerValue();
        hasLiteralDayIndex_ = true;
    }
}

const ParameterDescriptions& DataSetExpression::parameterDescriptions()
{
    static const ParameterDescriptions slots{
        ParameterDescription::parameterDescriptionNumericType(
            IntegerType, nullptr, true, QStringLiteral("Day index"),
            QStringLiteral("Day index for which the expression is generated.")),
    };
    return slots;
}

int32_t DataSetExpression::evaluatedDayIndex()
{
    QV_ASSERT(numberOfSubExpressions() == 1, QStringLiteral("A data accessor needs exactly one day index"));
    // The slot asks for a constant, so the argument is given an empty dictionary instead of the
    // caller's.
    EvaluationDictionary none;
    return subExpression(0)->integerValueForDictionary(none);
}

int32_t DataSetExpression::firstDayOfRequiredDataForDictionary(EvaluationDictionary&)
{
    // One entry is read per evaluation, so the first and last required day are the same offset: an
    // argument of -3 gives -3 for both.
    return relativeDayIndex();
}

int32_t DataSetExpression::lastDayOfRequiredDataForDictionary(EvaluationDictionary&)
{
    return relativeDayIndex();
}

void DataSetExpression::raiseMissingPriceDataSet()
{
    raiseInternalInconsistency(QStringLiteral("A data accessor was evaluated without a price data set"));
}

void DataSetExpression::raiseOutOfRange(int64_t index, size_t count)
{
    raise(qv::ExceptionName::Range, QStringLiteral("Index %1 beyond bounds of the price data set (%2 entries)")
                                        .arg(QString::number(index), QString::number(count)));
}

}  // namespace qv::expr
