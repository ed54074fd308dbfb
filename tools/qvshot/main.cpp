// qvshot: pictures of the application's windows, for a look at them without a desktop.
//
//   qvshot DOCUMENT OUTDIR
//       opens the document in the application's own classes and saves OUTDIR/document-window.png,
//       OUTDIR/strategy-editor.png (the first strategy selected, the check drawer open after a
//       check), OUTDIR/charts-window.png (after its plot button was pressed, over the fictional
//       random-walk prices so that no network is asked), OUTDIR/preferences-window.png,
//       OUTDIR/signals-window.png (the signals of the strategies for the first stock list, from
//       the random source), OUTDIR/expression-library.png (a kind's page shown) and, after a run
//       of the document's simulation (every strategy, the first stock list) over the random
//       source, the results window's three views, OUTDIR/results-summary.png,
//       OUTDIR/results-charts.png and OUTDIR/results-detailed.png (unless it has no strategy or
//       stock list), printing each file written.
//       Without a display the windows are drawn offscreen.
//       The user's settings are not touched: the run keeps its own in a temporary folder.
#include "DocumentCommands.h"
#include "app/AlertPresenter.h"
#include "app/ChartsWindow.h"
#include "app/ChartsWindowController.h"
#include "app/DailyChart.h"
#include "app/DocumentController.h"
#include "app/DocumentWindow.h"
#include "app/ExpressionLibraryController.h"
#include "app/ExpressionLibraryWindow.h"
#include "app/PreferencesController.h"
#include "app/PreferencesWindow.h"
#include "app/QVDocument.h"
#include "app/ResultsWindow.h"
#include "app/ResultsWindowController.h"
#include "app/SegmentedControl.h"
#include "app/SignalsWindow.h"
#include "app/SignalsWindowController.h"
#include "app/StrategyWindowController.h"
#include "expressions/indicators/TALibStartup.h"
#include "foundation/UserDefaults.h"
#include "marketdata/DataSetFactory.h"
#include "marketdata/PriceDatabase.h"
#include "marketdata/RandomWalkDataSetFactory.h"
#include "marketdata/WorkerThreads.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QWidget>
#include <clocale>
#include <cstdio>

using namespace qv;

namespace {

// Alerts are written to the error stream; nothing waits for a click.
class PrintingAlertPresenter : public app::AlertPresenter {
public:
    void beep() override {}
    void showSheet(QWidget*, const QString& title, const QString& message) override
    {
        std::fprintf(stderr, "qvshot: %s %s\n", title.toUtf8().constData(), message.toUtf8().constData());
    }
    int runModal(const QString& title, const QString& message, const QStringList&) override
    {
        showSheet(nullptr, title, message);
        return 0;
    }
};

void settle()
{
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

bool save(QWidget* window, const QString& path)
{
    settle();
    const QPixmap picture = window->grab();
    if (picture.isNull() || !picture.save(path, "PNG")) {
        std::fprintf(stderr, "qvshot: cannot write %s\n", path.toUtf8().constData());
        return false;
    }
    std::printf("%s\n", path.toUtf8().constData());
    return true;
}

// The charts window after one plotting cycle, its chart scrolled to the last days.
bool saveChartsWindow(app::QVDocument& document, const QString& path)
{
    app::ChartsWindowController& charts = *document.chartsWindowController();
    charts.setDataSetFactoryProvider([] {
        return marketdata::DataSetFactory::dataSetFactory(marketdata::RandomWalkDataSetFactory::DisplayName);
    });
    document.showChartWindow();
    auto* window = qobject_cast<app::ChartsWindow*>(charts.window());
    if (!window) return false;
    window->resize(900, 640);
    window->plot();
    while (charts.isPlotting() || marketdata::WorkerThreads::runningCount() > 0)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    settle();
    window->dailyChart()->layoutIfNeeded();
    window->chartScrollView()->ensureVisible(window->dailyChart()->width(), 0, 0, 0);
    return save(window, path);
}

// Runs the document over the random-walk source and pictures the results window's views; a
// document without strategies or stock lists has no results to picture.
bool saveResults(app::QVDocument& document, const QString& outdir)
{
    if (document.countOfStrategyDescriptors() == 0 || document.countOfStockLists() == 0) {
        std::fputs("qvshot: the document has no strategy or no stock list to run: no results pictures\n", stderr);
        return true;
    }
    document.setDataSetFactoryProvider(
        [] { return marketdata::DataSetFactory::dataSetFactory(marketdata::RandomWalkDataSetFactory::DisplayName); });
    tools::runEveryStrategyOverTheFirstStockList(document);
    app::ResultsWindowController& results = app::ResultsWindowController::sharedInstance();
    if (!results.isWindowLoaded() || !results.window().isVisible()) {
        std::fputs("qvshot: the simulation did not finish\n", stderr);
        return false;
    }
    app::ResultsWindow& window = results.window();
    bool ok = true;
    const char* names[] = {"results-summary.png", "results-charts.png", "results-detailed.png"};
    for (int view = 0; view < 3; ++view) {
        window.segmentedControl()->setSelectedSegment(view);
        results.changeSelectedTab();
        ok = save(&window, QDir(outdir).filePath(QString::fromLatin1(names[view]))) && ok;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    expr::startTALib();
    const QStringList args = QApplication::arguments().mid(1);
    if (args.size() != 2) {
        std::fputs("usage: qvshot DOCUMENT OUTDIR\n", stderr);
        return 64;
    }
    QTemporaryDir settings;
    UserDefaults::standardUserDefaults().setStorageFile(settings.filePath(QStringLiteral("defaults.ini")));
    PrintingAlertPresenter alerts;
    app::AlertPresenter::setShared(&alerts);
    app::PreferencesController::initializeClass();
    app::ChartsWindowController::initializeClass();
    marketdata::PriceDatabase::initialize();

    const QString outdir = args[1];
    if (!QDir().mkpath(outdir)) {
        std::fprintf(stderr, "qvshot: cannot make %s\n", outdir.toUtf8().constData());
        return 1;
    }
    app::DocumentController& documents = app::DocumentController::shared();
    app::QVDocument* document = documents.openDocument(args[0]);
    if (!document) {
        std::fprintf(stderr, "qvshot: %s is not a document\n", args[0].toUtf8().constData());
        return 1;
    }
    app::DocumentWindow* window = documents.windowForDocument(*document);
    window->resize(820, 680);
    if (document->countOfStrategyDescriptors() > 0) document->strategiesController().setSelectionIndex(0);
    if (document->countOfStockLists() > 0) document->stockListsController().setSelectionIndex(0);
    bool ok = save(window, QDir(outdir).filePath(QStringLiteral("document-window.png")));

    app::StrategyWindowController& editor = document->strategyWindowController();
    editor.showWindow();
    editor.validateStrategy();
    if (QWidget* editorWindow = editor.window()) {
        editorWindow->resize(820, 600);
        ok = save(editorWindow, QDir(outdir).filePath(QStringLiteral("strategy-editor.png"))) && ok;
    } else {
        ok = false;
    }
    ok = saveChartsWindow(*document, QDir(outdir).filePath(QStringLiteral("charts-window.png"))) && ok;
    app::PreferencesWindow& preferences = app::PreferencesWindow::showPreferences();
    ok = save(&preferences, QDir(outdir).filePath(QStringLiteral("preferences-window.png"))) && ok;

    // The signals, as the document's command makes them, from prices that touch no database.
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(QStringLiteral("Random (fictional data)"), marketdata::DataSetFactory::SelectedStockDataSourceKey);
    defaults.setInteger(2, marketdata::DataSetFactory::DataRetrievalBehaviorKey);
    defaults.setInteger(0, marketdata::DataSetFactory::AddNewDataToDatabaseKey);
    tools::makeSignalsOfEveryStrategy(*document);
    QWidget* signalsWindow = app::SignalsWindowController::sharedInstance().window();
    ok = save(signalsWindow, QDir(outdir).filePath(QStringLiteral("signals-window.png"))) && ok;

    // The library with an indicator's page, chosen as a user would: its category, then its name.
    app::ExpressionLibraryController& library = app::ExpressionLibraryController::sharedInstance();
    library.showWindow();
    library.window()->resize(780, 860);
    const QString shown = QStringLiteral("Absolute Price Oscillator");
    for (int row = 0; row < library.browserNumberOfRowsInColumn(0) && library.currentPageHtml().isEmpty(); ++row) {
        library.browserCellSelected(0, row);
        for (int name = 0; name < library.browserNumberOfRowsInColumn(1); ++name) {
            if (library.browserCellAtRow(name, 1).title != shown) continue;
            library.browserCellSelected(1, name);
            break;
        }
    }
    ok = !library.currentPageHtml().isEmpty() &&
         save(library.window(), QDir(outdir).filePath(QStringLiteral("expression-library.png"))) && ok;

    ok = saveResults(*document, outdir) && ok;
    app::AlertPresenter::setShared(nullptr);
    return ok ? 0 : 1;
}
