#pragma once

#include "expressions/Expression.h"
#include "expressions/Table.h"
#include "marketdata/PriceDataSet.h"

#include <QString>
#include <functional>

namespace qv::test {

// Parses with the shared factory; a failed parse is a test failure and gives nothing.
expr::ExpressionPtr parse(const QString& text);
// Parses and runs the type pass; failures are test failures.
expr::ExpressionPtr parseChecked(const QString& text);

// A canonical text of a tree: literals as I:5, F:2.5, B:true; other nodes as
// ClassName(arg, arg).
QString treeText(const expr::Expression& expression);

// The rows of a failure table as (class, reason, explanation), empty cells as empty texts.
struct FailureRow {
    QString className, reason, explanation;
    bool operator==(const FailureRow&) const = default;
};
std::vector<FailureRow> failureRows(const expr::Table& table);

// Days 0 to count - 1: open 10 + d, high 12 + d, low 9 + d, close 11 + d, volume 1000 + d.
marketdata::PriceDataSet makePriceDataSet(int count);

// Runs f and checks that it raises a qv::Exception with the name (and the reason, when given).
void expectRaises(const std::function<void()>& f, const QString& name, const QString& reason = {});

}  // namespace qv::test

// Readable failure messages for QString in GoogleTest.
QT_BEGIN_NAMESPACE
void PrintTo(const QString& s, std::ostream* os);
QT_END_NAMESPACE
