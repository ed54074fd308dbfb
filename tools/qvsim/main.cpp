// qvsim: runs strategies headless over price data and prints what they do.
//
//   qvsim signals STRATEGY.json --csv FILE
//       compiles every strategy of the file (failure rows as "row" lines, exit 1), then prints
//       one "signal" line per strategy and evaluated day of the CSV price data.
#include "PriceCsvReader.h"
#include "StrategyFile.h"
#include "expressions/Table.h"
#include "foundation/Exception.h"
#include "simulation/TradeStrategy.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

using namespace qv;

namespace {

QString escaped(QString text)
{
    return text.replace(u'\n', QStringLiteral("\\n"));
}

void printLine(const QStringList& fields)
{
    std::fputs(fields.join(u'\t').toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

QString number(float value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return QString::fromLatin1(buffer);
}

QString cell(const expr::Table& table, const QString& column, qsizetype row)
{
    const QVariant v = table.valueForColumnIdentifier(column, row);
    return v.isValid() ? escaped(v.toString()) : QString();
}

int usage()
{
    std::fputs("usage: qvsim signals STRATEGY.json --csv FILE\n", stderr);
    return 64;
}

int signalsCommand(const QStringList& args)
{
    QString strategyPath, csvPath;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == u"--csv" && i + 1 < args.size()) csvPath = args[++i];
        else if (strategyPath.isEmpty()) strategyPath = args[i];
        else return usage();
    }
    if (strategyPath.isEmpty() || csvPath.isEmpty()) return usage();

    QString error;
    const std::optional<tools::StrategyFile> file = tools::readStrategyFile(strategyPath, error);
    if (!file) {
        std::fprintf(stderr, "qvsim: %s\n", error.toUtf8().constData());
        return 66;
    }
    const std::optional<marketdata::PriceDataSet> set = tools::readPriceCsv(csvPath, error);
    if (!set) {
        std::fprintf(stderr, "qvsim: %s\n", error.toUtf8().constData());
        return 66;
    }

    std::vector<std::shared_ptr<sim::TradeStrategy>> strategies;
    bool failed = false;
    for (const auto& descriptor : file->strategies) {
        expr::Table failures = expr::Table::failureTable();
        std::shared_ptr<sim::TradeStrategy> strategy = descriptor->createTradeStrategyWithFailureTable(failures);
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
    if (failed) return 1;

    try {
        for (const auto& strategy : strategies) {
            const int64_t first = strategy->numExcessLowerValues();
            const int64_t end = static_cast<int64_t>(set->numberOfEntries()) - strategy->numExcessUpperValues();
            for (int64_t day = first; day < end; ++day) {
                const sim::TradeSignal signal = strategy->signalForPriceDataSet(*set, static_cast<size_t>(day));
                printLine({QStringLiteral("signal"), strategy->name(), QString::number(day),
                           set->dataEntryAtIndex(static_cast<size_t>(day)).date.date().toString(Qt::ISODate),
                           QString::number(signal.transactionType()), QString::number(signal.order()),
                           QString::number(signal.timeOfTrade()), number(signal.price()),
                           number(signal.orderPrice()), QString::number(signal.orderOutcome()),
                           signal.signalDescription()});
            }
        }
    } catch (const Exception& e) {
        printLine({QStringLiteral("exception"), e.name(), escaped(e.reason())});
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) return usage();
    const QString command = args.takeFirst();
    if (command == u"signals") return signalsCommand(args);
    return usage();
}
