/*
 * Writes the tools' records to standard output, one line each with tabs between fields, and
 * compiles the strategies of a file. The value helpers turn floats, dates and texts into single
 * fields, and printLine does the writing for both the failure rows of compileStrategies and
 * printException.
 */
#include "ToolOutput.h"

#include <QDateTime>
#include <cstdio>

namespace qv::tools {

void printLine(const QStringList& fields)
{
    QByteArray bytes = fields.join(u'\t').toUtf8();
    bytes += '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

QString escaped(QString text)
{
    // A real line break would split a record in two, so it becomes a backslash followed by n.
    return text.replace(u'\n', QStringLiteral("\\n"));
}

QString number(float value)
{
    char buffer[32];
    // Nine significant digits are enough to read the same float back: 0.1f prints as 0.100000001.
    // The decimal sign follows LC_NUMERIC.
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return QString::fromLatin1(buffer);
}

QString rawValue(const QVariant& value)
{
    // The stored type decides, without conversion: a double, for instance, gives an empty field. A
    // date loses its time of day.
    switch (value.typeId()) {
    case QMetaType::Float: return number(value.toFloat());
    case QMetaType::Int: return QString::number(value.toInt());
    case QMetaType::UInt: return QString::number(value.toUInt());
    case QMetaType::QDateTime: return value.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QString: return escaped(value.toString());
    default: return QString();
    }
}

namespace {
QString cell(const expr::Table& table, const QString& column, qsizetype row)
{
    const QVariant v = table.valueForColumnIdentifier(column, row);
    return v.isValid() ? escaped(v.toString()) : QString();
}
}  // namespace

std::optional<sim::TradeStrategyList> compileStrategies(const StrategyFile& file)
{
    sim::TradeStrategyList strategies;
    // The loop goes on after a failure so that one run reports the problems of every strategy. A
    // null strategy may enter the list meanwhile, but a list with one is not returned.
    bool failed = false;
    for (const auto& descriptor : file.strategies) {
        expr::Table failures = expr::Table::failureTable();
        sim::TradeStrategyPtr strategy = descriptor->createTradeStrategyWithFailureTable(failures);
        if (!strategy) {
            failed = true;
            for (qsizetype r = 0; r < failures.numberOfRows(); ++r) {
                printLine({QStringLiteral("row"), cell(failures, expr::FailureClassString, r),
                           cell(failures, expr::FailureActionReportString, r),
                           cell(failures, expr::FailureReasonString, r),
                           cell(failures, expr::FailureExplanationString, r)});
            }
        }
        strategies.push_back(std::move(strategy));
    }
    if (failed) return std::nullopt;
    return strategies;
}

void printException(const QString& name, const QString& reason)
{
    printLine({QStringLiteral("exception"), name, escaped(reason)});
}

}  // namespace qv::tools
