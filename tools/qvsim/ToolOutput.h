#pragma once

#include "StrategyFile.h"
#include "expressions/Table.h"
#include "simulation/TradeStrategy.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace qv::tools {

// One line of tab-separated fields on standard output, written at once.
void printLine(const QStringList& fields);
// Line feeds as "\n", so a field stays on its line.
QString escaped(QString text);
// A float as "%.9g".
QString number(float value);
// A result value as it stands: a float "%.9g", an integer in decimal, a date as yyyy-MM-dd, a
// text as it is, the null marker empty.
QString rawValue(const QVariant& value);

// Compiles every strategy of the file, in order. When one fails, prints the failure rows as
// "row" lines and gives nothing.
std::optional<sim::TradeStrategyList> compileStrategies(const StrategyFile& file);

// Prints "exception<TAB>NAME<TAB>REASON".
void printException(const QString& name, const QString& reason);

}  // namespace qv::tools
