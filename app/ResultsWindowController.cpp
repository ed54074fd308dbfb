/*
 * Collects the accumulators of running suites and shows those of one strategy and stock. When a
 * suite begins, its thread gets an empty store; each simulation files a new accumulator set there,
 * and the suite's end takes the store out and hands it to the main thread for display. Filling the
 * choosers is a separate step, loadResults; after that a choice picks one set, which goes to both
 * table models and the charts. The stores being filled are kept per thread behind a mutex, so
 * suites on different threads do not mix.
 */
#include "ResultsWindowController.h"

#include "DetailedResultsTableModel.h"
#include "MergedColumnTableView.h"
#include "ResultsWindow.h"
#include "SegmentedControl.h"
#include "SummaryResultsTableModel.h"
#include "foundation/Exception.h"
#include "foundation/Log.h"
#include "foundation/MainThread.h"
#include "simulation/SimulationNotifications.h"
#include "simulation/SimulationUserInfo.h"
#include "simulation/accumulators/DateResultAccumulator.h"
#include "simulation/accumulators/SignalResultAccumulator.h"

#include <QComboBox>
#include <QHash>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace qv::app {

using sim::ResultAccumulatorClass;

// The stores that running suites fill, one per thread that runs a suite.
class ResultsCalculatingStores {
public:
    // A new empty store for the thread; answers the one a suite left there unfinished.
    ResultsStorePtr begin(std::thread::id thread)
    {
        std::lock_guard lock(mutex_);
        // For a new thread stores_[thread] adds a null pointer, and that is what the exchange
        // answers. An unfinished store goes back to the caller, so its accumulators are destroyed
        // after the lock is released.
        return std::exchange(stores_[thread], std::make_shared<ResultsStore>());
    }
    // The answer shares ownership, so the store outlives the lock. The mutex guards the map, not
    // the contents of a store, which the store's own thread fills.
    ResultsStorePtr current(std::thread::id thread) const
    {
        std::lock_guard lock(mutex_);
        const auto found = stores_.find(thread);
        return found == stores_.end() ? nullptr : found->second;
    }
    // Leaves no entry behind, so a second call for the same thread answers null until begin is
    // called again.
    ResultsStorePtr take(std::thread::id thread)
    {
        std::lock_guard lock(mutex_);
        const auto found = stores_.find(thread);
        if (found == stores_.end()) return nullptr;
        // Moved out before the erase, which destroys the entry.
        ResultsStorePtr store = std::move(found->second);
        stores_.erase(found);
        return store;
    }

private:
    // Mutable because current, a const method, locks it too.
    mutable std::mutex mutex_;
    // The system may give the id of an ended thread to a new one. An entry left behind would then
    // pass for the new thread's own, which is why ThreadSuiteCleanup removes it.
    std::unordered_map<std::thread::id, ResultsStorePtr> stores_;
};

namespace {

// When a thread ends, drops the stores its suites left unfinished (a stopped or failed suite
// ends without handing its store over).
class ThreadSuiteCleanup {
public:
    // Runs on the ending thread itself, so the id is the one under which its suites began. A
    // controller that is already gone is passed over.
    ~ThreadSuiteCleanup()
    {
        const auto thread = std::this_thread::get_id();
        for (const auto& owner : owners_)
            if (const auto stores = owner.lock()) stores->take(thread);
    }
    void watch(const std::shared_ptr<ResultsCalculatingStores>& stores)
    {
        // Entries of destroyed controllers go first, so the list does not grow with them. Ten
        // suites of one controller on one thread leave a single entry.
        std::erase_if(owners_, [](const auto& owner) { return owner.expired(); });
        for (const auto& owner : owners_)
            if (owner.lock() == stores) return;
        owners_.push_back(stores);
    }

private:
    // Weak, so that a long-lived thread does not keep the stores alive after their controller.
    // There can be several, as one thread may run suites for more than one controller.
    std::vector<std::weak_ptr<ResultsCalculatingStores>> owners_;
};

// One object per thread; the end of the thread destroys it and so starts the cleanup.
thread_local ThreadSuiteCleanup threadSuiteCleanup;

// A view's size as the toolbar takes it: what it asks for, at least its minimum.
QSize frameSize(const QWidget& view)
{
    // The larger value counts in each direction: a hint of 60 by 22 with a minimum of 80 by 0
    // gives 80 by 22.
    return view.sizeHint().expandedTo(view.minimumSize());
}

}  // namespace

QStringList sortedResultNames(QStringList names)
{
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        // std::sort does not keep the order of equal elements, so names that differ only in case
        // need a rule of their own: "ABC" comes before "abc", because capitals have the lower
        // codes.
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

ResultsWindowController& ResultsWindowController::sharedInstance()
{
    QV_ASSERT(MainThread::isMainThread(), QStringLiteral("The results window is made on the main thread."));
    // Lives to the end of the application, as its window does.
    static ResultsWindowController* shared = new ResultsWindowController;
    return *shared;
}

// The models and the charts keep the address of configuration_, so it has to stay in place and
// outlive them. The stores are held by a shared pointer so that the threads' cleanup can refer to
// them weakly.
ResultsWindowController::ResultsWindowController(ResultsConfiguration configuration, QObject* parent)
    : QObject(parent),
      configuration_(std::move(configuration)),
      calculating_(std::make_shared<ResultsCalculatingStores>()),
      summaryModel_(std::make_unique<SummaryResultsTableModel>(&configuration_)),
      detailedModel_(std::make_unique<DetailedResultsTableModel>(&configuration_)),
      charts_(&configuration_)
{
    // Registration comes last, because from then on a notification can call the handlers, which
    // use the members set up above.
    NotificationCenter& center = NotificationCenter::defaultCenter();
    registrations_.emplace_back(center, sim::SimulationSuiteWillBegin, nullptr,
                                [this](const Notification& n) { prepareForSimulationSuite(n); });
    registrations_.emplace_back(center, sim::SimulationSuiteDidEnd, nullptr,
                                [this](const Notification& n) { finishUpAfterSimulationSuite(n); });
    registrations_.emplace_back(center, sim::TradeSimulationWillBegin, nullptr,
                                [this](const Notification& n) { prepareForSimulation(n); });
}

ResultsWindowController::~ResultsWindowController()
{
    // No suite reaches the controller any more; the views go before what they show.
    registrations_.clear();
    window_.reset();
}

ResultsWindow& ResultsWindowController::window()
{
    if (!window_) {
        window_ = std::make_unique<ResultsWindow>(*this);
        // Needs window_ already set: it calls window() again by way of the toolbar views and
        // changeSelectedTab, and a null pointer there would start a second window.
        awakeFromNib();
    }
    return *window_;
}

void ResultsWindowController::showWindow()
{
    ResultsWindow& shown = window();
    shown.show();
    shown.raise();
    shown.activateWindow();
}

// --- the results store

AccumulatorSetPtr ResultsWindowController::createResultAccumulators() const
{
    // The first accumulator added under a class name stays, so the order of the steps below
    // decides how a shared class is made. Columns come first, then the signal, the date and the
    // plots, which keep their intermediate results, and last the summary rows, which do not.
    auto set = std::make_shared<AccumulatorSet>();
    const auto add = [&set](const QString& className, bool retained, bool identifiedByClass) {
        if (set->contains(className)) return;
        const ResultAccumulatorClass* cls = ResultAccumulatorClass::named(className);
        if (!cls) {
            // An unknown class costs its own entry, not the run: the key stays absent, and
            // accumulatorForKey answers null for it.
            Log::write(QStringLiteral("The results configuration names the unknown result class %1.").arg(className));
            return;
        }
        std::shared_ptr<sim::ResultAccumulator> accumulator = cls->resultAccumulatorWithIntermediateResultsRetained(retained);
        if (identifiedByClass) accumulator->setResultIdentifier(className);
        set->insert(className, std::move(accumulator));
    };
    for (const IntermediateResultEntry& entry : configuration_.intermediateResults()) {
        set->remove(entry.className);  // a later column of the same class replaces the earlier
        add(entry.className, true, true);
    }
    std::shared_ptr<sim::ResultAccumulator> signal =
        sim::SignalResultAccumulator::staticClass().resultAccumulatorWithIntermediateResultsRetained(true);
    // Filed under its own identifier, not its class name, and replaces whatever already has that
    // key.
    set->insert(signal->resultIdentifier(), signal);
    // Collected even if the configuration does not name it. If it is already a column, this call
    // changes nothing.
    add(sim::DateResultAccumulator::staticClass().className(), true, false);
    for (const ChartConfiguration& chart : configuration_.chartResults())
        for (const PlotConfiguration& plot : chart.plots)
            for (const PlotAccumulatorEntry& entry : plot.resultsAccumulators) add(entry.accumulatorClass, true, false);
    // Last, because these are made without intermediate results. A class that a plot also uses is
    // already in the set and keeps them; added here first, it would leave the plot without its
    // values.
    for (const auto& group : configuration_.finalResults())
        for (const FinalResultEntry& entry : group) add(entry.className, false, false);
    return set;
}

void ResultsWindowController::setResultAccumulators(AccumulatorSetPtr set, ResultsStore* topLevelDictionary,
                                                    const std::optional<QString>& strategyName,
                                                    const std::optional<QString>& stockName)
{
    // The three checks come before the insertion, so a run without a strategy or stock is not
    // filed under an empty name. The insertion creates the strategy's map at its first stock, and
    // a second run of the same pair replaces the first one's set.
    QV_ASSERT(topLevelDictionary, QStringLiteral("The top level dictionary was nil in setResultAccumulators..."));
    QV_ASSERT(strategyName, QStringLiteral("The strategyName was nil in setResultAccumulators..."));
    QV_ASSERT(stockName, QStringLiteral("The stockName was nil in setResultAccumulators..."));
    (*topLevelDictionary)[*strategyName].insert(*stockName, std::move(set));
}

// A missing store, strategy or stock gives null, and the lookup adds nothing to the store.
// loadResultsForCurrentSelection passes that null on as its selection.
AccumulatorSetPtr ResultsWindowController::resultAccumulatorsForTopLevelDictionary(const ResultsStore* topLevelDictionary,
                                                                                   const QString& strategyName,
                                                                                   const QString& stockName)
{
    if (!topLevelDictionary) return nullptr;
    const auto strategy = topLevelDictionary->constFind(strategyName);
    if (strategy == topLevelDictionary->constEnd()) return nullptr;
    return strategy->value(stockName);
}

void ResultsWindowController::prepareForSimulationSuite(const Notification&)
{
    // Held to the end of the method, so that what a stopped suite left on this thread is destroyed
    // here, outside the mutex.
    const ResultsStorePtr unfinished = calculating_->begin(std::this_thread::get_id());
    // From here on the end of the thread drops the new store, should the suite never reach its end
    // notification.
    threadSuiteCleanup.watch(calculating_);
}

void ResultsWindowController::prepareForSimulation(const Notification& notification)
{
    const sim::SimulationUserInfo* info = sim::SimulationUserInfo::of(notification);
    if (!info) return;
    // A suite that began before the controller existed is not collected.
    const ResultsStorePtr store = calculating_->current(std::this_thread::get_id());
    if (!store) return;
    // Optionals, so that an absent name stays different from an empty one; a null ticker counts as
    // absent and is caught by the checks in setResultAccumulators.
    std::optional<QString> strategyName, stockName;
    if (info->strategy) strategyName = info->strategy->name();
    if (info->priceDataSet) {
        const QString ticker = info->priceDataSet->stock().tickerString();
        if (!ticker.isNull()) stockName = ticker;
    }
    AccumulatorSetPtr set = createResultAccumulators();
    // All accumulators get the account before the set is filed, as the next step moves the set
    // away.
    for (const auto& accumulator : *set) accumulator->setAccount(info->account);
    setResultAccumulators(std::move(set), store.get(), strategyName, stockName);
}

void ResultsWindowController::finishUpAfterSimulationSuite(const Notification&)
{
    // Taken out of the map first, so the thread can begin its next suite with a new store. The
    // answer is null for a suite that began before this controller was registered. The function
    // passed to runAndWait holds the local store by reference, so that call has to last until the
    // function has run.
    ResultsStorePtr finished = calculating_->take(std::this_thread::get_id());
    if (!finished) return;
    // The accumulators are done; from here on only the main thread reads them.
    MainThread::runAndWait([this, &finished] { takeOverFinishedStore(std::move(finished)); });
}

void ResultsWindowController::takeOverFinishedStore(ResultsStorePtr store)
{
    setDisplayedResultAccumulators(std::move(store));
}

void ResultsWindowController::setDisplayedResultAccumulators(ResultsStorePtr store)
{
    // The window is not touched here. The old selection shares ownership of its set, so what the
    // tables and charts show stays alive although its store is dropped.
    displayedResultAccumulators_ = std::move(store);
    // Cleared before the check, so that a null or empty store leaves no names of the previous one.
    strategyNames_.clear();
    stockNames_.clear();
    if (!displayedResultAccumulators_ || displayedResultAccumulators_->isEmpty()) return;
    strategyNames_ = sortedResultNames(displayedResultAccumulators_->keys());
    // Every strategy of a suite runs over the same stocks.
    stockNames_ = sortedResultNames(displayedResultAccumulators_->first().keys());
}

// Answers for the calling thread alone: asked on the main thread, it gives null while a suite runs
// on a worker.
ResultsStorePtr ResultsWindowController::calculatingResultAccumulators() const
{
    return calculating_->current(std::this_thread::get_id());
}

// --- the controls

void ResultsWindowController::awakeFromNib()
{
    ResultsWindow& w = *window_;
    // The summary gets grid lines and one extra pixel of row height; the detailed table gets no
    // grid, as its width is 0, but rows 5 pixels taller.
    ResultsWindow::setIntercellSpacing(*w.finalResultsTableView(), QSize(1, 1));
    ResultsWindow::setIntercellSpacing(*w.intermediatesTableView(), QSize(0, 5));

    SegmentedControl& segments = *w.segmentedControl();
    segments.setSegmentCount(3);
    // In the order of the window's pages, since changeSelectedTab uses the segment's number as the
    // page index.
    const QStringList labels{QStringLiteral("Summary"), QStringLiteral("Charts"), QStringLiteral("Detailed")};
    for (int i = 0; i < 3; ++i) {
        segments.setLabel(labels[i], i);
        segments.setWidth(70.0, i);
    }
    segments.setFixedWidth(220);

    auto* toolbar = new QToolBar;
    toolbar->setObjectName(ResultsWindowToolbar);
    toolbar->setWindowTitle(QStringLiteral("Results"));
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Not customisable, and nothing of it is saved.
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->toggleViewAction()->setVisible(false);
    // Three kinds of item come out of this loop: a control of the window, an empty widget as a
    // space, or, for an identifier with neither, a disabled action that shows its label. addWidget
    // moves a control into the toolbar.
    for (const QString& identifier : toolbarDefaultItemIdentifiers()) {
        if (identifier == ToolbarItem::SeparatorItemIdentifier) {
            toolbar->addSeparator();
            continue;
        }
        const ToolbarItem item = toolbarItemForItemIdentifier(identifier, true);
        QWidget* view = viewForToolbarItemIdentifier(identifier);
        QAction* action = nullptr;
        if (view) {
            // Holds the control at the size measured for its item, so the toolbar's layout cannot
            // squeeze it.
            view->setMinimumSize(item.minimumWidth, item.minimumHeight);
            action = toolbar->addWidget(view);
        } else if (identifier == ToolbarItem::SpaceItemIdentifier || identifier == ToolbarItem::FlexibleSpaceItemIdentifier) {
            auto* space = new QWidget;
            if (identifier == ToolbarItem::SpaceItemIdentifier) space->setFixedWidth(16);
            else space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            action = toolbar->addWidget(space);
        } else {
            action = toolbar->addAction(item.label);
            action->setEnabled(false);
        }
        // The identifier serves as the object name, by which the action can be found again.
        action->setObjectName(identifier);
        action->setText(item.label);
        action->setIconText(item.label);
    }
    w.setToolbar(toolbar);

    segments.setSelectedSegment(0);
    // Called directly so that the page matches the first segment from the start, without relying
    // on a signal from the call above.
    changeSelectedTab();
}

void ResultsWindowController::changeSelectedTab()
{
    ResultsWindow& w = window();
    const int segment = w.segmentedControl()->selectedSegment();
    // A number outside the pages leaves the present page in front.
    if (segment >= 0 && segment < w.tabView()->count()) w.tabView()->setCurrentIndex(segment);
    // A page that was hidden when its data was loaded may still have a position waiting; it can be
    // applied now that the page shows.
    restoreScrollPositions();
}

void ResultsWindowController::loadResults()
{
    ResultsWindow& w = window();
    w.strategiesPopUp()->clear();
    w.stocksPopUp()->clear();
    w.strategiesPopUp()->addItems(strategyNames_);
    w.stocksPopUp()->addItems(stockNames_);
    // The first item added to an empty QComboBox becomes the current one, so the first strategy
    // and the first stock are now chosen. No activated signal comes with that, so the change is
    // passed on by hand.
    changeSelectedStrategy();
}

void ResultsWindowController::loadResultsForCurrentSelection()
{
    ResultsWindow& w = window();
    QTableView& table = *w.intermediatesTableView();
    QScrollArea& chartsView = *w.chartsScrollView();
    // Both positions are read before the reload, because loading the table and the charts sets
    // their scroll bars to 0.
    const QPoint tablePosition(table.horizontalScrollBar()->value(), table.verticalScrollBar()->value());
    const QPoint chartsPosition(chartsView.horizontalScrollBar()->value(), chartsView.verticalScrollBar()->value());

    selection_ = resultAccumulatorsForTopLevelDictionary(displayedResultAccumulators_.get(),
                                                         w.strategiesPopUp()->currentText(),
                                                         w.stocksPopUp()->currentText());
    reloadResults();

    if (w.synchronizeScrollbarsButton()->isChecked()) {
        pendingTablePosition_ = tablePosition;
        pendingChartsPosition_ = chartsPosition;
        restoreScrollPositions();
    } else {
        // Positions still waiting are dropped, so that showing a tab later does not scroll the new
        // pair to a place kept for an earlier one.
        pendingTablePosition_.reset();
        pendingChartsPosition_.reset();
    }
}

void ResultsWindowController::restoreScrollPositions()
{
    if (!window_) return;
    ResultsWindow& w = *window_;
    const auto restore = [](QAbstractScrollArea& view, std::optional<QPoint>& position) {
        // A hidden view may not have laid out its new contents, and a scroll bar limits a value to
        // its present range: 400 set on a maximum of 300 ends at 300. The position therefore waits
        // until its view is visible, and is cleared once applied so that it counts once.
        if (!position || !view.isVisible()) return;
        view.horizontalScrollBar()->setValue(position->x());
        view.verticalScrollBar()->setValue(position->y());
        position.reset();
    };
    QTableView& table = *w.intermediatesTableView();
    // Qt puts the layout of changed items off to the event loop. Doing it now gives the scroll
    // bars the range of the new rows before a position is set.
    if (table.isVisible()) table.doItemsLayout();
    restore(table, pendingTablePosition_);
    restore(*w.chartsScrollView(), pendingChartsPosition_);
}

void ResultsWindowController::reloadResults()
{
    // No names means no store with results, so there is no pair to load and the views are left as
    // they are.
    if (strategyNames_.isEmpty()) return;
    loadFinalReport();
    loadIntermediatesTableView();
    loadCharts();
}

// --- the tables

void ResultsWindowController::loadFinalReport()
{
    summaryModel_->reload(selection_);
}

void ResultsWindowController::loadIntermediatesTableView()
{
    // The model comes first, as the columns counted below are its own. It is reloaded even when
    // there is no window yet.
    detailedModel_->reload(selection_);
    if (!window_) return;
    QTableView& table = *window_->intermediatesTableView();
    // Widths are set again at each load, so a column the user has dragged goes back to the model's
    // width.
    for (int column = 0; column < detailedModel_->numberOfColumns(); ++column)
        table.setColumnWidth(column, detailedModel_->columnWidth(detailedModel_->columnIdentifier(column)));
    // Another pair's days start at their beginning.
    table.horizontalScrollBar()->setValue(0);
    table.verticalScrollBar()->setValue(0);
}

// --- the charts

void ResultsWindowController::loadCharts()
{
    // Set before the charts are built, since they ask charts_ for their points, and it answers
    // from this selection.
    charts_.setSelection(selection_);
    charts_.loadCharts(window_ ? window_->chartsBox() : nullptr);
    if (!window_) return;
    window_->chartsScrollView()->horizontalScrollBar()->setValue(0);
    window_->chartsScrollView()->verticalScrollBar()->setValue(0);
}

// --- the toolbar

QWidget* ResultsWindowController::viewForToolbarItemIdentifier(const QString& itemIdentifier)
{
    ResultsWindow& w = window();
    if (itemIdentifier == ResultsTypeString) return w.segmentedControl();
    if (itemIdentifier == StrategyNameString) return w.strategiesPopUp();
    if (itemIdentifier == StockNameString) return w.stocksPopUp();
    if (itemIdentifier == SynchronizeString) return w.synchronizeScrollbarsButton();
    // Separators, spaces and unknown identifiers have no control; awakeFromNib tells them apart by
    // this null.
    return nullptr;
}

// The second argument is ignored, so an item is the same whether or not it is about to be
// inserted.
ToolbarItem ResultsWindowController::toolbarItemForItemIdentifier(const QString& itemIdentifier, bool)
{
    const QWidget* view = viewForToolbarItemIdentifier(itemIdentifier);
    if (!view) return ToolbarItem::empty(itemIdentifier);
    // Needs an entry for each identifier that viewForToolbarItemIdentifier answers with a control;
    // a missing one would give a null label. The synchronize button has an empty label because it
    // shows its own text.
    static const QHash<QString, const char*> labels{{ResultsTypeString, "Results Type"},
                                                    {StrategyNameString, "Strategy"},
                                                    {StockNameString, "Stock"},
                                                    {SynchronizeString, ""}};
    ToolbarItem item = ToolbarItem::make(itemIdentifier, labels.value(itemIdentifier), "", {});
    item.isView = true;
    const QSize size = frameSize(*view);
    item.minimumWidth = size.width();
    item.minimumHeight = size.height();
    return item;
}

// Contains all the default identifiers and the two kinds of space as well. The toolbar itself is
// built from the default list.
QStringList ResultsWindowController::toolbarAllowedItemIdentifiers() const
{
    return {ToolbarItem::SeparatorItemIdentifier,
            ToolbarItem::SpaceItemIdentifier,
            ToolbarItem::FlexibleSpaceItemIdentifier,
            ResultsTypeString,
            StrategyNameString,
            StockNameString,
            SynchronizeString};
}

// From left to right: the view switch, the two choosers, the synchronize button, with a separator
// between these groups. Only the separator may be repeated among these, as a control is a single
// widget and can stand in one place.
QStringList ResultsWindowController::toolbarDefaultItemIdentifiers() const
{
    return {ResultsTypeString, ToolbarItem::SeparatorItemIdentifier, StrategyNameString, StockNameString,
            ToolbarItem::SeparatorItemIdentifier, SynchronizeString};
}

}  // namespace qv::app
