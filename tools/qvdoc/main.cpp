// qvdoc: makes, reads and runs documents with the application's own document classes.
//
//   qvdoc new STRATEGY.json --stock-list NAME=TICKERS [--stock-list ...] [--start D --end D]
//             [--plot NAME=EXPRESSION ...] -o FILE
//       a new document with the strategy file's strategies, trading specifications and initial
//       investment (the qvsim form), the stock lists and the dates (YYYY-MM-DD for midnight in the
//       local zone, or an ISO 8601 moment, kept in the local zone), and the charts window's plots
//       in order (the first takes the new window's one plot), saved as the application saves it.
//   qvdoc dump FILE
//       what the document holds after reading, one line each (fields separated by tabs; a tab,
//       line feed or carriage return inside a text is written as \t, \n or \r):
//         version N | strategy NAME DESCRIPTION NOTES |
//         rule STRATEGY INDEX SIGNALTYPE ORDERTYPE EXPRESSION COMMENT PRICETYPE PRICEEXPRESSION |
//         stocklist NAME STOCKS | specs COMMISSION MAX ISMAX MIN ISMIN | dates START FINISH |
//         investment X | plot INDEX NAME EXPRESSION RED GREEN BLUE ALPHA HIDDEN
//   qvdoc summary FILE
//       the summary text stored in the file, exactly (no line end is added).
//   qvdoc signals FILE [--source NAME]
//       selects every strategy and the first stock list, makes the signals as the document's
//       signals command does (through the data source NAME, else the one the user defaults
//       choose) and prints each alert shown on the way as alert TITLE REASON, then every row of
//       the signals window as row CELL... in the window's column order.
//   qvdoc library-page KEYWORD
//       the description page the expression library shows for the kind of that keyword (any
//       case; plug-in keywords too): the filled page template, HTML. An unknown keyword prints
//       "error<TAB>unknown keyword" and exits 1.
//   qvdoc charts FILE [--source NAME] --export OUT
//       opens the document as the application does, presses its charts window's plot button
//       (over the data source NAME, else the one the user defaults choose) and waits for the end
//       of the cycle; prints each alert as alert TITLE REASON and every plot the chart shows, in
//       plot order, as plot NAME VALUES (the number of its values), then exports the chart's table
//       to OUT as the Export command does (which also remembers OUT's folder in the user
//       defaults); an alert of the export is printed too and exits 1.
//   qvdoc run FILE [--source NAME]
//       opens the document as the application does (offscreen), selects every strategy and the
//       first stock list and runs the simulation as the run command does, over the named data
//       source or else the default one; after the end prints every alert as "alert TITLE REASON",
//       then for each strategy and stock of the results window's choosers "choice STRATEGY STOCK"
//       followed by the pair's "summary ROW LABEL VALUE", "detail ROW CELL..." (a signal row as
//       its one cell) and "plot CHART PLOTID CLUSTERS XLOW XHIGH YLOW YHIGH" lines (the clusters
//       shown, the chart's coordinate ranges as %.6g), and last "end finished" or "end stopped".
//       Texts as the window shows them, line feeds as \n. The user's settings are not touched:
//       the run keeps its own in a temporary folder. An unknown source NAME exits 1.
// A file that does not open prints "error<TAB>could not open" and exits 1.
#include "DocumentCommands.h"
#include "ResultsOutput.h"
#include "StrategyFile.h"
#include "app/AlertPresenter.h"
#include "app/ChartsWindow.h"
#include "app/ChartsWindowController.h"
#include "app/DocumentController.h"
#include "app/ExpressionInfoPage.h"
#include "app/PreferencesController.h"
#include "app/ProgramEntry.h"
#include "app/QVDocument.h"
#include "app/ResultsWindow.h"
#include "app/ResultsWindowController.h"
#include "app/SignalsWindow.h"
#include "app/SignalsWindowController.h"
#include "app/StartupController.h"
#include "expressions/ExpressionFactory.h"
#include "foundation/CalendarDate.h"
#include "foundation/Exception.h"
#include "foundation/KeyedUnarchiver.h"
#include "foundation/UserDefaults.h"
#include "marketdata/DataSetFactory.h"
#include "marketdata/PriceDatabase.h"
#include "marketdata/WorkerThreads.h"

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>

using namespace qv;

namespace {

int usage()
{
    std::fputs("usage: qvdoc new STRATEGY.json --stock-list NAME=TICKERS [--stock-list ...] [--start D --end D]\n"
               "                 [--plot NAME=EXPRESSION ...] -o FILE\n"
               "       qvdoc dump FILE\n"
               "       qvdoc summary FILE\n"
               "       qvdoc signals FILE [--source NAME]\n"
               "       qvdoc library-page KEYWORD\n"
               "       qvdoc charts FILE [--source NAME] --export OUT\n"
               "       qvdoc run FILE [--source NAME]\n",
               stderr);
    return 64;
}

int fail(const QString& message)
{
    std::fprintf(stderr, "qvdoc: %s\n", message.toUtf8().constData());
    return 1;
}

QString escaped(QString text)
{
    return text.replace(u'\t', QStringLiteral("\\t")).replace(u'\n', QStringLiteral("\\n")).replace(u'\r', QStringLiteral("\\r"));
}

void printLine(const QStringList& fields)
{
    std::fputs(fields.join(u'\t').toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

QString number(double value)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.9g", value);
    return QString::fromLatin1(buffer);
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

// ISO 8601 with the offset from UTC always written out (+00:00, never Z).
QString isoDate(const QDateTime& date)
{
    const int offset = date.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return date.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + (offset < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

std::optional<CalendarDate> parseDate(const QString& text)
{
    const QDate day = QDate::fromString(text, Qt::ISODate);
    if (day.isValid() && text.size() == 10) return midnight(day);
    // A moment with an offset is kept in the local zone, which the file can name.
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (moment.isValid()) return moment.toTimeZone(defaultTimeZone());
    return std::nullopt;
}

int openFailure()
{
    printLine({QStringLiteral("error"), QStringLiteral("could not open")});
    return 1;
}

int newCommand(const QStringList& args)
{
    QString strategyPath, output;
    QStringList lists, plots;
    std::optional<CalendarDate> start, end;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == u"--stock-list" && hasValue) lists.append(args[++i]);
        else if (a == u"--plot" && hasValue) plots.append(args[++i]);
        else if (a == u"--start" && hasValue) {
            if (!(start = parseDate(args[++i]))) return fail(QStringLiteral("the start date %1 is not a date").arg(args[i]));
        } else if (a == u"--end" && hasValue) {
            if (!(end = parseDate(args[++i]))) return fail(QStringLiteral("the end date %1 is not a date").arg(args[i]));
        } else if (a == u"-o" && hasValue) output = args[++i];
        else if (strategyPath.isEmpty() && !a.startsWith(u'-')) strategyPath = a;
        else return usage();
    }
    if (strategyPath.isEmpty() || output.isEmpty()) return usage();

    QString error;
    const std::optional<tools::StrategyFile> file = tools::readStrategyFile(strategyPath, error);
    if (!file) return fail(error);

    app::QVDocument document;
    document.setStrategyDescriptors(file->strategies);
    app::QVDocument::StockListList stockLists;
    for (const QString& list : lists) {
        const qsizetype equals = list.indexOf(u'=');
        if (equals <= 0) return fail(QStringLiteral("a stock list is written NAME=TICKERS, not %1").arg(list));
        stockLists.push_back(std::make_shared<app::ObservableStockList>(list.left(equals), list.mid(equals + 1)));
    }
    document.setStockLists(stockLists);
    document.setTradingSpecs(file->tradingSpecs);
    document.setInitialInvestment(file->initialInvestment);
    if (start) document.setStartDate(*start);
    if (end) document.setFinishingDate(*end);
    // Plots after the first in colours a reader tells apart from the black of the first.
    static const QColor colours[] = {QColor(Qt::black), QColor(31, 90, 200), QColor(200, 40, 40), QColor(20, 140, 60)};
    app::ChartsWindowController& charts = *document.chartsWindowController();
    for (qsizetype i = 0; i < plots.size(); ++i) {
        const qsizetype equals = plots[i].indexOf(u'=');
        if (equals <= 0) return fail(QStringLiteral("a plot is written NAME=EXPRESSION, not %1").arg(plots[i]));
        if (i > 0) charts.addPlot();
        if (!charts.changePlotName(plots[i].left(equals)))
            return fail(QStringLiteral("the plot name %1 is empty or taken").arg(plots[i].left(equals)));
        charts.changePlotExpression(plots[i].mid(equals + 1));
        charts.changePlotColor(colours[i % std::size(colours)]);
    }
    if (!document.writeToFile(output, &error)) return fail(QStringLiteral("cannot write %1: %2").arg(output, error));
    return 0;
}

int dumpCommand(const QString& path)
{
    app::QVDocument document;
    if (!document.readFromFile(path)) return openFailure();
    printLine({QStringLiteral("version"), QString::number(document.versionRead())});
    for (const auto& s : document.strategyDescriptors()) {
        printLine({QStringLiteral("strategy"), escaped(s->name()), escaped(s->descriptionForUser()), escaped(s->notes())});
        int index = 0;
        for (const auto& r : s->signalRuleDescriptors())
            printLine({QStringLiteral("rule"), escaped(s->name()), QString::number(index++), escaped(r->signalType()),
                       escaped(r->orderType()), escaped(r->expressionString()), escaped(r->commentString()),
                       escaped(r->priceType()), escaped(r->priceExpressionString())});
    }
    for (const auto& l : document.stockLists())
        printLine({QStringLiteral("stocklist"), escaped(l->name()), escaped(l->stocksString())});
    const sim::TradingSpecs& specs = document.tradingSpecs();
    printLine({QStringLiteral("specs"), number(specs.commission()), number(specs.maximumSinglePurchase()),
               yesNo(specs.isMaxPurchaseLimit()), number(specs.minimumSinglePurchase()), yesNo(specs.isMinPurchaseLimit())});
    printLine({QStringLiteral("dates"), isoDate(document.startDate()), isoDate(document.finishingDate())});
    printLine({QStringLiteral("investment"), number(document.initialInvestment())});
    const app::ChartsWindowController& charts = *document.chartsWindowController();
    int index = 0;
    for (const QString& name : charts.plotNames()) {
        const QColor c = charts.plotColor(name).toRgb();
        printLine({QStringLiteral("plot"), QString::number(index++), escaped(name), escaped(charts.plotExpression(name)),
                   number(c.redF()), number(c.greenF()), number(c.blueF()), number(c.alphaF()),
                   yesNo(charts.plotIsHidden(name))});
    }
    return 0;
}

int summaryCommand(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return openFailure();
    const QByteArray data = file.readAll();
    app::QVDocument document;
    if (!document.loadDataRepresentation(data)) return openFailure();
    // The text as the file stores it, not as the document would make it again.
    QString text;
    try {
        KeyedUnarchiver unarchiver(data);
        app::QVDocument::registerArchiveClasses(unarchiver);
        text = unarchiver.topLevel()
                   .decodeMap(QStringLiteral("MetaDataKey"))
                   .value_or(QVariantMap())
                   .value(QStringLiteral("textContent"))
                   .toString();
    } catch (const Exception&) {
        return openFailure();
    }
    std::fputs(text.toUtf8().constData(), stdout);
    return 0;
}

// Every alert, printed as it would have been shown; a modal alert is answered with its first
// button.
class PrintingAlertPresenter : public app::AlertPresenter {
public:
    PrintingAlertPresenter() { app::AlertPresenter::setShared(this); }
    ~PrintingAlertPresenter() override { app::AlertPresenter::setShared(nullptr); }
    void beep() override {}
    void showSheet(QWidget*, const QString& title, const QString& message) override
    {
        printLine({QStringLiteral("alert"), escaped(title), escaped(message)});
        ++shown;
    }
    int runModal(const QString& title, const QString& message, const QStringList&) override
    {
        showSheet(nullptr, title, message);
        return 0;
    }
    int shown = 0;
};

// Alerts that nobody sees.
class SilentAlertPresenter : public app::AlertPresenter {
public:
    SilentAlertPresenter() { app::AlertPresenter::setShared(this); }
    ~SilentAlertPresenter() override { app::AlertPresenter::setShared(nullptr); }
    void beep() override {}
    void showSheet(QWidget*, const QString&, const QString&) override {}
    int runModal(const QString&, const QString&, const QStringList&) override { return 0; }
};

// What the application does at launch before a document opens: its registered defaults and the
// plug-ins' keywords and data sources.
void launchAsTheApplicationDoes()
{
    app::PreferencesController::initializeClass();
    app::StartupController::loadPlugins();
}

int signalsCommand(const QStringList& args)
{
    QString path;
    std::optional<QString> source;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == u"--source" && i + 1 < args.size()) source = args[++i];
        else if (path.isEmpty() && !args[i].startsWith(u'-')) path = args[i];
        else return usage();
    }
    if (path.isEmpty()) return usage();
    launchAsTheApplicationDoes();

    app::QVDocument document;
    if (!document.readFromFile(path)) return openFailure();
    document.stockListsController().setSelectionIndex(document.countOfStockLists() > 0 ? 0 : -1);
    const PrintingAlertPresenter alerts;
    app::SignalsWindowController& signalsWindow = app::SignalsWindowController::sharedInstance();
    if (source)
        signalsWindow.setDataSetFactoryMaker([name = *source] { return marketdata::DataSetFactory::dataSetFactory(name); });
    tools::makeSignalsOfEveryStrategy(document);

    const QStringList columns = signalsWindow.window()->visibleColumnIdentifiers();
    for (int row = 0; row < signalsWindow.numberOfRowsInTableView(); ++row) {
        QStringList cells{QStringLiteral("row")};
        for (const QString& column : columns) cells.append(escaped(signalsWindow.objectValueForTableColumn(column, row).toString()));
        printLine(cells);
    }
    return 0;
}

int libraryPageCommand(const QString& keyword)
{
    launchAsTheApplicationDoes();
    const auto& keywords = expr::ExpressionFactory::sharedExpressionFactory()._classForKeywordDictionary();
    const expr::ExpressionKind* kind = keywords.value(keyword.toLower());
    if (!kind) {
        printLine({QStringLiteral("error"), QStringLiteral("unknown keyword")});
        return 1;
    }
    try {
        std::fputs(app::ExpressionInfoPage(kind).htmlString().toUtf8().constData(), stdout);
    } catch (const Exception& e) {
        printLine({QStringLiteral("error"), escaped(e.name() + QStringLiteral(": ") + e.reason())});
        return 1;
    }
    return 0;
}

int chartsCommand(const QStringList& args)
{
    QString path, output;
    std::optional<QString> source;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == u"--source" && hasValue) source = args[++i];
        else if (args[i] == u"--export" && hasValue) output = args[++i];
        else if (path.isEmpty() && !args[i].startsWith(u'-')) path = args[i];
        else return usage();
    }
    if (path.isEmpty() || output.isEmpty()) return usage();
    if (source && !marketdata::DataSetFactory::registeredClassForDataSourceName(*source))
        return fail(QStringLiteral("no data source is named %1").arg(*source));
    launchAsTheApplicationDoes();
    app::ChartsWindowController::initializeClass();

    app::QVDocument* document = app::DocumentController::shared().openDocument(path);
    if (!document) return openFailure();
    PrintingAlertPresenter alerts;
    app::ChartsWindowController& charts = *document->chartsWindowController();
    if (source)
        charts.setDataSetFactoryProvider([name = *source] { return marketdata::DataSetFactory::dataSetFactory(name); });
    document->showChartWindow();
    if (auto* window = qobject_cast<app::ChartsWindow*>(charts.window())) window->plot();
    else charts.plot();
    // The cycle has ended once the controller is idle and the request's workers are back.
    while (charts.isPlotting() || marketdata::WorkerThreads::runningCount() > 0)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QApplication::processEvents();

    for (const auto& plot : charts.chartPlots())
        printLine({QStringLiteral("plot"), escaped(plot->identifier()),
                   QString::number(charts.plotValueArraysDict().value(plot->identifier()).size())});
    const int before = alerts.shown;
    charts.chartDataSavePanelDidEnd(true, output);
    std::fflush(stdout);
    return alerts.shown == before ? 0 : 1;
}

int runCommand(const QStringList& args)
{
    QString path, source;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == u"--source" && i + 1 < args.size()) source = args[++i];
        else if (path.isEmpty() && !args[i].startsWith(u'-')) path = args[i];
        else return usage();
    }
    if (path.isEmpty()) return usage();

    QTemporaryDir settings;
    UserDefaults::standardUserDefaults().setStorageFile(settings.filePath(QStringLiteral("defaults.ini")));
    launchAsTheApplicationDoes();
    if (!source.isEmpty() && !marketdata::DataSetFactory::registeredClassForDataSourceName(source))
        return fail(QStringLiteral("no data source is named %1").arg(source));
    app::ChartsWindowController::initializeClass();
    marketdata::PriceDatabase::initialize();
    app::QVDocument* document = nullptr;
    {
        // A file that does not open is reported as such, not by the application's alert.
        const SilentAlertPresenter quiet;
        document = app::DocumentController::shared().openDocument(path);
    }
    if (!document) return openFailure();
    const PrintingAlertPresenter alerts;
    if (!source.isEmpty())
        document->setDataSetFactoryProvider([source] { return marketdata::DataSetFactory::dataSetFactory(source); });
    tools::runEveryStrategyOverTheFirstStockList(*document);

    // A finished run shows the results window; a stopped one leaves it unmade.
    app::ResultsWindowController& results = app::ResultsWindowController::sharedInstance();
    const bool finished = results.isWindowLoaded() && results.window().isVisible();
    if (finished)
        tools::printResultsWindow(results, [](const QStringList& fields) {
            QStringList written;
            for (const QString& field : fields) written << escaped(field);
            printLine(written);
        });
    printLine({QStringLiteral("end"), finished ? QStringLiteral("finished") : QStringLiteral("stopped")});
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // The document's windows are real ones, drawn nowhere: nothing is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) return usage();
    const QString command = args.first();
    if (command == u"new") return newCommand(args.mid(1));
    if (command == u"dump" && args.size() == 2) return dumpCommand(args[1]);
    if (command == u"summary" && args.size() == 2) return summaryCommand(args[1]);
    // Strategies may use the indicators: the TA library starts and stops as in the program.
    if (command == u"signals") return app::runProgramEntry([&] { return signalsCommand(args.mid(1)); });
    if (command == u"library-page" && args.size() == 2) return libraryPageCommand(args[1]);
    if (command == u"charts") return app::runProgramEntry([&] { return chartsCommand(args.mid(1)); });
    if (command == u"run") return app::runProgramEntry([&] { return runCommand(args.mid(1)); });
    return usage();
}
