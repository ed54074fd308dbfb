/*
 * Holds one document's strategies, stock lists, dates and trading settings, and turns the user's
 * selection into simulation runs or signals. Array controllers edit the lists through callbacks
 * into the document; edits reach the change count through the undo manager's signal or
 * documentDidChange, and the window titles follow from it. startSimulationAndStopAfterDownload
 * compiles the selection into a fresh simulation controller, which reports back through the
 * callbacks near the end. simulationController_ decides whose reports count: the stop and finish
 * callbacks ignore every other controller, so it has to be set before the run starts.
 */
#include "QVDocument.h"

#include "AlertPresenter.h"
#include "DocumentArchive.h"
#include "ExpressionLibraryController.h"
#include "ResultsWindowController.h"
#include "SignalsWindowController.h"
#include "StrategyWindowController.h"
#include "UndoGrouping.h"
#include "expressions/Table.h"
#include "foundation/Exception.h"
#include "foundation/Log.h"
#include "simulation/SimulationController.h"

#include <QFileInfo>

namespace qv::app {

QVDocument::QVDocument(QObject* parent)
    : QObject(parent), undoManager_(new UndoManager(this))
{
    // One clock reading serves both dates, so the default range is exactly the year that ends now.
    finishingDate_ = Clock::now();
    startDate_ = finishingDate_.addYears(-1);
    chartsWindowController_ = std::make_shared<ChartsWindowController>();
    chartsConnection_ = connect(chartsWindowController_.get(), &ChartsWindowController::documentEdited, this,
                                &QVDocument::documentDidChange);

    // The controller works on the document's own list through these four callbacks, so an edit in
    // the table takes the same insert and remove methods as one made by code. They capture this
    // and are valid only while the document lives.
    strategiesController_.setContent({
        [this] { return countOfStrategyDescriptors(); },
        [this](int i) { return objectInStrategyDescriptorsAtIndex(i); },
        [this](sim::TradeStrategyDescriptorPtr s, int i) { insertObjectInStrategyDescriptorsAtIndex(std::move(s), i); },
        [this](int i) { removeObjectFromStrategyDescriptorsAtIndex(i); },
    });
    strategiesController_.setObjectFactory([] { return sim::TradeStrategyDescriptor::create(); });
    stockListsController_.setContent({
        [this] { return countOfStockLists(); },
        [this](int i) { return objectInStockListsAtIndex(i); },
        [this](ObservableStockListPtr l, int i) { insertObjectInStockListsAtIndex(std::move(l), i); },
        [this](int i) { removeObjectFromStockListsAtIndex(i); },
    });
    stockListsController_.setObjectFactory([] { return std::make_shared<ObservableStockList>(); });

    // The document's identity with a suffix for each table keeps the tokens of the two tables
    // apart, although both come from the same document.
    const QByteArray token = identity_.toByteArray();
    strategiesDnD_ = std::make_unique<TableDragAndDrop<sim::TradeStrategyDescriptorPtr>>(
        strategiesController_, StrategyMoveType, StrategyCopyType, token + "/strategies",
        archivedObjectList<sim::TradeStrategyDescriptor>,
        unarchiveStrategies);
    stockListsDnD_ = std::make_unique<TableDragAndDrop<ObservableStockListPtr>>(
        stockListsController_, StockListMoveType, StockListCopyType, token + "/stocklists",
        archivedObjectList<ObservableStockList>,
        unarchiveStockLists);

    // The editor follows the selection before the document looks at it.
    strategyWindowController_ = std::make_unique<StrategyWindowController>(strategiesController_, *undoManager_);
    // Qt calls slots in the order of their connection, so this one has to be connected after the
    // editor is made. Connected earlier, the document would switch the editor's view before the
    // editor had taken up the new selection.
    connect(&strategiesController_, &ArrayControllerBase::selectionChanged, this,
            &QVDocument::strategiesSelectionDidChange);
    // Either selection can enable or disable a menu item, so both controllers ask for a new
    // validation.
    for (ArrayControllerBase* c : {static_cast<ArrayControllerBase*>(&strategiesController_),
                                   static_cast<ArrayControllerBase*>(&stockListsController_)})
        connect(c, &ArrayControllerBase::selectionChanged, this, &QVDocument::validationStateChanged);
    connect(undoManager_, &UndoManager::changed, this, &QVDocument::undoManagerChanged);
    connect(this, &QVDocument::editedChanged, this, &QVDocument::synchronizeWindowTitles);
    connect(this, &QVDocument::displayNameChanged, this, &QVDocument::synchronizeWindowTitles);
    // No selection change has been signalled yet, so the editor's first view is set by a direct
    // call.
    strategiesSelectionDidChange();
}

QVDocument::~QVDocument()
{
    // A document that goes tells nobody of it any more; its run stops, and what the run still
    // reports while it stops finds the document without a current controller.
    blockSignals(true);
    // Moving the pointer out leaves the member null while the local one keeps the run alive until
    // the stop call returns. A stop or finish report that arrives meanwhile fails the comparison
    // with simulationController_ and returns at once.
    if (const auto run = std::move(simulationController_); run && simulationIsRunning_) run->stopSimulation();
    // blockSignals silences only what the document emits, not what it receives. Without this line
    // an edit signalled while the charts window closes would still reach documentDidChange.
    disconnect(chartsConnection_);
    chartsWindowController_->closeWindow();
    strategyWindowController_->closeWindow();
    for (const auto& s : strategyDescriptors_) stopObservingStrategyDescriptor(s);
    for (const auto& l : stockLists_) stopObservingStockList(l);
    // The undo steps hold the document's elements; they go before the lists do.
    undoManager_->removeAllActions();
}

// ---- document architecture ----

void QVDocument::setFilePath(const QString& path)
{
    if (path == filePath_) return;
    filePath_ = path;
    Q_EMIT displayNameChanged();
}

// The file's name with its suffix wins over the untitled name: "/data/Trend.plist" shows as
// "Trend.plist". The untitled name counts only while there is no path, and "Untitled" stands in
// when that is empty too.
QString QVDocument::displayName() const
{
    if (!filePath_.isEmpty()) return QFileInfo(filePath_).fileName();
    return untitledName_.isEmpty() ? QStringLiteral("Untitled") : untitledName_;
}

void QVDocument::setUntitledName(const QString& name)
{
    untitledName_ = name;
    Q_EMIT displayNameChanged();
}

// The count moves up for an edit or a redo and down for an undo, so one edit and its undo lead
// from 0 to 1 and back to 0. The edited state is compared before and after, and the signal goes
// out only when it flips, not at each step.
void QVDocument::updateChangeCount(Change change)
{
    const bool was = isDocumentEdited();
    switch (change) {
    case Change::Done:
    case Change::Redone: ++changeCount_; break;
    case Change::Undone: --changeCount_; break;
    case Change::Cleared: changeCount_ = 0; break;
    }
    if (was != isDocumentEdited()) Q_EMIT editedChanged(isDocumentEdited());
}

// The undo manager has a single signal for all its changes, so the direction is read from
// isUndoing(). A redo is counted as Done, which moves the count just as Redone would.
void QVDocument::undoManagerChanged()
{
    if (undoManager_->isUndoing()) updateChangeCount(Change::Undone);
    else updateChangeCount(Change::Done);  // a group closed, or one redone
    Q_EMIT validationStateChanged();
}

// Null is refused because the other methods use the pointer without a test. The old controller is
// disconnected, taken off the window list and closed before the pointer is replaced: the list
// holds bare pointers, and the assignment may release the last owner.
void QVDocument::setChartsWindowController(ChartsWindowControllerPtr controller)
{
    if (!controller || controller == chartsWindowController_) return;
    disconnect(chartsConnection_);
    // The window of the controller read before goes with it.
    removeWindowController(chartsWindowController_.get());
    chartsWindowController_->closeWindow();
    chartsWindowController_ = std::move(controller);
    // The factory was given to the controller that has just gone, so the new one needs it again
    // before its window is first shown.
    if (chartsWindowFactory_) chartsWindowController_->setWindowFactory(chartsWindowFactory_);
    chartsConnection_ = connect(chartsWindowController_.get(), &ChartsWindowController::documentEdited, this,
                                &QVDocument::documentDidChange);
}

// The factory is kept as well as passed on, so that setChartsWindowController can hand it to later
// controllers.
void QVDocument::setChartsWindowFactory(ChartsWindowController::WindowFactory factory)
{
    chartsWindowFactory_ = std::move(factory);
    chartsWindowController_->setWindowFactory(chartsWindowFactory_);
}

// The comparison uses the validated date, not the proposed one. A proposal that validation brings
// back to the current date therefore changes nothing and does not mark the document as edited.
void QVDocument::changeStartDate(const CalendarDate& proposed)
{
    const CalendarDate date = validateStartDate(proposed);
    if (date == startDate_) return;
    setStartDate(date);
    documentDidChange();
}

// As for the start date, validation comes first, and only a date that really differs counts as an
// edit.
void QVDocument::changeFinishingDate(const CalendarDate& proposed)
{
    const CalendarDate date = validateFinishingDate(proposed);
    if (date == finishingDate_) return;
    setFinishingDate(date);
    documentDidChange();
}

// Setting the same value again must not mark the document as edited, hence the test before the
// setter.
void QVDocument::changeInitialInvestment(float value)
{
    if (value == initialInvestment_) return;
    setInitialInvestment(value);
    documentDidChange();
}

void QVDocument::changeTradingSpecs(const sim::TradingSpecs& specs)
{
    if (specs == tradingSpecs_) return;
    setTradingSpecs(specs);
    documentDidChange();
}

// ---- windows ----

void QVDocument::windowControllerDidLoadNib()
{
    setProgressIndictorTextField(QString(QLatin1String("")));
    addWindowController(strategyWindowController_.get());
}

// Runs on a change of the name or the edited state, and reaches just the controllers on the window
// list. A window that is not listed keeps its old title.
void QVDocument::synchronizeWindowTitles()
{
    for (AttachedWindowController* c : windowControllers_)
        c->synchronizeWindowTitleWithDocumentName(displayName(), isDocumentEdited());
}

// Commands call this each time they show a window, so a controller already listed is skipped. A
// new one gets its title at once, because the next title signal may be long in coming. The list
// does not own its controllers: one must be removed before it is destroyed.
void QVDocument::addWindowController(AttachedWindowController* controller)
{
    if (!controller || std::find(windowControllers_.begin(), windowControllers_.end(), controller) != windowControllers_.end())
        return;
    windowControllers_.push_back(controller);
    controller->synchronizeWindowTitleWithDocumentName(displayName(), isDocumentEdited());
}

void QVDocument::removeWindowController(AttachedWindowController* controller)
{
    std::erase(windowControllers_, controller);
}

// Works on a copy of the list, since closing a window may lead to removeWindowController, and
// erasing from the vector during the loop would invalidate its iterators.
void QVDocument::close()
{
    const std::vector<AttachedWindowController*> controllers = windowControllers_;
    for (AttachedWindowController* c : controllers) c->closeWindow();
    Q_EMIT windowsShouldClose();
}

// The editor can show the rules of one strategy only. With none or several selected it shows a
// placeholder view, whose text tells the two cases apart.
void QVDocument::strategiesSelectionDidChange()
{
    StrategyWindowController& editor = *strategyWindowController_;
    const size_t selected = strategiesController_.selectionIndexes().size();
    if (selected == 1) {
        editor.reloadSignalRulesTable();
        editor.showMainContentView();
    } else {
        editor.showNoStrategySelectedView();
        editor.setStrategyDescriptionText(selected == 0 ? QStringLiteral("No Selection.")
                                                        : QStringLiteral("Multiple Selection."));
    }
}

// ---- commands ----

void QVDocument::addStrategy()
{
    // The grouping makes everything the controller registers while adding undo as a single step.
    asOneUndoStep(*undoManager_, [this] { strategiesController_.add(); });
    strategyWindowController_->showWindow();
    strategyWindowController_->showMainContentView();
    addWindowController(strategyWindowController_.get());
}

// All copies are made before the first is added, because adding may change the selection being
// read. A strategy "Trend" gives "Trend Copy", and duplicating that one gives "Trend Copy Copy";
// names are not checked for being unique.
void QVDocument::duplicateStrategies()
{
    std::vector<sim::TradeStrategyDescriptorPtr> copies;
    for (const auto& s : strategiesController_.selectedObjects()) {
        auto copy = s->copy();
        copy->setName(s->name() + QStringLiteral(" Copy"));
        copies.push_back(std::move(copy));
    }
    // Without this an empty selection would still open an undo group.
    if (copies.empty()) return;
    asOneUndoStep(*undoManager_, [&] { strategiesController_.addObjects(copies); });
}

void QVDocument::removeStrategies()
{
    asOneUndoStep(*undoManager_, [this] { strategiesController_.remove(); });
}

void QVDocument::editStrategy()
{
    strategyWindowController_->showWindow();
    addWindowController(strategyWindowController_.get());
}

// The request to edit the name goes out after the undo group has closed, so typing a name is not
// part of the step that added the list.
void QVDocument::addStockList()
{
    asOneUndoStep(*undoManager_, [this] { stockListsController_.add(); });
    Q_EMIT stockListNameEditingRequested();
}

void QVDocument::removeStockList()
{
    asOneUndoStep(*undoManager_, [this] { stockListsController_.remove(); });
}

// When stopping, the flags are cleared here without waiting for the run's report; a report that
// comes later finds them already clear, and the setters ignore a value that is not new. When
// starting, the button goes on first, so that a start that fails can switch it off again through
// simulationControllerDidStopPrematurely.
void QVDocument::toggleSimulation()
{
    if (simulationIsRunning_) {
        if (simulationController_) simulationController_->stopSimulation();
        setSimulationIsRunning(false);
        setRunButtonOn(false);
    } else {
        setRunButtonOn(true);
        startSimulationAndStopAfterDownload(false);
    }
}

// Uses the same path as a simulation but leaves the run button alone, so only simulationIsRunning_
// shows that data is being fetched.
void QVDocument::updateStockListData()
{
    startSimulationAndStopAfterDownload(true);
}

// Only asks the run to stop. Unlike toggleSimulation it leaves the flags as they are until the
// current controller reports back.
void QVDocument::stopStockListDataUpdate()
{
    if (simulationController_) simulationController_->stopSimulation();
}

namespace {

// The log line of an exception a command stopped at.
void logRaisedException(const std::exception& e)
{
    // The application's own exceptions carry a name and a reason; for others the log line falls
    // back on "std::exception" and what().
    const auto* named = dynamic_cast<const Exception*>(&e);
    Log::write(QStringLiteral("Exception %1 raised: %2")
                   .arg(named ? named->name() : QStringLiteral("std::exception"),
                        named ? named->reason() : QString::fromLocal8Bit(e.what())));
}

}  // namespace

// Marks the run as active, makes and fills a controller, then starts it only when its inputs are
// complete. Each way out without a run, including an exception, goes through
// simulationControllerDidStopPrematurely, so the button, the running flag and the progress views
// do not stay in the running state.
void QVDocument::startSimulationAndStopAfterDownload(bool downloadOnly)
{
    try {
        setSimulationIsRunning(true);
        // The results window observes the run's suite from its first notification.
        if (!downloadOnly) resultsWindowController_ = &ResultsWindowController::sharedInstance();
        // A new controller for every run; the one it replaces runs to its end unheard.
        simulationController_ = sim::SimulationController::initWithMainController(this);
        // The member is already set here, before any step that can fail. The calls below pass this
        // same pointer to the stop callback, which would ignore a controller that is not the
        // current one.
        sim::SimulationController& run = *simulationController_;
        if (dataSetFactoryProvider_) run.setDataSetFactoryProvider(dataSetFactoryProvider_);
        // How long the run takes is unknown until it reports a percentage; setSimulationProgress
        // then ends the indeterminate state.
        progressIndeterminate_ = true;
        progressAnimating_ = true;
        Q_EMIT progressChanged();
        run.setTradingSpecs(tradingSpecs_);
        run.setStartDate(startDate_);
        run.setFinishingDate(finishingDate_);
        run.setInitialInvestment(initialInvestment_);
        run.setStopsAfterDownload(downloadOnly);
        // A download needs no strategies, so it counts as ready from the start and skips their
        // compilation along with its alerts.
        bool strategiesReady = downloadOnly;
        if (!downloadOnly) {
            if (auto strategies = createStrategiesForSelection(true)) {
                run.setSimulationStrategies(std::move(*strategies));
                strategiesReady = true;
            }
        }
        bool stockListGiven = false;
        // The stock list is looked at only once the strategies are in order, so the user gets one
        // alert at a time.
        if (strategiesReady) {
            if (const auto lists = createStockListsForSelection()) {
                // A run takes one stock list. With several selected, the first is used and the
                // rest are ignored.
                run.setStockList(lists->front()->stockList());
                stockListGiven = true;
            }
        }
        if (strategiesReady && stockListGiven) run.runSimulation();
        else simulationControllerDidStopPrematurely(simulationController_.get());
    } catch (const std::exception& e) {
        // The state is reset before the alert appears. This also works when the exception came
        // before a new controller was made: the member is passed to a test against itself, and
        // even null equals null there.
        simulationControllerDidStopPrematurely(simulationController_.get());
        reportErrorToUserWithTitle(
            QStringLiteral("An unexpected error occurred."),
            QStringLiteral("An unexpected error occurred while the simulation was running. This is probably a bug in the "
                           "application. Try to run the simulation again, and if the problem persists, please report "
                           "the problem so that it can be corrected in future versions."));
        logRaisedException(e);
    }
}

// Compiles the selection as a run does, but hands it to the shared signals window and touches no
// run state, so it can be used during a simulation. The window is shown only when both strategies
// and stock list are usable; otherwise the methods that check them have already told the user why.
void QVDocument::generateSignals()
{
    SignalsWindowController& signalsWindow = SignalsWindowController::sharedInstance();
    try {
        const std::optional<std::vector<std::shared_ptr<sim::TradeStrategy>>> strategies =
            createStrategiesForSelection(false);
        if (!strategies) return;
        signalsWindow.setStrategies(*strategies);
        const std::optional<std::vector<ObservableStockListPtr>> stockLists = createStockListsForSelection();
        if (!stockLists) return;
        signalsWindow.setStockList(stockLists->front()->stockList());
        signalsWindow.showWindow();
        signalsWindow.generateAndDisplaySignals();
    } catch (const std::exception& e) {
        // A rule a document file holds but the strategy cannot be made from, for example an order
        // type of another program: the command ends with an alert, not the application.
        reportErrorToUserWithTitle(SignalsWindowController::UnexpectedErrorTitle,
                                   SignalsWindowController::UnexpectedErrorMessage);
        logRaisedException(e);
    }
}

void QVDocument::showChartWindow()
{
    ChartsWindowController& charts = *chartsWindowController_;
    charts.showWindow();
    // Showing may leave the controller without a window; only a loaded one joins the list for
    // titles and closing.
    if (charts.isWindowLoaded()) addWindowController(&charts);
}

void QVDocument::showSignalsWindow()
{
    SignalsWindowController::sharedInstance().showWindow();
}

void QVDocument::showResultsWindow()
{
    ResultsWindowController::sharedInstance().showWindow();
}

void QVDocument::showExpressionLibraryWindow()
{
    ExpressionLibraryController::sharedInstance().showWindow();
}

void QVDocument::documentDidChange()
{
    updateChangeCount(Change::Done);
}

// ---- compiling the selection ----

std::optional<std::vector<std::shared_ptr<sim::TradeStrategy>>> QVDocument::createStrategiesForSelection(bool startingRun)
{
    using namespace expr;
    // One table serves the whole loop, which ends at the first strategy that cannot be made. It is
    // later handed to the editor to display.
    Table failures({FailureClassString, FailureActionReportString, FailureReasonString, FailureExplanationString});
    std::vector<std::shared_ptr<sim::TradeStrategy>> strategies;
    for (int row : strategiesController_.selectionIndexes()) {
        const sim::TradeStrategyDescriptorPtr descriptor = strategiesController_.objectAt(row);
        std::shared_ptr<sim::TradeStrategy> strategy = descriptor->createTradeStrategyWithFailureTable(failures);
        if (!strategy) {
            AlertPresenter& alerts = AlertPresenter::shared();
            alerts.beep();
            const QString message = QStringLiteral(
                "Errors were found in the strategy '%1'. You should correct these errors in the strategy window "
                "before continuing, or deselect the strategy in question.").arg(descriptor->name());
            // The answer is the index into the button list: 0 for "OK", 1 for "View Strategy".
            const int answer = alerts.runModal(QStringLiteral("Strategy Errors"), message,
                                               {QStringLiteral("OK"), QStringLiteral("View Strategy")});
            if (answer == 1) {
                StrategyWindowController& editor = *strategyWindowController_;
                // The order matters: the flag is set before the window appears, and the selection
                // is narrowed to the failing row so that the editor shows that strategy when its
                // failures arrive. The method returns right after, so the loop does not go on over
                // a selection changed under it.
                editor.flagCheckOutputDrawerAsNeedingToBeOpened();
                strategiesController_.setSelectionIndex(row);
                editor.showWindow();
                editor.updateCheckOutputDrawerWithTable(failures);
            }
            return std::nullopt;
        }
        strategies.push_back(std::move(strategy));
    }
    // With no strategies at all the loop above did nothing. This case is told apart from an empty
    // selection so that the user is asked to create one first.
    if (strategyDescriptors_.empty()) {
        reportErrorToUserWithTitle(QStringLiteral("No strategies have been created."),
                                   QStringLiteral("You need to create and select one or more strategies before you "
                                                  "can perform a simulation or generate signals."));
        return std::nullopt;
    }
    // Reached with an empty list only when strategies exist but none is selected.
    if (!strategies.empty()) return strategies;
    // Only a run that is starting ends here; signal generation leaves a running simulation alone.
    if (startingRun) simulationControllerDidStopPrematurely(simulationController_.get());
    reportErrorToUserWithTitle(QStringLiteral("No strategies have been selected."),
                               QStringLiteral("Select one or more strategies before performing a simulation or "
                                              "generating signals."));
    return std::nullopt;
}

// Checks from the general to the particular: no lists exist, none is selected, the first has no
// stocks. A returned vector is never empty, which lets the callers use front() without a test.
// Only the first list is checked for stocks because the callers use no other.
std::optional<std::vector<ObservableStockListPtr>> QVDocument::createStockListsForSelection()
{
    const std::vector<ObservableStockListPtr> lists = stockListsController_.selectedObjects();
    if (stockLists_.empty()) {
        reportErrorToUserWithTitle(QStringLiteral("No stock lists have been created."),
                                   QStringLiteral("Create and select a stock list before running a simulation or "
                                                  "generating signals."));
        return std::nullopt;
    }
    if (lists.empty()) {
        reportErrorToUserWithTitle(QStringLiteral("No stock lists have been selected."),
                                   QStringLiteral("Select a stock list before running a simulation or generating signals."));
        return std::nullopt;
    }
    if (lists.front()->stocks().isEmpty()) {
        reportErrorToUserWithTitle(QStringLiteral("The selected stock list has no valid stocks."),
                                   QStringLiteral("Check that only valid tickers have been entered in the selected "
                                                  "stock list."));
        return std::nullopt;
    }
    return lists;
}

// ---- menu validation ----

bool QVDocument::isCommandAvailable(const QString&)
{
    // Every window a command opens is there now.
    return true;
}

// Items are matched by their exact title, and a title not named here is enabled, so renaming a
// menu item silently drops its rule. Retrieving data needs only a stock list, as a download skips
// the strategies. Making signals stays possible during a run, while starting a second run or
// download does not.
bool QVDocument::validateMenuItem(const QString& title) const
{
    if (!isCommandAvailable(title)) return false;
    const bool strategySelected = strategiesController_.hasSelection();
    const bool stockListSelected = stockListsController_.hasSelection();
    if (title == u"Run Simulation") return strategySelected && stockListSelected && !simulationIsRunning_;
    if (title == u"Make Signals") return strategySelected && stockListSelected;
    if (title == u"Stop Simulation" || title == u"Stop Data Retrieval") return simulationIsRunning_;
    if (title == u"Duplicate Selected Strategies" || title == u"Remove Selected Strategies") return strategySelected;
    if (title == u"Edit Selected Strategy...") return strategiesController_.selectionIndexes().size() == 1;
    if (title == u"Remove Selected Stock List") return stockListSelected;
    if (title == u"Retrieve Stock List Data") return stockListSelected && !simulationIsRunning_;
    return true;
}

// Keeps the first pane at least 50 wide or high. Divider 0 with a proposed 20 answers 50; divider
// 1 with a proposed 120 keeps 120.
double QVDocument::splitViewConstrainMinCoordinate(double proposed, int dividerIndex)
{
    return dividerIndex == 0 ? 50.0 : proposed;
}

// ---- simulation-controller callbacks ----

void QVDocument::setSimulationProgress(double percent)
{
    // A known percentage ends the indeterminate display that the start of a run switched on.
    progressIndeterminate_ = false;
    progress_ = percent;
    Q_EMIT progressChanged();
}

void QVDocument::setProgressIndictorTextField(const QString& text)
{
    progressText_ = text;
    Q_EMIT progressChanged();
}

// setSimulationProgress already emits once, while the animation flag is still set. The last signal
// is needed so that listeners also see the animation end.
void QVDocument::resetProgressIndicatorViews()
{
    progressText_ = QString(QLatin1String(""));
    setSimulationProgress(0.0);
    progressAnimating_ = false;
    progressIndeterminate_ = false;
    Q_EMIT progressChanged();
}

void QVDocument::reportErrorToUserWithTitle(const QString& title, const QString& reason)
{
    AlertPresenter::shared().showSheet(mainWindow_, title, reason);
}

// The test keeps the signal to real changes, so callers may set the state again without checking
// it.
void QVDocument::setRunButtonOn(bool on)
{
    if (on == runButtonOn_) return;
    runButtonOn_ = on;
    Q_EMIT runStateChanged();
}

// Two signals go out because two kinds of listener depend on the flag: those showing the run's
// state, and the menu items that validateMenuItem enables by it.
void QVDocument::setSimulationIsRunning(bool running)
{
    if (running == simulationIsRunning_) return;
    simulationIsRunning_ = running;
    Q_EMIT runStateChanged();
    Q_EMIT validationStateChanged();
}

// A report from a controller that a newer run has replaced must not reset the newer run's state.
// For the current one this may be called twice in a row, as when no strategy is selected; the
// second call finds the flags already clear.
void QVDocument::simulationControllerDidStopPrematurely(sim::SimulationController* controller)
{
    if (controller != simulationController_.get()) return;
    setRunButtonOn(false);
    setSimulationIsRunning(false);
    resetProgressIndicatorViews();
}

// Applies the same identity test, so a replaced run that finishes late does not bring up its
// results. The run state is cleared before the results load, so the commands are available again
// by then.
void QVDocument::simulationControllerDidFinishSimulating(sim::SimulationController* controller)
{
    if (controller != simulationController_.get()) return;
    setRunButtonOn(false);
    setSimulationIsRunning(false);
    ResultsWindowController& results =
        resultsWindowController_ ? *resultsWindowController_ : ResultsWindowController::sharedInstance();
    results.showWindow();
    results.loadResults();
}

// ---- toolbar ----

ToolbarItem QVDocument::toolbarItemForItemIdentifier(const QString& identifier, bool)
{
    // The action outlives this call, so the inner lambda copies this and the member pointer; the
    // references of the outer lambda end with the method.
    auto item = [&](const char* label, const char* image, void (QVDocument::*action)()) {
        return ToolbarItem::make(identifier, label, image, [this, action] { (this->*action)(); });
    };
    if (identifier == u"RunSimulation") {
        // This item is shown as a view of its own, at least 32 by 32, and therefore names no
        // image.
        ToolbarItem i = item("Simulate", "", &QVDocument::toggleSimulation);
        i.isView = true;
        i.minimumWidth = i.minimumHeight = 32;
        return i;
    }
    if (identifier == u"GenerateSignals") return item("Signals", "generatesignals", &QVDocument::generateSignals);
    if (identifier == u"AddStrategy") return item("Add Strategy", "addstrategy", &QVDocument::addStrategy);
    if (identifier == u"DuplicateStrategy")
        return item("Duplicate Strategies", "duplicatestrategy", &QVDocument::duplicateStrategies);
    if (identifier == u"AddStockList") return item("Add Stock List", "addstocklist", &QVDocument::addStockList);
    if (identifier == u"ShowChartWindow") return item("Charts", "showchartwindow", &QVDocument::showChartWindow);
    if (identifier == u"ShowExpressionLibraryWindow")
        return item("Library", "showexpressionlibrary", &QVDocument::showExpressionLibraryWindow);
    // An unknown identifier, for instance from a stored toolbar layout, gives an empty item.
    return ToolbarItem::empty(identifier);
}

// A button offered here also needs a branch in toolbarItemForItemIdentifier, or it appears as an
// empty item. DuplicateStrategy is offered but is not in the default set.
QStringList QVDocument::toolbarAllowedItemIdentifiers() const
{
    return {ToolbarItem::SeparatorItemIdentifier,
            ToolbarItem::SpaceItemIdentifier,
            ToolbarItem::FlexibleSpaceItemIdentifier,
            ToolbarItem::CustomizeToolbarItemIdentifier,
            QStringLiteral("AddStrategy"),
            QStringLiteral("DuplicateStrategy"),
            QStringLiteral("AddStockList"),
            QStringLiteral("GenerateSignals"),
            QStringLiteral("RunSimulation"),
            QStringLiteral("ShowChartWindow"),
            QStringLiteral("ShowExpressionLibraryWindow")};
}

// The order is the order on the toolbar, and each identifier also has to be among the allowed
// ones.
QStringList QVDocument::toolbarDefaultItemIdentifiers() const
{
    return {QStringLiteral("AddStrategy"),
            QStringLiteral("AddStockList"),
            ToolbarItem::FlexibleSpaceItemIdentifier,
            QStringLiteral("ShowExpressionLibraryWindow"),
            ToolbarItem::SeparatorItemIdentifier,
            QStringLiteral("ShowChartWindow"),
            ToolbarItem::SeparatorItemIdentifier,
            QStringLiteral("GenerateSignals"),
            QStringLiteral("RunSimulation")};
}

// Asks only whether the command exists, not whether anything is selected, so these buttons stay
// enabled where the menu item would be disabled. A click on Signals without a selection ends in an
// alert from the methods that check the selection.
bool QVDocument::validateToolbarItem(const QString& identifier) const
{
    if (identifier == u"GenerateSignals") return isCommandAvailable(QStringLiteral("Make Signals"));
    if (identifier == u"ShowChartWindow") return isCommandAvailable(QStringLiteral("Show Charts"));
    if (identifier == u"ShowExpressionLibraryWindow") return isCommandAvailable(QStringLiteral("Expression Library"));
    return true;
}

}  // namespace qv::app
