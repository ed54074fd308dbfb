#include "ExpressionTestSupport.h"

#include "expressions/BranchExpression.h"
#include "expressions/ExpressionFactory.h"
#include "expressions/Literal.h"
#include "foundation/Exception.h"

#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace qv::test {

using namespace qv::expr;

ExpressionPtr parse(const QString& text)
{
    Table failures = Table::failureTable();
    ExpressionPtr e = ExpressionFactory::sharedExpressionFactory().createExpressionFromString(text, failures);
    EXPECT_TRUE(e) << text.toStdString() << ": " << failures.concatenatedFailureReasons().toStdString();
    EXPECT_EQ(failures.numberOfRows(), 0) << text.toStdString();
    return e;
}

ExpressionPtr parseChecked(const QString& text)
{
    ExpressionPtr e = parse(text);
    if (!e) return nullptr;
    Table failures = Table::failureTable();
    const bool ok = e->validateExpressionTreeTypesWithFailureTable(failures);
    EXPECT_TRUE(ok) << text.toStdString() << ": " << failures.concatenatedFailureReasons().toStdString();
    return ok ? e : nullptr;
}

QString treeText(const Expression& expression)
{
    if (const auto* literal = dynamic_cast<const Literal*>(&expression)) {
        if (expression.hasBooleanValue())
            return literal->booleanValue() ? QStringLiteral("B:true") : QStringLiteral("B:false");
        if (expression.hasIntegerValue()) return QStringLiteral("I:%1").arg(literal->integerValue());
        return QStringLiteral("F:") + QString::number(double(literal->floatValue()), 'g', 12);
    }
    QStringList args;
    if (const auto* branch = dynamic_cast<const BranchExpression*>(&expression)) {
        for (const ExpressionPtr& sub : branch->subExpressions()) args.append(treeText(*sub));
    }
    return QStringLiteral("%1(%2)").arg(expression.className(), args.join(QStringLiteral(", ")));
}

std::vector<FailureRow> failureRows(const Table& table)
{
    std::vector<FailureRow> rows;
    for (qsizetype i = 0; i < table.numberOfRows(); ++i) {
        rows.push_back({table.valueForColumnIdentifier(FailureClassString, i).toString(),
                        table.valueForColumnIdentifier(FailureReasonString, i).toString(),
                        table.valueForColumnIdentifier(FailureExplanationString, i).toString()});
    }
    return rows;
}

marketdata::PriceDataSet makePriceDataSet(int count)
{
    marketdata::PriceDataSet set;
    const QDate first(2020, 1, 1);
    for (int d = 0; d < count; ++d) {
        set.addDataEntry(marketdata::PriceDataEntry(midnight(first.addDays(d)), 10.0f + d, 12.0f + d,
                                                    9.0f + d, 11.0f + d, uint32_t(1000 + d)));
    }
    return set;
}

void expectRaises(const std::function<void()>& f, const QString& name, const QString& reason)
{
    try {
        f();
        ADD_FAILURE() << "expected " << name.toStdString();
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), name) << e.reason().toStdString();
        if (!reason.isEmpty()) { EXPECT_EQ(e.reason(), reason); }
    }
}

}  // namespace qv::test
