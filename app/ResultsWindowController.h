#pragma once

#include "ResultsCharts.h"
#include "ResultsConfiguration.h"
#include "ResultsStore.h"
#include "ToolbarItem.h"
#include "foundation/NotificationCenter.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace qv::app {

class DetailedResultsTableModel;
class ResultsCalculatingStores;
class ResultsWindow;
class SummaryResultsTableModel;

// The application's one results window. While a simulation suite runs it builds, on the thread
// that runs the suite, a fresh set of result accumulators for every strategy-and-stock run and
// files it in a results store; when the suite ends the store is handed to the main thread, where
// it becomes the displayed one. The user then picks a strategy and a stock, and that pair's set
// feeds the summary and detailed tables and the charts.
//
// Suites of several documents may run at once: each thread's suite fills a store of its own
// (the map of those stores is guarded by a lock), and a suite that ends makes its store the
// displayed one. A suite that is stopped or fails ends without its store being shown; the store
// is dropped when its thread starts another suite or ends. Everything else, the window and the
// displayed store included, belongs to the main thread.
class ResultsWindowController : public QObject, public ToolbarDelegate {
    Q_OBJECT

public:
    // The application's controller, made on first call (main thread only). The document asks for
    // it when a run starts, so that it observes the suite from its first notification.
    static ResultsWindowController& sharedInstance();

    explicit ResultsWindowController(ResultsConfiguration configuration = ResultsConfiguration::fromResource(),
                                     QObject* parent = nullptr);
    ~ResultsWindowController() override;

    // The window, made and set up when first asked for.
    ResultsWindow& window();
    bool isWindowLoaded() const { return window_ != nullptr; }
    // Shows the window and brings it to the front.
    void showWindow();
    void showResultsWindow() { showWindow(); }

    // --- the results store
    // Notification handlers, called on the thread that runs the suite.
    void prepareForSimulationSuite(const Notification& notification);
    void prepareForSimulation(const Notification& notification);
    void finishUpAfterSimulationSuite(const Notification& notification);
    // Exist for the notifications' sake; they do nothing.
    void cleanupAfterAbortedSimulation(const Notification&) {}
    void finishUpAfterSuccessfulSimulation(const Notification&) {}

    // A new accumulator set as the configuration describes it, attached to no account.
    AccumulatorSetPtr createResultAccumulators() const;
    // Files a set in a store under strategy and stock, replacing one filed there; a missing
    // store or name is an internal inconsistency.
    static void setResultAccumulators(AccumulatorSetPtr set, ResultsStore* topLevelDictionary,
                                      const std::optional<QString>& strategyName,
                                      const std::optional<QString>& stockName);
    static AccumulatorSetPtr resultAccumulatorsForTopLevelDictionary(const ResultsStore* topLevelDictionary,
                                                                     const QString& strategyName,
                                                                     const QString& stockName);

    const ResultsStorePtr& displayedResultAccumulators() const { return displayedResultAccumulators_; }
    // Also sets the two name lists from the store, as the end of a suite does.
    void setDisplayedResultAccumulators(ResultsStorePtr store);
    // The store that the calling thread's running suite fills; nothing outside a suite.
    ResultsStorePtr calculatingResultAccumulators() const;
    const std::shared_ptr<const AccumulatorSet>& resultAccumulatorsForSelection() const { return selection_; }
    void setResultAccumulatorsForSelection(std::shared_ptr<const AccumulatorSet> selection)
    {
        selection_ = std::move(selection);
    }
    const QStringList& stockNames() const { return stockNames_; }
    const QStringList& strategyNames() const { return strategyNames_; }
    const ResultsConfiguration& resultsConfiguration() const { return configuration_; }

    // --- the controls
    // Fills the choosers from the displayed store and shows the first pair; the document calls it
    // after a finished run, once the window is shown.
    void loadResults();
    void changeSelectedStrategy() { loadResultsForCurrentSelection(); }
    void changeSelectedStock() { loadResultsForCurrentSelection(); }
    void changeSelectedTab();
    void loadResultsForCurrentSelection();
    // The tables and the charts, unless there are no results.
    void reloadResults();

    // --- the tables
    void loadFinalReport();
    void loadIntermediatesTableView();
    SummaryResultsTableModel& summaryTableModel() { return *summaryModel_; }
    DetailedResultsTableModel& detailedTableModel() { return *detailedModel_; }

    // --- the charts
    void loadCharts();
    ResultsCharts& charts() { return charts_; }

    // --- the toolbar: every item shows one of the window's controls, at least as large as the
    // control is now
    ToolbarItem toolbarItemForItemIdentifier(const QString& itemIdentifier, bool willBeInsertedIntoToolbar) override;
    QStringList toolbarAllowedItemIdentifiers() const override;
    QStringList toolbarDefaultItemIdentifiers() const override;
    // The control an item shows; nothing for any other identifier.
    QWidget* viewForToolbarItemIdentifier(const QString& itemIdentifier);

    // The toolbar's identifier and item identifiers (each text equals its name).
    static inline const QString ResultsWindowToolbar = QStringLiteral("ResultsWindowToolbar");
    static inline const QString ResultsTypeString = QStringLiteral("ResultsTypeString");
    static inline const QString StrategyNameString = QStringLiteral("StrategyNameString");
    static inline const QString StockNameString = QStringLiteral("StockNameString");
    static inline const QString SynchronizeString = QStringLiteral("SynchronizeString");

private:
    // The window's set-up once it is made.
    void awakeFromNib();
    void takeOverFinishedStore(ResultsStorePtr store);
    // Scrolls the views to the positions remembered for them; a view that is not shown gets its
    // position when it is.
    void restoreScrollPositions();

    ResultsConfiguration configuration_;
    ResultsStorePtr displayedResultAccumulators_;
    std::shared_ptr<ResultsCalculatingStores> calculating_;
    std::shared_ptr<const AccumulatorSet> selection_;
    QStringList stockNames_;
    QStringList strategyNames_;
    std::unique_ptr<SummaryResultsTableModel> summaryModel_;
    std::unique_ptr<DetailedResultsTableModel> detailedModel_;
    ResultsCharts charts_;
    std::optional<QPoint> pendingTablePosition_;
    std::optional<QPoint> pendingChartsPosition_;
    std::unique_ptr<ResultsWindow> window_;
    std::vector<ObserverRegistration> registrations_;
};

}  // namespace qv::app
