// qvsim: runs strategies headless over price data and prints what they do.
//
//   qvsim signals STRATEGY.json --csv FILE
//       compiles every strategy of the file (failure rows as "row" lines, exit 1), then prints
//       one "signal" line per strategy and evaluated day of the CSV price data.
//   qvsim run STRATEGY.json --csv FILE [--csv FILE ...] [--per-day] [--trace]
//       one simulation over the CSV files (ticker = the file's name without extension), printed
//       as "pair", "result" and, with --per-day, "day" lines; --trace prints every notification
//       and the progress as they happen.
//   qvsim run STRATEGY.json --source NAME --start YYYY-MM-DD --end YYYY-MM-DD [--per-day] TICKER...
//       the same through the simulation controller and the named data source, printing what the
//       controller tells its document ("status", "progress", "alert", the results, "end").
//   qvsim next STRATEGY.json --csv FILE [--csv FILE ...]
//       the signals table for the day after the data, one "row" line per strategy and stock.
#include "PriceCsvReader.h"
#include "expressions/indicators/TALibStartup.h"
#include "ResultCollector.h"
#include "StrategyFile.h"
#include "ToolOutput.h"
#include "foundation/Exception.h"
#include "foundation/MainThread.h"
#include "foundation/UserDefaults.h"
#include "marketdata/MarketDataDefaults.h"
#include "marketdata/DataSetFactory.h"
#include "marketdata/DataSourceClass.h"
#include "simulation/SignalGeneratingAnalyzer.h"
#include "simulation/SimulatingAnalyzer.h"
#include "simulation/SimulationController.h"
#include "simulation/ThreadWorker.h"


#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <QTimer>
#include <cstdio>

using namespace qv;
using namespace qv::tools;

namespace {

// Prints to stderr, so a script reading the tab-separated lines on stdout never sees the help
// text. The status is returned, not passed to an exit call, so each command can write "return
// usage()" and main still flushes and shuts down in order.
int usage()
{
    std::fputs("usage: qvsim signals STRATEGY.json --csv FILE\n"
               "       qvsim run STRATEGY.json --csv FILE [--csv FILE ...] [--per-day] [--trace]\n"
               "       qvsim run STRATEGY.json --source NAME --start YYYY-MM-DD --end YYYY-MM-DD [--per-day] TICKER...\n"
               "       qvsim next STRATEGY.json --csv FILE [--csv FILE ...]\n",
               stderr);
    return 64;
}

// Input that cannot be read has a status of its own: 66, against 64 for a bad command line, 1 for
// strategies that do not compile and 2 for an exception while evaluating.
int unreadable(const QString& error)
{
    std::fprintf(stderr, "qvsim: %s\n", error.toUtf8().constData());
    return 66;
}

// The command line as typed. An absent option is an empty string or list, and each command decides
// for itself which combinations it accepts.
struct Arguments {
    QString strategyPath;
    QStringList csvPaths;
    QString source;
    QString start, end;
    QStringList tickers;
    bool perDay = false;
    bool trace = false;
};

std::optional<Arguments> parse(const QStringList& args)
{
    Arguments a;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // An option that needs a value but stands last matches none of the value branches, falls
        // through to the "--" test and is refused as unknown. This also keeps args[++i] inside the
        // list.
        const bool hasValue = i + 1 < args.size();
        if (arg == u"--csv" && hasValue) a.csvPaths << args[++i];
        else if (arg == u"--source" && hasValue) a.source = args[++i];
        else if (arg == u"--start" && hasValue) a.start = args[++i];
        else if (arg == u"--end" && hasValue) a.end = args[++i];
        else if (arg == u"--per-day") a.perDay = true;
        else if (arg == u"--trace") a.trace = true;
        else if (arg.startsWith(u"--")) return std::nullopt;
        else if (a.strategyPath.isEmpty()) a.strategyPath = arg;
        else a.tickers << arg;
    }
    if (a.strategyPath.isEmpty()) return std::nullopt;
    return a;
}

// The price data of the CSV files, each set named after its file.
std::optional<sim::PriceDataSetList> readCsvSets(const QStringList& paths, QString& error)
{
    sim::PriceDataSetList sets;
    for (const QString& path : paths) {
        std::optional<marketdata::PriceDataSet> set = readPriceCsv(path, error);
        // One unreadable file gives up the whole list; the sets read before it are dropped.
        if (!set) return std::nullopt;
        // Named before the move below, because the list holds the sets as const. Only the last
        // extension is cut: "data/AB.old.csv" becomes the stock "AB.old".
        set->setStock(marketdata::Stock(QFileInfo(path).completeBaseName()));
        sets << std::make_shared<const marketdata::PriceDataSet>(std::move(*set));
    }
    return sets;
}

// Evaluates the strategies directly on one price set, with no account and no simulation. The
// checks run from cheap to costly: arguments, then both files, then compiling.
int signalsCommand(const QStringList& args)
{
    const std::optional<Arguments> a = parse(args);
    if (!a || a->csvPaths.size() != 1 || !a->tickers.isEmpty() || a->perDay || a->trace || !a->source.isEmpty())
        return usage();
    QString error;
    const std::optional<StrategyFile> file = readStrategyFile(a->strategyPath, error);
    if (!file) return unreadable(error);
    const std::optional<marketdata::PriceDataSet> set = readPriceCsv(a->csvPaths[0], error);
    if (!set) return unreadable(error);
    const std::optional<sim::TradeStrategyList> strategies = compileStrategies(*file);
    // compileStrategies has already printed the failure rows, so nothing is added here.
    if (!strategies) return 1;
    try {
        for (const auto& strategy : *strategies) {
            // Days whose evaluation would reach before the first or past the last entry are left
            // out. With 100 entries, 20 excess lower and 1 excess upper value, days 20 to 98 are
            // printed.
            const int64_t first = strategy->numExcessLowerValues();
            // The count is made signed before the subtraction: 5 entries less 8 upper values give
            // -3 and an empty loop, where an unsigned result would wrap to a huge end.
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
        // Lines printed for earlier days stay on the output, because printLine writes at once; the
        // exception line then follows them.
        printException(e.name(), e.reason());
        return 2;
    }
    return 0;
}

class ProgressPrinter : public sim::TradingConfigAnalyzerDelegate {
public:
    void tradingConfigAnalyzerDidMakeProgress(double percent) override
    {
        char buffer[32];
        // At most six significant digits, so 33.3333333 prints as "33.3333". The longest text
        // "%.6g" can give fits easily in the 32 bytes.
        std::snprintf(buffer, sizeof buffer, "%.6g", percent);
        printLine({QStringLiteral("progress"), QString::fromLatin1(buffer)});
    }
};

// Uses the same format as ProgressPrinter, so progress lines look alike whether a run goes over
// CSV files or through the controller.
QString progressText(double percent)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", percent);
    return QString::fromLatin1(buffer);
}

// Runs the analyzer on the calling thread without an event loop: analyze() returns when the
// simulation is over, and only then are the results printed.
int runOverCsv(const Arguments& a, const StrategyFile& file, const sim::TradeStrategyList& strategies)
{
    QString error;
    const std::optional<sim::PriceDataSetList> sets = readCsvSets(a.csvPaths, error);
    if (!sets) return unreadable(error);

    // Neither the collector nor the tracer is handed to the analyzer, so both have to be
    // constructed before analyze() and stay alive until it returns.
    ResultCollector collector(a.perDay);
    // The optional lets the tracer exist only with --trace and still live to the end of the
    // function; an object made inside the if would be gone before the analysis starts.
    std::optional<NotificationTracer> tracer;
    if (a.trace) tracer.emplace();
    auto account = std::make_shared<sim::TradingAccount>();
    account->setBalance(file.initialInvestment);
    sim::SimulatingAnalyzer analyzer(strategies, file.tradingSpecs, account, *sets);
    ProgressPrinter progress;
    if (a.trace) analyzer.setDelegate(&progress);
    try {
        analyzer.analyze();
    } catch (const Exception& e) {
        // After an exception no "pair", "result" or "day" lines are printed, so a partial
        // simulation cannot be taken for a finished one.
        printException(e.name(), e.reason());
        return 2;
    }
    collector.print(strategies, *sets);
    return 0;
}

// What a document would show, printed.
class PrintingDocument : public sim::SimulationMainController {
public:
    // Keeps references only: the collector and the strategies must outlive the document.
    PrintingDocument(const ResultCollector& collector, const sim::TradeStrategyList& strategies)
        : collector_(collector), strategies_(strategies)
    {
    }

    void setSimulationProgress(double percent) override
    {
        printLine({QStringLiteral("progress"), progressText(percent)});
    }
    void setProgressIndictorTextField(const QString& text) override { printLine({QStringLiteral("status"), text}); }
    void resetProgressIndicatorViews() override {}
    void reportErrorToUserWithTitle(const QString& title, const QString& reason) override
    {
        // Title and reason are escaped because a line feed in either would break the one-line
        // record. An alert does not end the program; only the two calls below leave the event
        // loop.
        printLine({QStringLiteral("alert"), escaped(title), escaped(reason)});
    }
    // Stopping early also exits with 0, so a caller has to read the "end" line to tell "stopped"
    // from "finished".
    void simulationControllerDidStopPrematurely(sim::SimulationController*) override
    {
        printLine({QStringLiteral("end"), QStringLiteral("stopped")});
        QCoreApplication::exit(0);
    }
    void simulationControllerDidFinishSimulating(sim::SimulationController* controller) override
    {
        // Printed before the "end" line and before the exit, from the controller's own data sets,
        // since on this path no CSV sets exist.
        collector_.print(strategies_, controller->priceDataSets());
        printLine({QStringLiteral("end"), QStringLiteral("finished")});
        QCoreApplication::exit(0);
    }

private:
    const ResultCollector& collector_;
    const sim::TradeStrategyList& strategies_;
};

// Gives nothing for an empty text or an impossible day such as 2024-02-30. runThroughController
// relies on this to catch a missing --start or --end as well as a mistyped one.
std::optional<CalendarDate> readDay(const QString& text)
{
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid()) return std::nullopt;
    return midnight(date);
}

int runThroughController(QCoreApplication& app, const Arguments& a, const StrategyFile& file,
                         const sim::TradeStrategyList& strategies)
{
    const std::optional<CalendarDate> start = readDay(a.start), end = readDay(a.end);
    if (!start || !end || a.tickers.isEmpty()) return usage();
    marketdata::MarketDataDefaults::registerDefaults();

    ResultCollector collector(a.perDay);
    std::optional<NotificationTracer> tracer;
    if (a.trace) tracer.emplace();
    // Declared before the controller, so the function lets go of the controller first and the raw
    // pointer given to it does not outlast the document.
    PrintingDocument document(collector, strategies);
    const std::shared_ptr<sim::SimulationController> controller = sim::SimulationController::initWithMainController(&document);
    controller->setTradingSpecs(file.tradingSpecs);
    controller->setStartDate(*start);
    controller->setFinishingDate(*end);
    controller->setInitialInvestment(file.initialInvestment);
    controller->setStopsAfterDownload(false);
    controller->setSimulationStrategies(strategies);
    controller->setStockList(marketdata::StockList(QStringLiteral("qvsim"), a.tickers.join(u' ')));
    const QString source = a.source;
    // The lambda holds its own copy of the source name and so does not depend on the arguments
    // staying alive.
    controller->setDataSetFactoryProvider([source] { return marketdata::DataSetFactory::dataSetFactory(source); });
    // Started from inside the event loop, because QCoreApplication::exit does nothing before
    // exec() runs. If the controller stopped at once on a direct call, that exit would be lost and
    // exec() would wait forever.
    QTimer::singleShot(0, &app, [&] { controller->runSimulation(); });
    const int status = app.exec();
    // The worker's thread is taken back on the main thread once its end call has returned.
    while (sim::ThreadWorker::liveWorkerCount() > 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return status;
}

int runCommand(QCoreApplication& app, const QStringList& args)
{
    const std::optional<Arguments> a = parse(args);
    if (!a) return usage();
    const bool csv = !a->csvPaths.isEmpty();
    // True when both or neither of --csv and --source are given: with both it compares true with
    // true, with neither false with false. Exactly one must be chosen.
    if (csv == !a->source.isEmpty()) return usage();
    // Stocks and dates come from the CSV files themselves, so naming them as well is refused
    // instead of being silently ignored.
    if (csv && (!a->tickers.isEmpty() || !a->start.isEmpty() || !a->end.isEmpty())) return usage();
    QString error;
    const std::optional<StrategyFile> file = readStrategyFile(a->strategyPath, error);
    if (!file) return unreadable(error);
    const std::optional<sim::TradeStrategyList> strategies = compileStrategies(*file);
    if (!strategies) return 1;
    return csv ? runOverCsv(*a, *file, *strategies) : runThroughController(app, *a, *file, *strategies);
}

int nextCommand(const QStringList& args)
{
    const std::optional<Arguments> a = parse(args);
    if (!a || a->csvPaths.isEmpty() || !a->tickers.isEmpty() || a->perDay || a->trace || !a->source.isEmpty())
        return usage();
    QString error;
    const std::optional<StrategyFile> file = readStrategyFile(a->strategyPath, error);
    if (!file) return unreadable(error);
    const std::optional<sim::PriceDataSetList> sets = readCsvSets(a->csvPaths, error);
    if (!sets) return unreadable(error);
    const std::optional<sim::TradeStrategyList> strategies = compileStrategies(*file);
    if (!strategies) return 1;
    sim::SignalGeneratingAnalyzer analyzer(*strategies, *sets);
    try {
        analyzer.analyze();
    } catch (const Exception& e) {
        printException(e.name(), e.reason());
        return 2;
    }
    // The table is read only after analyze() has returned without an exception.
    const expr::Table& table = *analyzer.resultsTable();
    for (qsizetype r = 0; r < table.numberOfRows(); ++r) {
        QStringList fields{QStringLiteral("row")};
        // Fields follow the table's own column order and no header line is printed. A null value
        // becomes an empty field, so the columns keep their positions.
        for (const QString& column : table.columnIdentifiers()) fields << escaped(table.valueForColumnIdentifier(column, r).toString());
        printLine(fields);
    }
    return 0;
}

// The technical-analysis library is started before anything is evaluated and shut down at the
// end, as the application does; a failure is logged by the library's own calls.
struct TALibSession {
    TALibSession() { expr::startTALib(); }
    ~TALibSession() { expr::shutdownTALib(); }
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Lives until main returns, so the library is shut down after the command has finished and
    // before the application object goes.
    const TALibSession talib;
    QStringList args = app.arguments().mid(1);
    // takeFirst below needs a list that is not empty.
    if (args.isEmpty()) return usage();
    const QString command = args.takeFirst();
    int status;
    if (command == u"signals") status = signalsCommand(args);
    else if (command == u"run") status = runCommand(app, args);
    else if (command == u"next") status = nextCommand(args);
    else status = usage();
    std::fflush(stdout);
    return status;
}
